#include "core/overlay/OverlayLayout.h"
#include "support/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr char secret[] = "quietsecretwords";

// The report as it stands; a report that does not parse fails the test.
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

std::string status(const QJsonObject& report, int index) {
    return report[QStringLiteral("run")][QStringLiteral("results")][index][QStringLiteral("status")]
        .toString()
        .toStdString();
}

// A point of the card's 640 × 420 canvas on a 1440 × 900 screen without panels.
QStringList canvas(double x, double y) {
    const OverlayLayout layout(QRectF(0, 0, 1440, 900));
    const double qtTop = 900 - layout.frame.bottom();
    return {QString::number(int(layout.frame.left() + layout.scale * x)),
            QString::number(int(qtTop + layout.scale * y))};
}

TEST(AcceptanceOnADesktop, APersonsRunIsRecordedAndWhatTheyTypeIsNot) {
    auto session = DesktopSession::start({.size = {1440, 900}, .windowManager = true});
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    DesktopSession& desktop = **session;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("run"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), desktop.display());
    QProcess dozel;
    dozel.setProcessEnvironment(environment);
    dozel.start(QStringLiteral(DOZEL_EXECUTABLE), {QStringLiteral("--acceptance"), folder});
    const auto waitFor = [&](const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * 10 && !done(); ++i)
            QThread::msleep(100);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return !report(folder).isEmpty(); }, 60));
    EXPECT_EQ(status(report(folder), 0), "pending");
    QThread::msleep(1500);

    // Start: the tab at the bottom left of the control window.
    desktop.xdotool(
        {"search", "--sync", "--name", "Desktop Acceptance", "windowactivate", "--sync"});
    // The start tab at the bottom left of the window, 16 points from the screen's corner, as
    // the texts lay out with the staged fonts at 96 dpi.
    desktop.xdotool({"mousemove", "145", "843", "click", "1"});
    const bool started = waitFor(
        [&] { return report(folder)[QStringLiteral("run")].toObject().contains("startedAt"); }, 30);
    if (const QByteArray keep = qgetenv("DOZEL_REVIEW_RENDERS"); !keep.isEmpty())
        desktop.screenshot().save(QString::fromLocal8Bit(keep) +
                                  QStringLiteral("/desktop-start.png"));
    if (!started) {
        dozel.kill();
        dozel.waitForFinished();
        FAIL() << "the run did not start";
    }
    // Type into the probe field before and after the cat appears.
    // Keep typing until the cat is there (a loaded machine may take long), then a little more.
    const auto appeared = [&] {
        return report(folder)[QStringLiteral("run")][QStringLiteral("catAppeared")].toBool();
    };
    for (int i = 0; i < 120 && !appeared(); ++i)
        desktop.xdotool({"type", "--delay", "100", QString::fromLatin1(secret).left(4)});
    ASSERT_TRUE(appeared());
    desktop.xdotool({"type", "--delay", "200", secret});
    EXPECT_TRUE(waitFor([&] { return status(report(folder), 0) == "passed"; }, 20));
    QThread::msleep(600);
    desktop.xdotool(QStringList{"mousemove"} + canvas(50, 375));
    QThread::msleep(600);
    desktop.xdotool({"click", "1"});
    EXPECT_TRUE(waitFor([&] { return status(report(folder), 2) == "passed"; }, 30));

    for (int stroke = 0; stroke < 12 && status(report(folder), 3) != "passed"; ++stroke)
        for (int x = 340; x <= 430; x += 6) {
            desktop.xdotool(QStringList{"mousemove"} + canvas(stroke % 2 ? 770 - x : x, 221));
            QThread::msleep(40);
        }
    EXPECT_TRUE(waitFor([&] { return status(report(folder), 3) == "passed"; }, 30));

    const QJsonObject last = report(folder);
    dozel.terminate();
    dozel.waitForFinished(20'000);
    const QByteArray logs = dozel.readAllStandardOutput() + dozel.readAllStandardError();
    EXPECT_FALSE(logs.contains(secret));
    EXPECT_EQ(last[QStringLiteral("mode")].toString(), QStringLiteral("guided-user-input"));
    EXPECT_FALSE(last[QStringLiteral("completeInScope")].toBool(true));
}

} // namespace
