/*
 * Checks the helpers behind the command-line tools against exact results: the JSON text and
 * one-line summary of a runtime report, a widget capture that skips blank pictures, and folder and
 * error helpers. The report tests build plain data and compare whole strings, so a changed key
 * order or spacing fails them. The capture and folder tests work on real files, each inside its
 * own temporary folder.
 */
#include "tools/runtime/RuntimeReport.h"

#include "tools/common/BlankAwareCapture.h"
#include "tools/common/ToolFiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(RuntimeReport, WritesSortedKeysAnIsoDateAndEveryRowInOrder) {
    RuntimeReport::Report report;
    // 1000 seconds after the epoch is 16 minutes 40 seconds, hence 00:16:40 below; the .75 is
    // dropped, not rounded up to 41.
    report.date = 1000.75; // whole seconds only
    report.process = 4242;
    report.bundled = false;
    report.displayCount = 1;
    // Each row is given as name, status, scope but is written as name, scope, status. The names
    // run against the alphabet, so sorting the rows as well as the keys would fail.
    report.results = {{"work-expiry-starts-full-break", "passed",
                       "model + native overlay lifecycle, injected clock"},
                      {"audible-purr-and-muting", "not-tested",
                       "No sound played; listening acceptance required"}};
    const auto bytes = RuntimeReport::encode(report);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->toStdString(),
              "{\n"
              "  \"bundled\" : false,\n"
              "  \"date\" : \"1970-01-01T00:16:40Z\",\n"
              "  \"displayCount\" : 1,\n"
              "  \"process\" : 4242,\n"
              "  \"results\" : [\n"
              "    {\n"
              "      \"name\" : \"work-expiry-starts-full-break\",\n"
              "      \"scope\" : \"model + native overlay lifecycle, injected clock\",\n"
              "      \"status\" : \"passed\"\n"
              "    },\n"
              "    {\n"
              "      \"name\" : \"audible-purr-and-muting\",\n"
              "      \"scope\" : \"No sound played; listening acceptance required\",\n"
              "      \"status\" : \"not-tested\"\n"
              "    }\n"
              "  ]\n"
              "}");
}

TEST(RuntimeReport, SummaryCountsOnlyPassedAndFailedRows) {
    const std::vector<RuntimeReport::Result> rows{{"a", "passed", ""},
                                                  {"b", "failed", ""},
                                                  {"c", "blocked", ""},
                                                  {"d", "not-tested", ""},
                                                  {"e", "passed", ""}};
    EXPECT_EQ(RuntimeReport::summary(rows, "/tmp/out"),
              "Runtime checks: 2 passed, 1 failed. Report: /tmp/out");
}

class Painted final : public QWidget {
public:
    explicit Painted(int alpha)
        : alpha(alpha) {
        // Leaves everything outside the painted square at alpha 0, so the square's alpha alone
        // decides whether the widget counts as blank.
        setAttribute(Qt::WA_TranslucentBackground);
        resize(40, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Covers pixels 8 to 11 both ways, so (9, 9) lies inside it and (0, 0) outside.
        QPainter(this).fillRect(QRect(8, 8, 4, 4), QColor(200, 40, 40, alpha));
    }

private:
    int alpha;
};

TEST(BlankAwareCapture, WritesOnlyWhatShowsAndAlwaysRemovesTheOldFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("capture.png");
    struct Case {
        int alpha;
        bool written;
    };
    // The limit falls between 25 and 26 of 255, about a tenth of full opacity: 25 still counts as
    // blank, 26 is written.
    for (const Case& c : {Case{0, false}, Case{25, false}, Case{26, true}, Case{255, true}}) {
        SCOPED_TRACE(c.alpha);
        // A leftover from an earlier run; in the blank cases it must be gone afterwards, not
        // merely left unreplaced.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        Painted widget(c.alpha);
        const auto captured = BlankAwareCapture::capture(widget, path);
        // A blank widget is a normal answer, false, and not an error.
        ASSERT_TRUE(captured.has_value());
        EXPECT_EQ(*captured, c.written);
        EXPECT_EQ(QFile::exists(path), c.written);
        if (c.written) {
            const QImage image(path);
            EXPECT_EQ(image.size(), QSize(40, 30));
            EXPECT_EQ(qAlpha(image.pixel(9, 9)), c.alpha);
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        }
    }
}

TEST(ToolFiles, NamesThePathAndTheSystemsCause) {
    QTemporaryDir folder;
    const QString file = folder.filePath("plain");
    ASSERT_TRUE(ToolFiles::write(file, "x").has_value());
    // A folder cannot be made below a plain file, which makes this fail without relying on
    // permissions.
    const auto made = ToolFiles::makeFolder(file + "/below/deeper");
    ASSERT_FALSE(made.has_value());
    EXPECT_TRUE(made.error().message.contains(file)) << made.error().message.toStdString();
    EXPECT_TRUE(ToolFiles::makeFolder(folder.filePath("a/b/c")).has_value());
    EXPECT_TRUE(QDir(folder.filePath("a/b/c")).exists());
    EXPECT_EQ(ToolFiles::describe({"Dozel.RuntimeChecks", 3, "Desktop checks blocked"}),
              "Error Domain=Dozel.RuntimeChecks Code=3 \"Desktop checks blocked\"");
}

} // namespace
