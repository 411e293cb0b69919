/*
 * Runs the built dozel program as a child process and compares its exit status, output and error
 * text with expected bytes. The fixture owns a temporary folder that serves as working folder and
 * holds the home folder; tests first put packs, photos or plain files there, then start the
 * program with relative names. run() goes through QProcess and collects the text, while
 * runMeasured() spawns the program directly to learn its peak memory. A failed start or wait gives
 * status -1, which no expected status equals, so the caller's comparison fails as well.
 */
#include "assets/SyntheticPhoto.h"
#include "support/TestImages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

// A PNG cut off in the middle of its pixel data: the header still reads, decoding fails.
QByteArray truncatedPng(const QByteArray& png) {
    // The cut is placed from the chunk's type name, so the bytes must contain an IDAT chunk. With
    // 400 bytes and IDAT at 100, 100 + 4 + 300 / 3 = 204 bytes stay: everything up to the type
    // name, then 100 bytes of what follows it.
    const qsizetype data = png.indexOf("IDAT");
    return png.left(data + 4 + (png.size() - data) / 3);
}
// For an image that exists only in memory; writePack() uses the other overload on the bytes of a
// file it has already saved.
QByteArray truncatedPng(const QImage& image) {
    return truncatedPng(TestImages::encode(image));
}

// The default status of -1 marks a run that never finished normally, since a program's own exit
// status lies between 0 and 255.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Each run gets a home, configuration and data folder of its own, so nothing stored by one run
// or by the user can change the language or anything else of another.
class DozelExecutableTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to write files
    // with a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // `withoutDisplay` makes a bare machine: no display, no platform choice and no session's
    // XDG_RUNTIME_DIR, about which Qt has a warning of its own.
    QProcessEnvironment environmentFor(const QString& language, bool withoutDisplay = false) const {
        // Starts from the environment of the test process, so whatever is not replaced or removed
        // below reaches the program, including a platform choice such as QT_QPA_PLATFORM.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (withoutDisplay) {
            for (const char* name :
                 {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
                environment.remove(QString::fromLatin1(name));
            }
        }
        // The home lies in the fixture's folder, so runs within one test share it and see what
        // earlier ones stored there; a different test gets a new one. mkpath also succeeds when
        // the folder exists already, which matters because this method is called for every run.
        const QString home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        // Only the home folder itself has been created at this point; the folders named by these
        // variables are not made here.
        environment.insert(QStringLiteral("DOZEL_CATALOG_DIR"), home + QStringLiteral("/cats"));
        environment.insert(QStringLiteral("DOZEL_LANGUAGE"), language);
        return environment;
    }

    // `programPath` replaces what the program receives as its first argument.
    Outcome run(const QStringList& arguments, const QString& language = QStringLiteral("en"),
                const QString& programPath = {}, bool withoutDisplay = false) {
        // Relative names in the arguments resolve against the fixture's folder, the same one that
        // writePack(), writeFile() and contents() use.
        const QProcessEnvironment environment = environmentFor(language, withoutDisplay);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(root.path());
        if (programPath.isEmpty()) {
            process.start(executable, arguments);
        } else {
            // Bash takes the first word after the command string as $0 and the rest as $@, and
            // exec -a starts the program with that $0 as its argv[0]. With programPath
            // "--check-animation-pack" and the argument "pack", the program receives exactly those
            // two words. Since exec replaces the shell, the status and output are the program's
            // own. This branch starts DOZEL_EXECUTABLE and not `executable`, so a test that swaps
            // `executable` must leave programPath empty.
            process.start(QStringLiteral("/bin/bash"), QStringList{"-c", "exec -a \"$0\" \"$@\"",
                                                                   programPath, DOZEL_EXECUTABLE} +
                                                           arguments);
        }
        // The wait is also false when the program could not be started or is still running after
        // 60 seconds; an end by signal shows as another exit status than NormalExit. The failure
        // recorded here is not fatal, so the test continues with the empty Outcome.
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "dozel did not finish: " << arguments.join(' ').toStdString();
            // Reaps a program that hung, so that it is gone before the QProcess is destroyed; when
            // it has already ended, neither call has anything left to do.
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // The program run() starts.
    QString executable = QStringLiteral(DOZEL_EXECUTABLE);

    // How the first frame of a test pack is stored. A noisy frame carries a damaged colour
    // profile chunk, which the PNG decoder skips with a warning; a truncated one ends in the
    // middle of its pixel data, which the decoder fails on.
    enum class FirstFrame { clean, noisy, truncated };

    // A small pack folder in the working folder: two distinct frames, a 0.5 s entry and a
    // 0.25 s leave at 12 fps.
    void writePack(const QString& name, double fps = 12, FirstFrame first = FirstFrame::clean) {
        // An ASSERT in a helper returns from the helper alone. The test that called it is marked
        // as failed but still runs on, perhaps with an incomplete pack.
        const QDir folder(root.filePath(name));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        for (const auto& [file, colour] : {std::pair{"a.png", Qt::darkRed}, {"b.png", Qt::blue}}) {
            QImage frame(16, 16, QImage::Format_RGBA8888);
            frame.fill(colour);
            ASSERT_TRUE(frame.save(folder.filePath(QString::fromUtf8(file)), "PNG"));
        }
        // The damage is done to the file already saved, so the rest of the pack is the same for
        // each kind of first frame. Only a.png is touched; b.png stays intact.
        if (first != FirstFrame::clean) {
            QFile frame(folder.filePath(QStringLiteral("a.png")));
            ASSERT_TRUE(frame.open(QIODevice::ReadWrite));
            QByteArray png = frame.readAll();
            // 8 + 25 = 33: the IHDR chunk takes 4 bytes of length, 4 of type, 13 of data and 4 of
            // checksum. A colour profile has to stand before the pixel data, and right after this
            // chunk is such a place.
            const qsizetype afterHeader = 8 + 25; // signature, then the IHDR chunk
            // The chunk is 4 bytes of length, 4 of type, the 7 of data which that length announces
            // and 4 of checksum, 19 in all. The count must be given because the literal contains
            // zero bytes, and without it the QByteArray would end at the first of them.
            if (first == FirstFrame::noisy)
                png.insert(afterHeader, QByteArray("\0\0\0\x07iCCPx\0\0junk\0\0\0\0", 19));
            else
                png = truncatedPng(png);
            // Reading left the position at the end. resize(0) drops the old bytes and brings the
            // position back to the start, so the new bytes replace the file instead of following a
            // gap.
            frame.resize(0);
            frame.write(png);
        }
        // The clips' lengths follow from their frame counts: 6 entry frames at 12 fps last 0.5 s
        // and 3 leave frames 0.25 s. They name 12 frames in total but only two files, and the
        // summary's "frames" counts the files. The rights note has quotes, a slash and Chinese
        // characters, so the summary's escaping and encoding are checked too.
        const QJsonObject manifest{
            {"version", 1},
            {"name", "Test Tabby"},
            {"author", "Dozel tests"},
            {"rights", QString::fromUtf8("CC0 \"test\" / 测试")},
            {"fps", fps},
            {"clips", QJsonObject{{"sleep", QJsonArray{"a.png", "b.png", "a.png"}},
                                  {"entry", QJsonArray{"a.png", "a.png", "a.png", "b.png", "b.png",
                                                       "b.png"}},
                                  {"leave", QJsonArray{"b.png", "a.png", "b.png"}}}},
        };
        QFile file(folder.filePath(QStringLiteral("animation.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
    }

    QByteArray contents(const QString& name) const {
        QFile file(root.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // NewOnly makes opening fail when the name is taken, so a test cannot replace one of its own
    // files by mistake.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        file.write(bytes);
    }

    // Runs dozel in the working folder and answers its exit status and the peak of its resident
    // memory in kilobytes, which only the parent learns, from wait4.
    std::pair<int, long> runMeasured(const QStringList& arguments) {
        // Owns the bytes of the arguments and the environment. The two lists made below only point
        // into it, so it has to live until posix_spawn has returned.
        std::vector<QByteArray> storage;
        auto pointers = [&](const QStringList& texts) {
            std::vector<char*> list;
            for (const QString& text : texts)
                list.push_back(storage.emplace_back(text.toLocal8Bit()).data());
            // posix_spawn takes no counts; it finds the end of both lists by this null pointer.
            list.push_back(nullptr);
            return list;
        };
        // A starting capacity, not a limit: with more entries the vector grows, and moving a
        // QByteArray passes on its heap buffer without shifting the bytes the lists point to.
        storage.reserve(size_t(arguments.size()) + 200);
        std::vector<char*> argv = pointers(QStringList{DOZEL_EXECUTABLE} + arguments);
        std::vector<char*> envp = pointers(environmentFor(QStringLiteral("en")).toStringList());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both outputs are thrown away: this method returns no text, and a pipe that nobody reads
        // could fill up and block the child.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const QByteArray folder = QFile::encodeName(root.path());
        // Changes the folder in the child alone, so that relative names resolve as in run() while
        // the test process stays where it is.
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        pid_t child = -1;
        const int spawned =
            posix_spawn(&child, DOZEL_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error number directly. A failure gives a peak of 0, which passes
        // any upper bound, so callers have to check the status as well as the memory.
        if (spawned != 0)
            return {-1, 0};
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, where getrusage for children would give the
        // largest of those waited for so far. It must succeed before the status is examined.
        // Unlike run(), this waits without a time limit.
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
            return {-1, 0};
        return {WEXITSTATUS(status), usage.ru_maxrss};
    }

    // GoogleTest builds a new fixture for each test, so the folder is new as well; it is deleted
    // with everything in it when the fixture is destroyed.
    QTemporaryDir root;
};

const QByteArray languageUsage = "Usage: Dozel --language <tag>, for example en, zh-Hans, de\n";
// What the pack check prints for writePack() with its default 12 fps. It is compared byte for
// byte, so the order of the keys, the spacing and the final line break all count.
const QByteArray packSummary =
    "{\n"
    "  \"author\" : \"Dozel tests\",\n"
    "  \"entrySeconds\" : 0.5,\n"
    "  \"fps\" : 12,\n"
    "  \"frames\" : 2,\n"
    "  \"leaveSeconds\" : 0.25,\n"
    "  \"limitations\" : [\n"
    "    \"File structure passed; this doesn't prove photo quality, rights, or real desktop "
    "playback.\"\n"
    "  ],\n"
    "  \"name\" : \"Test Tabby\",\n"
    "  \"rights\" : \"CC0 \\\"test\\\" / 测试\",\n"
    "  \"status\" : \"validated\"\n"
    "}\n";
// Nothing can be created below /dev/null, whatever the user's rights, so this failure also comes
// when the tests run as root, where a folder without write permission would not stop the program.
const QByteArray folderFailure =
    "Error Domain=Dozel.Files Code=20 \"Couldn't create the folder /dev/null: Not a directory\"\n";
const QByteArray noDisplay =
    "No accessible display. Run this from a terminal in a desktop session.\n";

// The rows run in order in one working folder, so files left by one row are there for the next
// ones. Two rows name new.png as their output; both expect a failure before a cutout is made.
TEST_F(DozelExecutableTest, AnswersEachArgumentListWithItsLinesAndStatus) {
    writePack(QStringLiteral("pack"));
    // 40 fps lies above the permitted 30, and it is the one thing wrong with this pack. The space
    // in the name also shows that a folder argument arrives whole.
    writePack(QStringLiteral("fast pack"), 40);
    writePack(QStringLiteral("noisy pack"), 12, FirstFrame::noisy);
    writePack(QStringLiteral("damaged pack"), 12, FirstFrame::truncated);
    writeFile("damaged.png", truncatedPng(SyntheticPhoto::animalOnGrass(240, 180)));
    const QByteArray badPack =
        "Animation pack check failed: Invalid animation pack: Needs version 1, "
        "a name, author, rights note, 6–30 fps and sleep frames\n";
    // A row without the last value runs with the environment as inherited; `true` there takes the
    // display away. The language is the one set in DOZEL_LANGUAGE, which a --language option in
    // the arguments may override.
    const struct {
        const char* name;
        QStringList arguments;
        QString language;
        int status;
        QByteArray out;
        QByteArray err;
        bool withoutDisplay = false;
    } cases[] = {
        {"language standing last", {"--language"}, "en", 1, {}, languageUsage},
        {"unknown language tag", {"--language", "xx"}, "en", 1, {}, languageUsage},
        {"an option in place of the tag", {"--language", "--demo"}, "en", 1, {}, languageUsage},
        {"usage shown in the language detected so far",
         {"--language", "xx"},
         "zh-Hans",
         1,
         {},
         "用法：Dozel --language 语言代号（如 en、zh-Hans、de）\n"},
        {"the language option changes failure lines",
         {"--language", "fr", "--check-animation-pack", "fast pack"},
         "en",
         1,
         {},
         "Échec de la vérification du pack d'animation\u00a0: Pack d'animation non valide\u00a0: "
         "Nécessite la version 1, un nom, un auteur, une mention de droits, 6 à 30 i/s et des "
         "images de sommeil\n"},
        {"a later language is never examined",
         {"--language", "EN-us", "--check-animation-pack", "fast pack", "--language", "xx"},
         "de",
         1,
         {},
         badPack},
        {"pack check without a folder",
         {"--check-animation-pack"},
         "en",
         1,
         {},
         "Usage: Dozel --check-animation-pack <pack folder>\n"},
        {"pack summary", {"--check-animation-pack", "pack"}, "en", 0, packSummary, {}},
        {"warnings of the image decoder stay out of standard error",
         {"--check-animation-pack", "noisy pack"},
         "en",
         0,
         packSummary,
         {}},
        {"pack refused", {"--check-animation-pack", "fast pack"}, "en", 1, {}, badPack},
        {"the image decoder's errors stay out of standard error too",
         {"--check-animation-pack", "damaged pack"},
         "en",
         1,
         {},
         "Animation pack check failed: Invalid animation pack: Can't decode frame a.png\n"},
        {"and for a photo",
         {"--remove-background", "damaged.png", "new.png"},
         "en",
         1,
         {},
         "Background removal failed: Can't read this image. Choose a PNG, JPEG or HEIC.\n"},
        {"later modes are never looked at",
         {"--acceptance", "report", "--remove-background", "--check-animation-pack", "pack"},
         "en",
         0,
         packSummary,
         {}},
        {"cutout without paths",
         {"--remove-background"},
         "en",
         1,
         {},
         "Background removal failed: Usage: Dozel --remove-background <input image> <new "
         "output.png>\n"},
        {"cutout with an option in place of the output",
         {"--remove-background", "photo.png", "--demo"},
         "en",
         1,
         {},
         "Background removal failed: Usage: Dozel --remove-background <input image> <new "
         "output.png>\n"},
        {"cutout of a file that is no image",
         {"--remove-background", "pack/animation.json", "new.png"},
         "en",
         1,
         {},
         "Background removal failed: Can't read this image. Choose a PNG, JPEG or HEIC.\n"},
        // The renderers' own runs are tested with the tools; an output folder that cannot be
        // made ends them at once, with the failure line of each.
        {"a review renderer runs offscreen, even without a display",
         {"--render-previews", "/dev/null/previews"},
         "en",
         1,
         {},
         "Preview rendering failed: " + folderFailure,
         true},
        {"a pack rendering keeps the image decoder's warnings off standard error",
         {"--render-animation-pack", "noisy pack", "out"},
         "en",
         0,
         "Rendered pack previews to out\n",
         {},
         true},
        {"a pack rendering with both folders",
         {"--render-animation-pack", "pack", "/dev/null/out"},
         "en",
         1,
         {},
         "Pack rendering failed: " + folderFailure},
        // Only the tray application says that there is no display: it is what these start.
        {"no arguments", {}, "en", 1, {}, noDisplay, true},
        {"the demo", {"--demo"}, "en", 1, {}, noDisplay, true},
        {"a desktop option without its folder is passed over",
         {"--acceptance"},
         "en",
         1,
         {},
         noDisplay,
         true},
        {"a pack rendering needs two folders",
         {"--render-animation-pack", "pack"},
         "en",
         1,
         {},
         noDisplay,
         true},
        {"with a complete mode option the demo is ignored",
         {"--demo", "--render-previews", "/dev/null/previews"},
         "en",
         1,
         {},
         "Preview rendering failed: " + folderFailure,
         true},
        {"no display, in German",
         {"--language", "de"},
         "en",
         1,
         {},
         "Kein zugänglicher Bildschirm. Starte dies in einem Terminal einer Desktopsitzung.\n",
         true},
    };
    for (const auto& c : cases) {
        // Adds the row's name to each failure below. The checks are not fatal, so one wrong row
        // doesn't hide the results of those after it.
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.arguments, c.language, {}, c.withoutDisplay);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST_F(DozelExecutableTest, CutsOutIntoANewFileAndNeverOverwritesOne) {
    ASSERT_TRUE(SyntheticPhoto::animalOnGrass(240, 180).save(root.filePath("photo.png"), "PNG"));
    const QByteArray photo = contents("photo.png");
    const QByteArray saved = "Saved local cutout PNG. Original file unchanged.\n";
    const QByteArray exists = "Background removal failed: The output already exists or couldn't "
                              "be created; no file was overwritten.\n";
    const QByteArray sameFile =
        "Background removal failed: The output can't overwrite the original.\n";

    Outcome outcome = run({"--remove-background", "photo.png", "cutout.png"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, saved);
    EXPECT_EQ(outcome.err, QByteArray());
    const QImage cutout(root.filePath("cutout.png"), "PNG");
    ASSERT_FALSE(cutout.isNull());
    EXPECT_EQ(cutout.size(), QSize(240, 180));
    // One point from the background and one from the subject: fully transparent and fully opaque
    // together rule out an output that is merely a copy of the photo or an empty image.
    EXPECT_EQ(qAlpha(cutout.pixel(0, 0)), 0);       // grass
    EXPECT_EQ(qAlpha(cutout.pixel(108, 108)), 255); // the animal's body

    const QByteArray first = contents("cutout.png");
    writeFile("keep.png", "not to be touched");
    // Cutting out the same photo again might write equal bytes to cutout.png and go unnoticed.
    // keep.png holds plain text, so there any overwriting would show.
    for (const char* existing : {"cutout.png", "keep.png"}) {
        const QByteArray before = contents(existing);
        outcome = run({"--remove-background", "photo.png", existing});
        EXPECT_EQ(outcome.status, 1) << existing;
        EXPECT_EQ(outcome.out, QByteArray()) << existing;
        EXPECT_EQ(outcome.err, exists) << existing;
        EXPECT_EQ(contents(existing), before) << existing;
    }

    // Three ways to name the original: the same name, another spelling of the path and a symbolic
    // link. Comparing path texts would catch only the first. All three names exist already, so the
    // message expected here also requires this check to come before the one for an existing
    // output.
    ASSERT_TRUE(QFile::link(root.filePath("photo.png"), root.filePath("alias.png")));
    for (const char* output : {"photo.png", "./photo.png", "alias.png"}) {
        outcome = run({"--remove-background", "photo.png", output});
        EXPECT_EQ(outcome.status, 1) << output;
        EXPECT_EQ(outcome.err, sameFile) << output;
    }
    EXPECT_EQ(contents("photo.png"), photo);
    // Hidden is needed because names that start with a dot are otherwise left out of the list. One
    // success and five refusals have gone before, and none may leave a temporary file.
    EXPECT_EQ(QDir(root.path()).entryList({".dozel-cutout-*"}, QDir::Hidden | QDir::Files),
              QStringList());
}

// A file-size limit (`ulimit -f`) would kill the program with SIGXFSZ half way through a write,
// leaving its temporary file behind; the write fails instead, and the failure is reported.
TEST_F(DozelExecutableTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram) {
    // Saved by the test process itself, which the limit set below does not affect.
    ASSERT_TRUE(SyntheticPhoto::animalOnGrass(240, 180).save(root.filePath("photo.png"), "PNG"));
    QProcess process;
    process.setProcessEnvironment(environmentFor(QStringLiteral("en")));
    process.setWorkingDirectory(root.path());
    // Runs in the child between fork and exec, where little more than plain system calls is
    // permitted; setrlimit is one. The limit survives exec and so applies to dozel. run() offers
    // no such hook, hence the QProcess built here.
    process.setChildProcessModifier([] {
        const rlimit limit{4096, 4096}; // far less than the cutout's PNG
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(DOZEL_EXECUTABLE),
                  {"--remove-background", "photo.png", "cutout.png"});
    ASSERT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by signal";
    EXPECT_EQ(process.exitCode(), 1);
    // The output was given as a relative name, but the message has to show its full path.
    EXPECT_EQ(process.readAllStandardError(),
              "Background removal failed: " + root.filePath("cutout.png").toUtf8() +
                  ": File too large\n");
    // Neither a partial cutout nor a temporary file may remain. The home folder isn't listed
    // because the filter takes files only.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Hidden | QDir::Files), QStringList{"photo.png"});
}

// A 468-byte HEIF whose primary image states 40 × 30 but is a grid with a canvas of 30,000 ×
// 30,000: refused as too large before anything of that canvas is allocated (decoding it took
// gigabytes and half a minute).
TEST_F(DozelExecutableTest, RefusesAHeifGridBombWithoutBuildingIt) {
    // The stated 40 × 30 is 1,200 pixels and would pass the limit of 40 megapixels; the canvas of
    // 900 megapixels is what must be refused.
    const QString bomb = QStringLiteral(DOZEL_TEST_FIXTURES "/heif-grid-bomb.heic");
    const Outcome outcome = run({"--remove-background", bomb, "cutout.png"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "Background removal failed: Image too large. Stay under 20 MB and 40 "
                           "megapixels.\n");
    // A second run, because run() can't report memory and runMeasured() drops the message checked
    // above.
    const auto [status, peakKilobytes] = runMeasured({"--remove-background", bomb, "cutout.png"});
    EXPECT_EQ(status, 1);
    // The bound is 409,600 kilobytes. The full canvas at 4 bytes a pixel would take 3.6 GB, so
    // building it would exceed the bound many times over, while ordinary variation in memory use
    // stays well below.
    EXPECT_LT(peakKilobytes, 400 * 1024); // about 50 MB with the sanitizers
}

// A copy of the program without its modules beside it (nor an installed lib/dozel): what needs
// a module fails with the module's own error, named, and everything else works.
TEST_F(DozelExecutableTest, AMissingModuleFailsOnlyWhatNeedsItAndSaysWhichAndWhere) {
    const QString bin = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // From here on run() starts this copy, as long as no programPath is given.
    executable = bin + QStringLiteral("/dozel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOZEL_EXECUTABLE), executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(SyntheticPhoto::animalOnGrass(240, 180).save(root.filePath("photo.png"), "PNG"));
    // The folders in the order the message lists them: the program's own, then lib/dozel beside
    // bin. Neither contains a module here.
    const QString searched =
        bin + QStringLiteral(", ") + root.filePath(QStringLiteral("lib/dozel"));
    // %1 stands twice in the text and both places get the module's name. Passing both values in
    // one arg() call keeps a percent sign in the folder's path from being taken for a placeholder.
    const auto missing = [&](const char* module) {
        return QStringLiteral("Background removal failed: Couldn't load Dozel's component %1: "
                              "%1.so is in none of %2\n")
            .arg(QString::fromLatin1(module), searched)
            .toUtf8();
    };

    // The photo can be read without a module and fails at the cutout. The HEIF file already fails
    // at reading, so its message names dozel-heif and not dozel-cutout.
    const struct {
        QString input;
        const char* module;
    } cases[] = {
        {QStringLiteral("photo.png"), "dozel-cutout"},
        {QStringLiteral(DOZEL_TEST_FIXTURES "/heif-grid-bomb.heic"), "dozel-heif"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run({"--remove-background", c.input, "cutout.png"});
        EXPECT_EQ(outcome.status, 1) << c.module;
        EXPECT_EQ(outcome.out, QByteArray()) << c.module;
        EXPECT_EQ(outcome.err, missing(c.module)) << c.module;
    }
    EXPECT_FALSE(QFile::exists(root.filePath("cutout.png")));

    // The pack check needs neither module, so the same copy must still succeed with it.
    writePack("pack");
    const Outcome checked = run({"--check-animation-pack", "pack"});
    EXPECT_EQ(checked.status, 0) << checked.err.constData();
}

TEST_F(DozelExecutableTest, ThePathTheProgramIsCalledByIsAnArgumentToo) {
    writePack(QStringLiteral("pack"));
    // The program is started with "--check-animation-pack" as argv[0] and "pack" as argv[1]. The
    // summary can appear only if the search for options begins with argv[0]; a search from argv[1]
    // would find just the word "pack".
    const Outcome outcome = run({"pack"}, QStringLiteral("en"), "--check-animation-pack");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, packSummary);
    EXPECT_EQ(outcome.err, QByteArray());
}

} // namespace
