// The guided acceptance run as a person does it: the real `dozel --acceptance` on a desktop of
// the test's own (Xvfb and Openbox), driven only with XTest input from xdotool.

#include "core/overlay/OverlayLayout.h"
#include "localization/L10n.h"
#include "overlay/OverlaySendBackTab.h"
#include "overlay/OverlayView.h"
#include "support/DesktopSession.h"
#include "tools/acceptance/AcceptanceController.h"
#include "tools/acceptance/AcceptanceReport.h"
#include "tools/acceptance/AcceptanceView.h"
#include "tools/common/EventPump.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr char secret[] = "quietsecretwords";
constexpr QSize screenSize{1440, 900};

// Polls what another process changes (its report file, the desktop) ten times a second;
// TestWait::waitFor turns this process's own event loop far more often, which here would only
// reread the file.
bool waitFor(const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * 10 && !done(); ++i)
        QThread::msleep(100);
    return done();
}

// The report as it stands; a report that exists but does not parse fails the test.
QJsonObject report(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("acceptance.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(secret));
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return object;
}

QJsonObject result(const QJsonObject& report, const char* check) {
    for (const QJsonValue& entry :
         report[QStringLiteral("run")][QStringLiteral("results")].toArray())
        if (entry[QStringLiteral("check")].toString() == QLatin1String(check))
            return entry.toObject();
    return {};
}

std::string status(const QJsonObject& report, const char* check) {
    return result(report, check)[QStringLiteral("status")].toString().toStdString();
}

bool started(const QJsonObject& report) {
    return report[QStringLiteral("run")].toObject().contains(QStringLiteral("startedAt"));
}

// A point of the card's 640 × 420 canvas on the session's screen (no panels: the visible frame
// is the whole screen), in X coordinates.
QPoint canvas(QPointF point) {
    const OverlayLayout layout{QRectF(QPointF(0, 0), QSizeF(screenSize))};
    const double qtTop = screenSize.height() - layout.frame.bottom();
    return {int(layout.frame.left() + layout.scale * point.x()),
            int(qtTop + layout.scale * point.y())};
}

QStringList at(QPoint point) {
    return {QString::number(point.x()), QString::number(point.y())};
}

// Moves the pointer and returns once the server has it there. `--sync` waits for the pointer
// to move, so it would wait out the tool's whole timeout when the pointer is already there.
void moveTo(DesktopSession& desktop, QPoint point) {
    if (desktop.pointer().position != point)
        desktop.xdotool(QStringList{"mousemove", "--sync"} + at(point));
}

// Whether a pop-up (an override-redirect window, as menus are) is mapped over `point`.
bool popupOver(const DesktopSession& desktop, QPoint point) {
    xcb_connection_t* x = desktop.x();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, desktop.root()), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr),
            &std::free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, children[i]), nullptr), &std::free);
        if (attributes && geometry && attributes->override_redirect &&
            attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            QRect(geometry->x, geometry->y, geometry->width, geometry->height).contains(point))
            return true;
    }
    return false;
}

// Waits until the clock has moved on to the next whole second after `stamp` (an ISO date with
// whole seconds, as the report writes its time), so that a later report's time differs.
void waitForTheNextSecondAfter(const QString& stamp) {
    const QDateTime recorded = QDateTime::fromString(stamp, Qt::ISODate);
    const QDateTime next = recorded.isValid() ? recorded.addSecs(1) : QDateTime::currentDateTime();
    while (QDateTime::currentDateTime() < next)
        QThread::msleep(20);
}

// The run's `dozel --acceptance`, with its control window found on the desktop.
class AcceptanceApp {
public:
    AcceptanceApp(DesktopSession& desktop, QString folder)
        : desktop_(desktop)
        , folder_(std::move(folder)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), desktop.display());
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(DOZEL_EXECUTABLE), {QStringLiteral("--acceptance"), folder_});
    }

    ~AcceptanceApp() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(20'000);
        }
    }

    QProcess& process() { return process_; }
    QJsonObject report() const { return ::report(folder_); }

    // Waits for the first report and the control window, mapped and placed: the window fits
    // itself to the screen below its top once it is framed (a loaded machine may first show it
    // taller) and the window manager may still move it after it is first mapped, so it must lie
    // inside the screen and hold its place over a few readings before a click is aimed at it.
    bool launched() {
        if (!waitFor([&] { return !report().isEmpty(); }, 60))
            return false;
        const bool found = waitFor(
            [&] {
                const auto search =
                    desktop_.run(QStringLiteral("xdotool"),
                                 {"search", "--onlyvisible", "--name", "Desktop Acceptance"});
                window_ = QString::fromLatin1(search.out.trimmed().split('\n').last());
                return search.ok() && content().width() == AcceptanceView::width;
            },
            60);
        if (!found)
            return false;
        QRect last = content();
        int steady = 0;
        return waitFor(
            [&] {
                const QRect now = content();
                steady = now == last && now.bottom() < screenSize.height() ? steady + 1 : 0;
                last = now;
                return steady >= 3;
            },
            30);
    }

    // Where the control window's content is on the screen now: the window grows with longer
    // guidance and the window manager may move it to keep it on the screen. xwininfo, not
    // `xdotool getwindowgeometry`: under a reparenting window manager the latter counts the
    // frame's offset twice.
    QRect content() const {
        const auto info =
            desktop_.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window_});
        QMap<QByteArray, int> values;
        for (const QByteArray& line : info.out.split('\n'))
            if (const qsizetype colon = line.indexOf(':'); colon > 0)
                values[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
        return {values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
                values["Height"]};
    }

    // Where a button of the control window is on the screen. The window lays its view out at
    // its size; a view of our own with the same texts and fonts, at the same size, says where
    // the button lies. Only buttons whose place depends on the window's size alone (the bottom
    // row) can be found this way: the rows above move with the guidance text.
    QPoint button(const QString& text, const QRect& content) const {
        QTemporaryDir scratch;
        AcceptanceController controller(scratch.path());
        AcceptanceView view(controller);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.setFixedSize(content.size());
        view.show();
        view.layout()->activate();
        for (QAbstractButton* candidate : view.findChildren<QAbstractButton*>())
            if (candidate->text() == text)
                return content.topLeft() + candidate->geometry().center();
        ADD_FAILURE() << "no button " << text.toStdString();
        return {};
    }

    // Clicks a button of the bottom row, once the pointer rests on it, where it is at the
    // moment of the click: the window fits itself to the screen again whenever the window
    // manager frames or moves it, which a loaded machine may do late, so the place is read
    // again after the rest.
    void clickButton(const QString& text) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const QRect before = content();
            moveTo(desktop_, button(text, before));
            QThread::msleep(300);
            if (content() == before)
                break;
        }
        desktop_.xdotool({"click", "1"});
    }

    // On the break card the click comes with the pointer, as a person's quick click does: the
    // overlay takes it or lets it through by what it draws there, not by where its pointer timer
    // last saw the pointer.
    void clickOnArrival(QPoint point) {
        desktop_.xdotool(QStringList{"mousemove"} + at(point) + QStringList{"click", "1"});
    }

    // Save by a click, which also leaves the keyboard on Save; then `tabs` presses of Tab move
    // along the enabled buttons (the confirmations come first) and Space presses the one reached.
    void pressAfterSave(int tabs) {
        clickButton(L10n::text(QStringLiteral("保存报告")));
        QThread::msleep(300);
        for (int i = 0; i < tabs; ++i)
            desktop_.xdotool({"key", "Tab"});
        desktop_.xdotool({"key", "space"});
    }

    void kill() {
        process_.kill();
        process_.waitForFinished(20'000);
    }

private:
    DesktopSession& desktop_;
    QString folder_;
    QProcess process_;
    QString window_;
};

// Back-and-forth strokes over the cat until `done` (the pointer timer samples while it moves).
void stroke(DesktopSession& desktop, const std::function<bool()>& done) {
    for (int pass = 0; pass < 12 && !done(); ++pass)
        for (int x = 340; x <= 430; x += 6) {
            desktop.xdotool(QStringList{"mousemove"} +
                            at(canvas({pass % 2 ? 770.0 - x : x, 221.0})));
            QThread::msleep(40);
        }
}

// Types into the probe field until the cat is there (a loaded machine may take long).
bool typeUntilTheCatAppears(DesktopSession& desktop, AcceptanceApp& app) {
    const auto appeared = [&] {
        return app.report()[QStringLiteral("run")][QStringLiteral("catAppeared")].toBool();
    };
    for (int i = 0; i < 120 && !appeared(); ++i)
        desktop.xdotool({"type", "--delay", "100", QString::fromLatin1(secret).left(4)});
    return appeared();
}

// The CLIPBOARD selection's text, read as any X client reads it.
QByteArray clipboard(const DesktopSession& desktop) {
    xcb_connection_t* x = desktop.x();
    const xcb_window_t window = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, desktop.root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t target = desktop.intern("DOZEL_TEST_CLIPBOARD");
    xcb_convert_selection(x, window, desktop.intern("CLIPBOARD"), desktop.intern("UTF8_STRING"),
                          target, XCB_CURRENT_TIME);
    xcb_flush(x);
    QByteArray text;
    bool answered = false;
    for (int i = 0; i < 100 && !answered; ++i) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                answered = true;
            std::free(event);
        }
        if (!answered)
            QThread::msleep(50);
    }
    if (answered) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x, xcb_get_property(x, 1, window, target, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (reply) {
            text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
            std::free(reply);
        }
    }
    xcb_destroy_window(x, window);
    xcb_flush(x);
    return text;
}

// Where the compact card's send-back tab is, in card points: the strip lays it out at the
// strip's right end, as wide as its label needs.
QPointF sendBackTab() {
    QWidget card;
    const OverlaySendBackTab tab(&card);
    const QSizeF ribbon = tab.ribbonSize(L10n::text(QStringLiteral("回去吧")));
    const QRectF strip = OverlayView::stripRect;
    return {strip.right() - 18 - ribbon.width() / 2, strip.center().y()};
}

TEST(AcceptanceOnADesktop, APersonsWholeRunIsRecordedAndWhatTheyTypeIsNot) {
    auto session = DesktopSession::start({.size = screenSize, .windowManager = true});
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    DesktopSession& desktop = **session;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("run"));
    AcceptanceApp app(desktop, folder);
    ASSERT_TRUE(app.launched());
    EXPECT_EQ(status(app.report(), "typingFocus"), "pending");
    EXPECT_FALSE(started(app.report()));

    app.clickButton(QStringLiteral("Start Acceptance"));
    const bool runStarted = waitFor([&] { return started(app.report()); }, 30);
    if (const QByteArray keep = qgetenv("DOZEL_REVIEW_RENDERS"); !keep.isEmpty())
        desktop.screenshot().save(QString::fromLocal8Bit(keep) +
                                  QStringLiteral("/desktop-start.png"));
    ASSERT_TRUE(runStarted) << "the run did not start";

    // Typing goes on while the cat comes and after; what was typed is in the field.
    ASSERT_TRUE(typeUntilTheCatAppears(desktop, app));
    desktop.xdotool({"type", "--delay", "150", secret});
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "typingFocus") == "passed"; }, 20));
    desktop.xdotool({"key", "End", "shift+Home", "ctrl+c"});
    EXPECT_TRUE(waitFor([&] { return clipboard(desktop).endsWith(secret); }, 10));

    // A click on the cat reaches the cat (not the probe button under it); a click beside the
    // card reaches the Pass-Through button under its transparent corner.
    app.clickOnArrival(canvas({377, 208}));
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "catClick") != "pending"; }, 20));
    app.clickOnArrival(canvas({50, 375}));
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "clickThrough") == "passed"; }, 20));

    stroke(desktop, [&] { return status(app.report(), "petting") == "passed"; });
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "petting") == "passed"; }, 20));

    // The listening confirmations and the mute step, with the keyboard from Save: only the
    // enabled buttons take the focus.
    app.pressAfterSave(1); // "Heard the purr"
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "audiblePurr") == "passed"; }, 20));
    app.pressAfterSave(3); // Heard, Didn't hear, "Mute, then pet again"
    QThread::msleep(500);
    stroke(desktop, [&] { return status(app.report(), "mutedPetting") == "passed"; });
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "mutedPetting") == "passed"; }, 20));
    app.pressAfterSave(1); // "Confirm silence", the purr pair and mute are off now
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "silentPurr") == "passed"; }, 20));

    // Sending the cat back ends the break and the run.
    app.clickOnArrival(canvas(sendBackTab()));
    EXPECT_TRUE(waitFor([&] { return status(app.report(), "dismissal") == "passed"; }, 30));
    const QString before = app.report()[QStringLiteral("recordedAt")].toString();
    waitForTheNextSecondAfter(before);
    app.clickButton(L10n::text(QStringLiteral("保存报告")));
    EXPECT_TRUE(waitFor(
        [&] { return app.report()[QStringLiteral("recordedAt")].toString() != before; }, 20));

    if (const QByteArray keep = qgetenv("DOZEL_REVIEW_RENDERS"); !keep.isEmpty())
        desktop.screenshot().save(QString::fromLocal8Bit(keep) +
                                  QStringLiteral("/desktop-after-run.png"));
    const QJsonObject last = app.report();
    const std::vector<std::pair<const char*, const char*>> expected{
        {"typingFocus",
         "native key edit after cat appearance; same-app field remained first responder"},
        {"catClick", "cat action during routed native mouse event"},
        {"clickThrough", "native mouse action delivered to owned underlying button"},
        {"petting", "live pointer polling triggered purr feedback with sound enabled"},
        {"audiblePurr", "user-reported listening confirmation"},
        {"mutedPetting", "live pointer polling triggered purr feedback with sound disabled"},
        {"silentPurr", "user-reported listening confirmation"},
        {"dismissal", "break completed and owned overlay removed"},
    };
    for (const auto& [check, evidence] : expected) {
        SCOPED_TRACE(check);
        EXPECT_EQ(status(last, check), "passed");
        EXPECT_EQ(result(last, check)[QStringLiteral("evidence")].toString().toStdString(),
                  evidence);
    }
    EXPECT_EQ(last[QStringLiteral("mode")].toString(), QStringLiteral("guided-user-input"));
    EXPECT_TRUE(last[QStringLiteral("completeInScope")].toBool());
    EXPECT_EQ(last[QStringLiteral("displayCount")].toInt(), 1);
    EXPECT_FALSE(last[QStringLiteral("run")][QStringLiteral("typingInterrupted")].toBool(true));

    app.process().terminate();
    EXPECT_TRUE(app.process().waitForFinished(20'000));
    const QByteArray logs =
        app.process().readAllStandardOutput() + app.process().readAllStandardError();
    EXPECT_FALSE(logs.contains(secret)) << logs.toStdString();
}

// The report is replaced whole or not at all: a kill -9 at any moment leaves the last complete
// report. The moments: amid a burst of saves, as a run starts, and as the cat appears and the
// typing check is decided.
TEST(AcceptanceOnADesktop, AKillAtAnyMomentLeavesTheLastCompleteReport) {
    auto session = DesktopSession::start({.size = screenSize, .windowManager = true});
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    DesktopSession& desktop = **session;
    QTemporaryDir root;
    const auto complete = [](const QJsonObject& report) {
        return report[QStringLiteral("mode")] == QStringLiteral("guided-user-input") &&
               report[QStringLiteral("run")][QStringLiteral("results")].toArray().size() == 8 &&
               report[QStringLiteral("limitations")].toArray().size() == 4;
    };
    const std::vector<std::pair<const char*, std::function<void(AcceptanceApp&)>>> moments{
        {"amid a burst of saves",
         [&](AcceptanceApp& app) {
             app.clickButton(L10n::text(QStringLiteral("保存报告")));
             QProcess burst;
             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
             environment.insert(QStringLiteral("DISPLAY"), desktop.display());
             burst.setProcessEnvironment(environment);
             burst.start(QStringLiteral("xdotool"),
                         {"key", "--repeat", "400", "--delay", "4", "space"});
             ASSERT_TRUE(burst.waitForStarted());
             QThread::msleep(700);
             EXPECT_EQ(burst.state(), QProcess::Running) << "the burst was over before the kill";
             app.kill();
             burst.kill();
             burst.waitForFinished();
         }},
        {"as a run starts",
         [&](AcceptanceApp& app) {
             app.clickButton(QStringLiteral("Start Acceptance"));
             app.kill();
         }},
        {"as the cat appears",
         [&](AcceptanceApp& app) {
             app.clickButton(QStringLiteral("Start Acceptance"));
             ASSERT_TRUE(waitFor([&] { return started(app.report()); }, 30));
             ASSERT_TRUE(typeUntilTheCatAppears(desktop, app));
             desktop.xdotool({"type", "--delay", "20", secret});
             app.kill();
         }},
    };
    for (const auto& [moment, act] : moments) {
        SCOPED_TRACE(moment);
        AcceptanceApp app(desktop, root.filePath(QString::fromLatin1(moment)));
        ASSERT_TRUE(app.launched());
        act(app);
        ASSERT_EQ(app.process().state(), QProcess::NotRunning);
        EXPECT_TRUE(complete(app.report()));
    }
}

// Kill after kill amid bursts of saves, each at another moment of the writes: every kill leaves
// the last complete report, and the temporary file a kill may leave in the middle of a write is
// gone once the next run has started.
TEST(AcceptanceOnADesktop, KillsAmidSavesNeverLeaveAPartialReportOrATemporaryFile) {
    auto session = DesktopSession::start({.size = screenSize, .windowManager = true});
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    DesktopSession& desktop = **session;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("report"));
    const auto entries = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString reportName = QString::fromLatin1(AcceptanceReport::fileName);
    // What the last kill left beside the report must be gone once the next run is up; the new
    // run's own saves may have a temporary file of theirs there at any moment of the check.
    const auto expectLeftoversRemoved = [&](const QStringList& leftBehind) {
        const QStringList now = entries();
        EXPECT_TRUE(now.contains(reportName));
        for (const QString& name : leftBehind)
            EXPECT_TRUE(name == reportName || !now.contains(name))
                << name.toStdString() << ": what an earlier kill left is removed";
    };
    QStringList leftBehind;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        AcceptanceApp app(desktop, folder);
        ASSERT_TRUE(app.launched());
        expectLeftoversRemoved(leftBehind);
        app.clickButton(L10n::text(QStringLiteral("保存报告")));
        QProcess burst;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), desktop.display());
        burst.setProcessEnvironment(environment);
        burst.start(QStringLiteral("xdotool"), {"key", "--repeat", "400", "--delay", "2", "space"});
        ASSERT_TRUE(burst.waitForStarted());
        // Each round kills at another moment, 150 to 557 ms into the burst: not a wait for
        // anything, the moment of the kill.
        QThread::msleep(150 + 37 * round);
        app.kill();
        burst.kill();
        burst.waitForFinished();
        const QJsonObject report = app.report();
        EXPECT_EQ(report[QStringLiteral("mode")], QStringLiteral("guided-user-input"));
        EXPECT_EQ(report[QStringLiteral("run")][QStringLiteral("results")].toArray().size(), 8);
        leftBehind = entries();
    }
    AcceptanceApp last(desktop, folder);
    ASSERT_TRUE(last.launched());
    expectLeftoversRemoved(leftBehind);
}

// The quit item: chosen from the control window's context menu it does what Ctrl+Q does: the
// run stops, the report is written a last time and the process ends normally.
TEST(AcceptanceOnADesktop, QuitAcceptanceFromTheMenuOrCtrlQEndsTheRunWithALastReport) {
    auto session = DesktopSession::start({.size = screenSize, .windowManager = true});
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    DesktopSession& desktop = **session;
    QTemporaryDir root;
    const std::vector<std::pair<const char*, std::function<void(AcceptanceApp&)>>> ways{
        {"Ctrl+Q",
         [&](AcceptanceApp&) {
             desktop.xdotool({"key", "ctrl+q"});
         }},
        {"the context menu's item",
         [&](AcceptanceApp& app) {
             const QRect content = app.content();
             const QPoint where = content.topLeft() + QPoint(content.width() / 2, 12);
             moveTo(desktop, where);
             desktop.xdotool({"click", "3"});
             // The menu opens at the pointer with "Quit Acceptance" as its one item.
             const QPoint item = where + QPoint(24, 12);
             ASSERT_TRUE(waitFor([&] { return popupOver(desktop, item); }, 20)) << "no menu";
             moveTo(desktop, item);
             desktop.xdotool({"click", "1"});
         }},
    };
    for (const auto& [way, quit] : ways) {
        SCOPED_TRACE(way);
        AcceptanceApp app(desktop, root.filePath(QString::fromLatin1(way)));
        ASSERT_TRUE(app.launched());
        app.clickButton(QStringLiteral("Start Acceptance"));
        ASSERT_TRUE(waitFor([&] { return started(app.report()); }, 30));
        const QString before = app.report()[QStringLiteral("recordedAt")].toString();
        waitForTheNextSecondAfter(before);
        quit(app);
        ASSERT_TRUE(app.process().waitForFinished(30'000)) << "still running";
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process().exitCode(), 0);
        const QJsonObject last = app.report();
        EXPECT_NE(last[QStringLiteral("recordedAt")].toString(), before);
        EXPECT_TRUE(started(last));
        EXPECT_EQ(status(last, "dismissal"), "pending");
    }
}

} // namespace
