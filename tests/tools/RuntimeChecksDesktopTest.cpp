/*
 * Runs the real `dozel --runtime-checks` in a process of its own and compares its exit status, its
 * output and the runtime.json report with exact expectations. Each test makes a temporary root and
 * passes it to runChecks(), which builds the environment, starts the program and waits for it;
 * readReport() and rows() then turn the report into name and status pairs in their written order.
 * The desktop tests need a DesktopSession that stays alive for the whole run, once with a
 * compositor and once without. The others give an empty display name and cover the blocked outcome
 * and an output folder that cannot be made.
 */
#include "support/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A status of -1 comes from the empty Outcome that runChecks() returns when the program does not
// finish in time.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// `dozel --runtime-checks` as CI and a person run it, on the given display (none: no display
// and no platform choice at all, and no XDG_RUNTIME_DIR either, as on a bare machine, where Qt
// has warnings of its own to give), with a home of its own.
Outcome runChecks(const QTemporaryDir& root, const QString& folder, const QString& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // WAYLAND_DISPLAY and QT_QPA_PLATFORM go as well, as either could lead Qt away from the
    // display given here.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (display.isEmpty())
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    // Settings, data and catalog all lie under the test's temporary root, so a run neither reads
    // nor changes those of the person running the tests.
    const QString home = root.filePath(QStringLiteral("home"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("DOZEL_CATALOG_DIR"), home + QStringLiteral("/cats"));
    // The expected lines are compared word for word in English, whatever the language of the
    // machine.
    environment.insert(QStringLiteral("DOZEL_LANGUAGE"), QStringLiteral("en"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DOZEL_EXECUTABLE), {QStringLiteral("--runtime-checks"), folder});
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        // ADD_FAILURE records the failure and lets the function go on to return a value; an ASSERT
        // cannot be used in a function that returns one.
        ADD_FAILURE() << "the runtime checks did not finish";
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A missing or unreadable report gives an empty object, hence no rows, and the callers'
// comparisons then fail.
QJsonObject readReport(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("runtime.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Keeps the order of the report, which the tests compare too. Plain std::string pairs let the test
// library print both lists readably when they differ.
std::vector<std::pair<std::string, std::string>> rows(const QJsonObject& report) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const QJsonValue& row : report.value(QStringLiteral("results")).toArray())
        rows.emplace_back(row[QStringLiteral("name")].toString().toStdString(),
                          row[QStringLiteral("status")].toString().toStdString());
    return rows;
}

// With a display, every row of the five groups in their order: all pass but the three a person
// must check.
const std::vector<std::string> everyRow{"work-expiry-starts-full-break",
                                        "overlay-is-visible",
                                        "nonactivating-panel",
                                        "transparent-window",
                                        "above-normal-windows",
                                        "space-policy",
                                        "first-click-accepted",
                                        "no-key-window-change",
                                        "no-frontmost-app-change",
                                        "transparent-region-ignores-mouse",
                                        "rounded-strip-corner-ignores-mouse",
                                        "cat-region-receives-mouse",
                                        "petting-has-visible-feedback",
                                        "click-action-starts-wiggle",
                                        "native-overlay-render-is-not-blank",
                                        "reposition-stays-on-valid-screen",
                                        "leaving-stops-mouse-interception",
                                        "dismiss-removes-overlay",
                                        "complete-break-rejects-dismiss",
                                        "cleanup-scenario-has-active-feedback",
                                        "stop-clears-all-feedback",
                                        "synthesized-audio-decodes",
                                        "first-click-view-policy",
                                        "screen-layout-fills-visible-frame",
                                        "screen-layout-nonactivating",
                                        "screen-countdown-passes-mouse",
                                        "screen-dismiss-receives-mouse",
                                        "screen-animal-receives-mouse",
                                        "screen-layout-keeps-current-key-window",
                                        "screen-layout-render-not-blank",
                                        "screen-layout-removes-window",
                                        "real-timer-auto-cycle",
                                        "global-click-through-and-keyboard-delivery",
                                        "audible-purr-and-muting",
                                        "fullscreen-multidisplay-voiceover"};

// The parameter says whether a compositor runs in the session.
class RuntimeChecksOnADesktop : public testing::TestWithParam<bool> {};

TEST_P(RuntimeChecksOnADesktop, EveryRowPassesAndBothCapturesShowTheOverlay) {
    auto session = DesktopSession::start(
        {.size = {1440, 900}, .windowManager = true, .compositor = GetParam()});
    // Without a session there is no display to pass on, and the error tells why it could not
    // start.
    ASSERT_TRUE(session.has_value()) << session.error().toStdString();
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("out/nested"));

    const Outcome outcome = runChecks(root, folder, (*session)->display());
    // The failed rows are collected before the first check so that a wrong exit status is reported
    // together with their names.
    std::string failedRows;
    for (const auto& [name, status] : rows(readReport(folder)))
        if (status == "failed")
            failedRows += name + " ";
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString() << outcome.out.toStdString()
                                 << "failed rows: " << failedRows;
    // The 32 are the 35 names in everyRow less the three that a person must check; those count as
    // neither passed nor failed. Adding a row changes this number too.
    EXPECT_EQ(outcome.out.toStdString(),
              "Runtime checks: 32 passed, 0 failed. Report: " + folder.toStdString() + "\n");

    const QJsonObject report = readReport(folder);
    EXPECT_EQ(report.value(QStringLiteral("displayCount")).toInt(), 1);
    const auto found = rows(report);
    // Has to stop on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(found.size(), everyRow.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(found[i].first);
        EXPECT_EQ(found[i].first, everyRow[i]);
        // With 35 rows, indexes 0 to 31 must have passed and 32 to 34 must be "not-tested". Adding
        // 3 on the left avoids the unsigned wrap that size() - 3 would give for a shorter list.
        EXPECT_EQ(found[i].second, i + 3 < found.size() ? "passed" : "not-tested");
    }
    for (const char* name : {"native-overlay.png", "screen-overlay.png"}) {
        SCOPED_TRACE(name);
        // The image is null when the file is missing or cannot be decoded, so one check covers
        // both.
        const QImage capture(QDir(folder).filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(capture.isNull());
    }
    // The same size as the session's screen: this capture covers the whole display.
    EXPECT_EQ(QImage(QDir(folder).filePath("screen-overlay.png")).size(), QSize(1440, 900));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompositor, RuntimeChecksOnADesktop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& parameter) {
                             // The returned word becomes the end of the test's name, so it must be
                             // unique and contain only letters and digits.
                             return parameter.param ? std::string("xcompmgr")
                                                    : std::string("noCompositor");
                         });

TEST(RuntimeChecksWithoutADisplay, BlockTheDesktopRowsAndEndWithStatusTwo) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("out"));
    // Stands for a capture left by an earlier run; the end of the test expects it to be gone.
    QFile stale(QDir(folder).filePath(QStringLiteral("screen-overlay.png")));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const Outcome outcome = runChecks(root, folder, {});
    // Status 2 means that checks were blocked, unlike the 1 for a folder that cannot be made in
    // the test below.
    EXPECT_EQ(outcome.status, 2);
    // Compares the whole of standard error, so a warning from Qt beside this line would fail the
    // test.
    EXPECT_EQ(outcome.err.toStdString(),
              "Runtime checks failed: Error Domain=Dozel.RuntimeChecks Code=3 \"Desktop checks "
              "blocked: no accessible display\"\n");
    // Single "blocked" rows take the place of the desktop groups, and the orphan window row
    // appears only here. The other ten rows have the same names as in everyRow, and those that
    // need no desktop must still pass.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"work-expiry-starts-full-break", "passed"},
        {"native-desktop-interactions", "blocked"},
        {"no-orphan-window-without-display", "passed"},
        {"complete-break-rejects-dismiss", "passed"},
        {"cleanup-scenario-has-active-feedback", "passed"},
        {"stop-clears-all-feedback", "passed"},
        {"synthesized-audio-decodes", "passed"},
        {"first-click-view-policy", "passed"},
        {"screen-layout-interactions", "blocked"},
        {"real-timer-auto-cycle", "passed"},
        {"global-click-through-and-keyboard-delivery", "not-tested"},
        {"audible-purr-and-muting", "not-tested"},
        {"fullscreen-multidisplay-voiceover", "not-tested"}};
    EXPECT_EQ(rows(readReport(folder)), expected);
    // No capture may remain, or a picture from an earlier run could pass for a result of this one.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("screen-overlay.png")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("native-overlay.png")));
}

TEST(RuntimeChecksWithoutADisplay, AFolderThatCannotBeMadeIsTheFailureLine) {
    QTemporaryDir root;
    // A plain file stands where the output folder's parent would have to be, so the system refuses
    // to make anything beneath it.
    QFile plain(root.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const Outcome outcome = runChecks(root, root.filePath(QStringLiteral("plain/out")), {});
    EXPECT_EQ(outcome.status, 1);
    // The message names "plain", the part of the path that stands in the way, and not the
    // requested "plain/out".
    EXPECT_EQ(outcome.err.toStdString(),
              "Runtime checks failed: Error Domain=Dozel.Files Code=20 \"Couldn't create the "
              "folder " +
                  root.filePath(QStringLiteral("plain")).toStdString() + ": Not a directory\"\n");
    // The summary line belongs to finished runs; a run that ends this early prints nothing on
    // standard output.
    EXPECT_TRUE(outcome.out.isEmpty());
}

} // namespace
