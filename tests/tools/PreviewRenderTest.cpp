// The review renderers as people run them: the real `dozel` with no display, into folders of
// the test's own, checked file by file.

#include "style/palette/DozelPalette.h"
#include "tools/render/PreviewRenderer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A status of -1 stands for a run that crashed or was killed for taking too long, so a test that
// expects 0 or 1 cannot take it for an ordinary end.
struct DozelRun {
    int status = -1;
    QString output;
    QString errors;
};

// Runs of the real `dozel`, side by side: each render takes long, and two that run at once take
// the time of one.
std::vector<DozelRun> dozelAtOnce(const std::vector<std::pair<QStringList, QString>>& runs) {
    // QProcess can be neither copied nor moved, so the vector holds pointers; it may grow while
    // the earlier processes are already running.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto& [arguments, scaleFactor] : runs) {
        auto& process = *processes.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this the run could open its windows on the desktop of whoever starts the tests.
        environment.remove(QStringLiteral("DISPLAY"));
        // An empty factor adds nothing to the inherited environment; "2" makes Qt draw every
        // window with twice the pixels each way.
        if (!scaleFactor.isEmpty())
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the mode chooses offscreen itself
        process.setProcessEnvironment(environment);
        // start() does not wait for the process to end, so the next turn of the loop launches its
        // run beside this one.
        process.start(QStringLiteral(DOZEL_EXECUTABLE), arguments);
    }
    // Results follow the order of `runs`, whichever process ends first, so callers can pair them
    // by index.
    std::vector<DozelRun> results;
    for (const auto& process : processes) {
        // The waits come one after another, but the other processes keep working meanwhile. The
        // four minutes count from the start of each wait, not from the launch.
        if (!process->waitForFinished(240'000)) {
            // kill() only sends the request. The second wait lets the process really end, so that
            // its exit status and last output can be read and no running process is destroyed.
            process->kill();
            process->waitForFinished();
        }
        // An exit code has no meaning after a crash, so it is read only after a normal exit.
        results.push_back({process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                           QString::fromUtf8(process->readAllStandardOutput()),
                           QString::fromUtf8(process->readAllStandardError())});
    }
    return results;
}

// The one-run form of dozelAtOnce(). The result is returned by value, so it outlives the temporary
// vector it is copied from.
DozelRun dozel(const QStringList& arguments, const QString& scaleFactor = {}) {
    return dozelAtOnce({{arguments, scaleFactor}}).front();
}

// Asks the reader for the size instead of decoding the whole picture. A missing or unreadable file
// gives the invalid size -1 x -1, which equals no expected size, so the comparison itself reports
// the missing picture.
QSize pngSize(const QString& path) {
    QImageReader reader(path, "png");
    return reader.canRead() ? reader.size() : QSize();
}

// The name is relative to the output folder and may include a subfolder, as the motion frames do.
struct Expected {
    QString name;
    QSize size;
};

// Lists the pictures whose exact size is known: 49 named ones, 72 motion frames and 28 fixture
// frames, 149 in all. Pictures whose height is only bounded from below are checked in the test
// itself. A new fixed-size preview has to be added here, or its size goes unchecked.
std::vector<Expected> reviewImages() {
    std::vector<Expected> images;
    // Names are given without their ending; ".png" is added here.
    auto add = [&images](QSize size, std::initializer_list<const char*> names) {
        for (const char* name : names)
            images.push_back({QString::fromLatin1(name) + QStringLiteral(".png"), size});
    };
    add({560, 700},
        {"animal-settings-default", "animal-settings-imported", "animal-settings-error",
         "animal-cutout-selected", "animal-original-selected", "animal-cutout-processing",
         "animal-cutout-failure", "roaming-settings", "animation-pack-settings"});
    add({656, 536},
        {"settings-idle", "settings-working", "settings-paused", "settings-resting",
         "settings-complete-break", "settings-duration-custom", "settings-duration-demo"});
    add({640, 420}, {"cat-resting", "cat-complete-break", "animal-photo-overlay",
                     "motion-entry-before-dismiss", "motion-entry-after-dismiss"});
    add({600, 330}, {"cat-artwork", "cutout-engine-input", "motion-entering", "motion-sleeping",
                     "motion-petted", "motion-stretching", "motion-leaving",
                     "motion-reduced-motion", "motion-stretch-before-dismiss",
                     "motion-stretch-after-dismiss", "rainbow-outline-detail"});
    add({1440, 850},
        {"screen-overlay-desktop", "screen-overlay-strict", "screen-overlay-photo", "roaming-1",
         "roaming-4", "roaming-8", "roaming-12", "roaming-reduced-motion"});
    add({960, 570}, {"screen-overlay-reference-size", "animation-pack-0.1", "animation-pack-0.6",
                     "animation-pack-1.0", "animation-pack-click", "animation-pack-leave"});
    add({320, 240}, {"screen-overlay-small"});
    add({600, 900}, {"screen-overlay-portrait"});
    add({460, 420}, {"type-specimen"});
    // The number is padded to three digits, so 7 gives motion-frames/007.png and the last one is
    // 071.
    for (int i = 0; i < 72; ++i)
        images.push_back(
            {QStringLiteral("motion-frames/%1.png").arg(i, 3, 10, QLatin1Char('0')), {600, 330}});
    // Two digits here, from frame-00.png to frame-27.png.
    for (int i = 0; i < 28; ++i)
        images.push_back(
            {QStringLiteral("animation-fixture/frame-%1.png").arg(i, 2, 10, QLatin1Char('0')),
             {480, 264}});
    return images;
}

// Reads a whole output tree into memory, keyed by path relative to the folder, so that two trees
// in different places can be compared. QMap keeps its keys sorted, so the order in which the disk
// lists the files does not matter. A file that cannot be opened is left out and shows up as a
// missing key.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// A missing file, broken JSON or a top level that is not an object all give an empty object, so
// callers see the problem as a missing value.
QJsonObject jsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Renders the full set twice at the same time. The first folder is checked in detail, and the
// second serves to show that every file comes out byte for byte the same.
TEST(PreviewRender, WholeReviewSetAtItsSizesAndTheSameBytesTwice) {
    QTemporaryDir scratch;
    // Neither "nested" nor "first" exists yet, so the renderer has to make both levels itself.
    const QString first = scratch.filePath(QStringLiteral("nested/first"));
    const QString second = scratch.filePath(QStringLiteral("second"));

    const std::vector<DozelRun> runs =
        dozelAtOnce({{{QStringLiteral("--render-previews"), first}, {}},
                     {{QStringLiteral("--render-previews"), second}, {}}});
    const DozelRun& run = runs[0];
    // Stops here if a run failed; otherwise each of the 149 pictures would add a failure of its
    // own and bury the error text.
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    ASSERT_EQ(runs[1].status, 0) << runs[1].errors.toStdString();
    // Exact equality: this line, with the folder as it was passed in, is all that may appear on
    // standard output.
    EXPECT_EQ(run.output, QStringLiteral("Rendered native previews to ") + first + u'\n');

    for (const Expected& image : reviewImages())
        EXPECT_EQ(pngSize(QDir(first).filePath(image.name)), image.size)
            << image.name.toStdString();
    // The height may grow with its contents, so only the width is exact and this picture is not in
    // reviewImages().
    const QSize acceptance = pngSize(QDir(first).filePath(QStringLiteral("acceptance-intro.png")));
    EXPECT_EQ(acceptance.width(), 410);
    EXPECT_GE(acceptance.height(), 660);
    // The popover contents: a fixed width, and never shorter than their frame.
    for (const auto& [notesPanel, minimumHeight] : {std::pair{"settings-notes-panel.png", 170},
                                                    {"settings-notes-complete-break.png", 170},
                                                    {"photo-notes-panel.png", 280}}) {
        const QSize size = pngSize(QDir(first).filePath(QString::fromLatin1(notesPanel)));
        EXPECT_EQ(size.width(), 352) << notesPanel;
        EXPECT_GE(size.height(), minimumHeight) << notesPanel;
    }

    QFile purr(QDir(first).filePath(QStringLiteral("purr.wav")));
    ASSERT_TRUE(purr.open(QIODevice::ReadOnly));
    const QByteArray wav = purr.readAll();
    // A WAV file starts with "RIFF", then four bytes of length, then "WAVE" at offset 8; the
    // length is skipped.
    EXPECT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");

    QFile provenance(QDir(first).filePath(QStringLiteral("motion-provenance.json")));
    ASSERT_TRUE(provenance.open(QIODevice::ReadOnly));
    const QByteArray note = provenance.readAll();
    // The note must be compact JSON on a single line, without even a newline at its end.
    EXPECT_FALSE(note.contains('\n'));
    // Searched in the raw bytes because parsing would turn the escaped slash into a plain one, and
    // the written form is what counts here.
    EXPECT_TRUE(
        note.contains(R"("frameRate":"12 frames\/second, 72 samples, original authoring")"));
    for (const char* name : {"photo-preview-provenance.json", "screen-layout-provenance.json",
                             "roaming-provenance.json", "animation-pack-provenance.json"})
        EXPECT_FALSE(jsonObject(QDir(first).filePath(QString::fromLatin1(name))).isEmpty()) << name;

    // The model saves the original-version choice before it applies it.
    const QJsonObject fixture =
        jsonObject(QDir(first).filePath(QStringLiteral("cutout-fixture.json")));
    // Compared as a JSON value on purpose: a missing key gives an undefined value, which differs
    // from false, while toBool() would give false for both.
    EXPECT_EQ(fixture.value(QStringLiteral("useCutout")), QJsonValue(false));
    const QJsonObject manifest =
        jsonObject(QDir(first).filePath(QStringLiteral("animation-fixture/animation.json")));
    EXPECT_EQ(manifest.value(QStringLiteral("clips")).toObject().keys().size(), 5);

    const QMap<QString, QByteArray> a = contents(first);
    const QMap<QString, QByteArray> b = contents(second);

    // The removal steps change what the window shows: first a removal in progress, then its
    // failure.
    EXPECT_NE(a.value(QStringLiteral("animal-cutout-processing.png")),
              a.value(QStringLiteral("animal-original-selected.png")));
    EXPECT_NE(a.value(QStringLiteral("animal-cutout-failure.png")),
              a.value(QStringLiteral("animal-cutout-processing.png")));

    // Both runs must have written the same set of files. This has to hold before the loop, since
    // b.value() would give empty bytes for a name that b lacks.
    ASSERT_EQ(a.keys(), b.keys());
    // Uses EXPECT_TRUE on the comparison so that a difference prints the file's name rather than
    // the bytes of two whole pictures.
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_TRUE(it.value() == b.value(it.key())) << it.key().toStdString() << " differs";
}

// A pack folder of one clip, made here: what an author outside the project hands in.
void writeSleepOnlyPack(const QString& folder, bool valid) {
    // The callers pass a folder that does not exist yet; saving the picture and opening the
    // manifest both need it.
    QDir().mkpath(folder);
    QImage frame(64, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    frame.fill(QColor(200, 120, 40));
    // The picture is written for the invalid pack too, so the manifest is the only thing that sets
    // the two packs apart.
    frame.save(QDir(folder).filePath(QStringLiteral("nap.png")), "png");
    QFile manifest(QDir(folder).filePath(QStringLiteral("animation.json")));
    // A failed ASSERT returns from this helper only, and it needs a void function to do so; the
    // calling test records the failure and carries on.
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // The valid pack lists the same picture twice, giving a clip of two entries. The invalid one
    // names a picture outside its own folder through "../". The file is closed when the function
    // returns, before a run reads it.
    manifest.write(valid ? R"({"version":1,"name":"Nap","author":"Someone","rights":"CC0","fps":8,
                             "clips":{"sleep":["nap.png","nap.png"]}})"
                         : R"({"version":1,"name":"Nap","author":"Someone","rights":"CC0","fps":8,
                             "clips":{"sleep":["../nap.png"]}})");
}

TEST(PreviewRender, BuiltInPackEveryClipAndItsSummary) {
    QTemporaryDir scratch;
    // The macro and the path are joined at compile time, so DOZEL_SOURCE_DIR has to be a plain
    // string literal.
    const QString pack = QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/ginger-pajama-full");
    const QString out = scratch.filePath(QStringLiteral("pack"));
    const DozelRun run = dozel({QStringLiteral("--render-animation-pack"), pack, out});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("Rendered pack previews to ") + out + u'\n');

    // The two windows have the same sizes as the settings and animal settings pictures in
    // reviewImages().
    EXPECT_EQ(pngSize(QDir(out).filePath(QStringLiteral("pack-main-window.png"))), QSize(656, 536));
    EXPECT_EQ(pngSize(QDir(out).filePath(QStringLiteral("pack-animal-window.png"))),
              QSize(560, 700));
    const QSize provenance =
        pngSize(QDir(out).filePath(QStringLiteral("pack-provenance-panel.png")));
    EXPECT_EQ(provenance.width(), 372);
    EXPECT_GE(provenance.height(), 260);
    EXPECT_EQ(pngSize(QDir(out).filePath(QStringLiteral("pack-sleep.png"))), QSize(600, 330));
    // Six numbered stills for each of these four clips, from pack-entry-00.png to
    // pack-leave-05.png; sleep has a single still without a number.
    for (const char* clip : {"entry", "click", "pet", "leave"})
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("pack-%1-%2.png")
                                     .arg(QString::fromLatin1(clip))
                                     .arg(i, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(pngSize(QDir(out).filePath(name)), QSize(600, 330)) << name.toStdString();
        }
    // Petting shows the pet clip: its stills differ from the sleeping one.
    EXPECT_NE(contents(out).value(QStringLiteral("pack-pet-02.png")),
              contents(out).value(QStringLiteral("pack-sleep.png")));

    QFile summary(QDir(out).filePath(QStringLiteral("pack-render.json")));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    const QByteArray text = summary.readAll();
    // The order of the keys is checked in the text, since a parsed object no longer tells in which
    // order they were written.
    EXPECT_LT(text.indexOf("\"clips\""), text.indexOf("\"folder\""));
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    // The summary repeats the pack folder exactly as it was given on the command line.
    EXPECT_EQ(object.value(QStringLiteral("folder")).toString(), pack);
    EXPECT_GT(object.value(QStringLiteral("frames")).toInt(), 0);
}

// On a display with twice the pixels the window is the same picture, twice as fine: wherever
// the ordinary render shows paper, so does the fine one (kept pictures of the paper cards once
// landed at twice their place there).
// The windows are what is read, so a pack of one clip renders them (not every clip of a built-in
// pack), at both scales at once.
TEST(PreviewRender, AWindowAtTwiceThePixelsShowsItsPaperWhereItsWidgetsAre) {
    QTemporaryDir scratch;
    const QString pack = scratch.filePath(QStringLiteral("nap"));
    writeSleepOnlyPack(pack, true);
    const QString single = scratch.filePath(QStringLiteral("single"));
    const QString twice = scratch.filePath(QStringLiteral("twice"));
    // The same pack and mode for both runs; only the scale factor differs.
    const std::vector<DozelRun> runs = dozelAtOnce(
        {{{QStringLiteral("--render-animation-pack"), pack, single}, {}},
         {{QStringLiteral("--render-animation-pack"), pack, twice}, QStringLiteral("2")}});
    for (const DozelRun& run : runs)
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();

    for (const char* name : {"pack-main-window.png", "pack-animal-window.png"}) {
        SCOPED_TRACE(name);
        const QImage coarse(QDir(single).filePath(QString::fromLatin1(name)));
        const QImage fine(QDir(twice).filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(coarse.isNull());
        // The loop below reads the fine picture at doubled coordinates, so a smaller one would be
        // read outside its edges.
        ASSERT_EQ(fine.size(), coarse.size() * 2);
        // A pixel counts as paper when its red, green and blue differences from cream add up to
        // less than 24: 7 off in each gives 21 and counts, 8 off in each gives 24 and does not.
        // Alpha is ignored.
        const auto paper = [](QRgb pixel) {
            const QColor cream = DozelPalette::cream;
            return std::abs(qRed(pixel) - cream.red()) + std::abs(qGreen(pixel) - cream.green()) +
                       std::abs(qBlue(pixel) - cream.blue()) <
                   24;
        };
        int onPaper = 0;
        int stillPaper = 0;
        // Samples a grid of every eighth pixel, starting 4 in from the edges; the 656 x 536 main
        // window gives 82 x 67 = 5494 points.
        for (int y = 4; y < coarse.height(); y += 8)
            for (int x = 4; x < coarse.width(); x += 8)
                if (paper(coarse.pixel(x, y))) {
                    ++onPaper;
                    // One pixel of the ordinary render covers a 2 x 2 block in the fine one; (4,
                    // 12) is compared with (8, 24), the block's top left pixel.
                    stillPaper += paper(fine.pixel(2 * x, 2 * y)) ? 1 : 0;
                }
        // The share below says little over a handful of points, so enough paper must be found
        // first.
        ASSERT_GT(onPaper, 500);
        // With 1000 paper points more than 900 must stay paper. The remaining tenth leaves room
        // for edges and text that are drawn differently at the finer scale.
        EXPECT_GT(stillPaper, onPaper * 9 / 10);
    }
}

TEST(PreviewRender, OutsidePackOfOneClipAndAnInvalidPack) {
    QTemporaryDir scratch;
    const QString pack = scratch.filePath(QStringLiteral("nap"));
    writeSleepOnlyPack(pack, true);
    const QString out = scratch.filePath(QStringLiteral("out"));
    ASSERT_EQ(dozel({QStringLiteral("--render-animation-pack"), pack, out}).status, 0);
    // Compares the whole folder, sorted by name, so a still for a clip that the pack does not have
    // would fail the test as well.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{QStringLiteral("pack-animal-window.png"),
                           QStringLiteral("pack-main-window.png"),
                           QStringLiteral("pack-provenance-panel.png"),
                           QStringLiteral("pack-render.json"), QStringLiteral("pack-sleep.png")}));
    const QJsonObject object = jsonObject(QDir(out).filePath(QStringLiteral("pack-render.json")));
    // The clip has two entries but they name one picture: "frames" is 1, while the count under
    // "clips" is 2.
    EXPECT_EQ(object.value(QStringLiteral("frames")).toInt(), 1);
    EXPECT_EQ(object.value(QStringLiteral("clips")).toObject(),
              (QJsonObject{{QStringLiteral("sleep"), 2}}));

    const QString broken = scratch.filePath(QStringLiteral("broken"));
    writeSleepOnlyPack(broken, false);
    const QString empty = scratch.filePath(QStringLiteral("empty"));
    const DozelRun run = dozel({QStringLiteral("--render-animation-pack"), broken, empty});
    // An orderly failure: a crash would give -1 here.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Pack rendering failed: ")))
        << run.errors.toStdString();
    // The output folder is expected even though the pack is refused, but with nothing in it.
    // NoDotAndDotDot is needed because "." and ".." would otherwise count as folders.
    EXPECT_TRUE(QDir(empty).exists());
    EXPECT_TRUE(QDir(empty).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// A click clip may play 3 s, twice as long as the pause the renderer first leaves after the
// click stills; the strokes come only once that click action is over, so they still start the
// pet action (they used to fail with "petNotTriggered").
TEST(PreviewRender, APackWithTheLongestClickClipStillShowsItsPetting) {
    QTemporaryDir scratch;
    // The space in the folder name needs no quoting, as the path is passed as one argument and no
    // shell takes part.
    const QString pack = scratch.filePath(QStringLiteral("slow click"));
    QDir().mkpath(pack);
    QImage frame(64, 40, QImage::Format_ARGB32);
    frame.fill(QColor(90, 140, 200));
    ASSERT_TRUE(frame.save(QDir(pack).filePath(QStringLiteral("f.png")), "png"));
    QStringList clicks;
    for (int i = 0; i < 18; ++i) // 3 s at 6 frames a second, the longest a click may be
        clicks << QStringLiteral("\"f.png\"");
    QFile manifest(QDir(pack).filePath(QStringLiteral("animation.json")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // %1 takes the 18 quoted names joined by commas, which gives the click clip its full length;
    // the pet clip has just two entries.
    manifest.write(QStringLiteral(R"({"version":1,"name":"Slow","author":"Someone","rights":"CC0",
                                      "fps":6,"clips":{"sleep":["f.png"],"click":[%1],
                                      "pet":["f.png","f.png"]}})")
                       .arg(clicks.join(u','))
                       .toUtf8());
    // The manifest object is still alive when `dozel` runs, so it must be closed here for its text
    // to reach the disk; writeSleepOnlyPack() gets this by returning.
    manifest.close();

    const QString out = scratch.filePath(QStringLiteral("out"));
    const DozelRun run = dozel({QStringLiteral("--render-animation-pack"), pack, out});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // Six stills are expected of either clip, however many entries it has: 18 for click and 2 for
    // pet.
    for (const char* clip : {"click", "pet"})
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("pack-%1-%2.png")
                                     .arg(QString::fromLatin1(clip))
                                     .arg(i, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(pngSize(QDir(out).filePath(name)), QSize(600, 330)) << name.toStdString();
        }
}

// A capture of nothing is refused as giving no bitmap, and writes no file.
TEST(PreviewCapture, AnEmptySizeGivesNoBitmap) {
    // Calls the renderer directly in the test's own process, unlike the tests above, which start
    // `dozel`.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("empty.png"));
    QWidget widget;
    // Both sides zero, one side zero and one side negative: each is an empty size to Qt.
    for (const QSize size : {QSize(0, 0), QSize(600, 0), QSize(-1, 330)}) {
        const auto captured = PreviewRenderer::capture(widget, size, path);
        // Must stop here on failure, since the error may be read only when there is no value.
        ASSERT_FALSE(captured.has_value());
        EXPECT_EQ(captured.error().domain, QLatin1String(PreviewRenderer::renderErrorDomain));
        EXPECT_EQ(captured.error().message, QStringLiteral("noBitmap"));
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace
