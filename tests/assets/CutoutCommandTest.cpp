/*
 * Checks the command-line cutout in three stages: reading the two paths from the arguments,
 * publishing bytes under a new name, and running the whole mode. Each test works on real files in
 * its own temporary folder, because the rules concern links, existing names and missing folders.
 * The fixture's helpers write inputs, read results back and look for temporary files left behind.
 * What the full run should give depends on whether the build has the cutout engine.
 */
#include "assets/photo/CutoutCommand.h"

#include "assets/SyntheticPhoto.h"
#include "assets/io/ImageCodec.h"
#include "assets/photo/AnimalPhoto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class CutoutCommandTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

    // The file closes on return, so its bytes are on disk before the caller uses the path.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A missing file reads as empty, just like an empty one, so compare with non-empty bytes to
    // prove that a file exists.
    QByteArray contentOf(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names start with a dot, so without the Hidden filter the list would be empty even when
    // files remain.
    QStringList leftovers() const {
        return QDir(folder.path())
            .entryList({QStringLiteral(".dozel-cutout-*")},
                       QDir::Files | QDir::Hidden | QDir::System);
    }

    // The first element stands for the program's name, as in a real argument list.
    static QStringList command(const QStringList& rest) {
        return QStringList{QStringLiteral("dozel")} + rest;
    }
};

// 0 stands for any success, including one that found no option and holds no paths.
int errorCode(const std::expected<std::optional<CutoutCommand::Paths>, DozelError>& result) {
    return result ? 0 : result.error().code;
}

} // namespace

TEST_F(CutoutCommandTest, TakesTheTwoPathsAfterTheFirstOption) {
    const QString input = write("in.png", "x");
    const QString output = path("out.png");

    const auto absent = CutoutCommand::paths(command({"--demo"}));
    // Without the option the call succeeds with an empty optional, so there are two levels to
    // check: no error, and no paths.
    ASSERT_TRUE(absent.has_value());
    EXPECT_FALSE(absent->has_value());

    // The option appears twice; the paths after the first must win, not "a" and "b".
    const auto found = CutoutCommand::paths(
        command({"--remove-background", input, output, "--remove-background", "a", "b"}));
    ASSERT_TRUE(found.has_value() && found->has_value());
    EXPECT_EQ(**found, (CutoutCommand::Paths{input, output}));

    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const auto relative =
        CutoutCommand::paths(command({"--remove-background", "in.png", "new.png"}));
    ASSERT_TRUE(relative.has_value() && relative->has_value());
    // Compared with currentPath() rather than folder.path(), since the system may spell the
    // current folder differently when a link leads to it.
    EXPECT_EQ((*relative)->input, QDir::currentPath() + "/in.png");
    EXPECT_EQ((*relative)->output, QDir::currentPath() + "/new.png");
}

TEST_F(CutoutCommandTest, RefusesMissingPathsAndAnOutputThatIsTheInput) {
    const QString input = write("in.png", "x");
    ASSERT_EQ(::symlink(QFile::encodeName(input).constData(),
                        QFile::encodeName(path("link.png")).constData()),
              0);
    // A hard link has its own name and no target to resolve, so comparing paths can't show that it
    // is the input.
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                     QFile::encodeName(path("hard.png")).constData()),
              0);
    // The folder must exist for "sub/../in.png" to lead back to the input.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));

    struct Case {
        QStringList arguments;
        int code;
    };
    // Code 3 means a path is missing, also when another option stands in its place: input followed
    // by "--demo" gives 3. Code 2 means both paths reach the same file, whichever of them is the
    // link. The last case gives 0, showing that a new name beside the input is accepted.
    const QList<Case> cases = {
        {{"--remove-background"}, 3},
        {{"--remove-background", input}, 3},
        {{"--remove-background", input, "--demo"}, 3},
        {{"--remove-background", "--demo", input}, 3},
        {{"--remove-background", input, input}, 2},
        {{"--remove-background", input, path("link.png")}, 2},
        {{"--remove-background", path("link.png"), input}, 2},
        {{"--remove-background", input, path("hard.png")}, 2},
        {{"--remove-background", input, path("sub/../in.png")}, 2},
        {{"--remove-background", input, path("new.png")}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorCode(CutoutCommand::paths(command(c.arguments))), c.code)
            << c.arguments.join(' ').toStdString();
    }
    const auto usage = CutoutCommand::paths(command({"--remove-background", input}));
    ASSERT_FALSE(usage.has_value());
    EXPECT_EQ(usage.error().domain, "Dozel.Cutout");
}

TEST_F(CutoutCommandTest, PublishesANewFileAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(CutoutCommand::publish("new bytes", path("out.png")).has_value());
    EXPECT_EQ(contentOf("out.png"), "new bytes");
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CutoutCommandTest, NeverOverwritesAFileOrWritesThroughALink) {
    write("existing.png", "precious");
    const auto existing = CutoutCommand::publish("new bytes", path("existing.png"));
    ASSERT_FALSE(existing.has_value());
    // The error is a variant: a taken name arrives as a DozelError, while the missing folder below
    // arrives as a FileError.
    const auto* error = std::get_if<DozelError>(&existing.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, "POSIX");
    EXPECT_EQ(error->code, EEXIST);
    EXPECT_EQ(contentOf("existing.png"), "precious");

    // A link at the output name, to a file or to nowhere, is refused as it stands.
    ASSERT_EQ(::symlink("existing.png", QFile::encodeName(path("to-file.png")).constData()), 0);
    // Opening this link for writing in the ordinary way would create its target, so nowhere.png
    // must still be absent afterwards.
    ASSERT_EQ(::symlink("nowhere.png", QFile::encodeName(path("dangling.png")).constData()), 0);
    EXPECT_FALSE(CutoutCommand::publish("new bytes", path("to-file.png")).has_value());
    EXPECT_FALSE(CutoutCommand::publish("new bytes", path("dangling.png")).has_value());
    EXPECT_EQ(contentOf("existing.png"), "precious");
    EXPECT_FALSE(QFile::exists(path("nowhere.png")));

    const auto noFolder = CutoutCommand::publish("new bytes", path("missing/out.png"));
    ASSERT_FALSE(noFolder.has_value());
    // The failure names the path given, not the temporary file beside it.
    EXPECT_EQ(noFolder.error(),
              CutoutCommand::PublishFailure(FileError{ENOENT, path("missing/out.png")}));

    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CutoutCommandTest, RunsTheWholeModeAndReportsFailuresInWords) {
    const auto png = ImageCodec::encodePng(SyntheticPhoto::animalOnGrass(120, 90));
    ASSERT_TRUE(png.has_value());
    const QString input = write("cat.png", *png);

    // Runs in both builds, as each branch below checks the same result.
    const auto done = CutoutCommand::run(command({"--remove-background", input, path("cut.png")}));
#ifdef DOZEL_HAVE_CUTOUT_ENGINE
    ASSERT_TRUE(done.has_value()) << done.error().standardErrorText().toStdString();
    EXPECT_EQ(*done, "Saved local cutout PNG. Original file unchanged.");
    const auto cutout = AnimalPhoto::decode(contentOf("cut.png"));
    ASSERT_TRUE(cutout.has_value());
    EXPECT_TRUE(cutout->hasTransparency);
    EXPECT_EQ(contentOf("cat.png"), *png);

    // The first run's cutout now holds the output name, so the same command must fail.
    const auto again = CutoutCommand::run(command({"--remove-background", input, path("cut.png")}));
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().standardErrorText(),
              "Background removal failed: The output already exists or couldn't be created; no "
              "file was overwritten.\n");
#else
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().description,
              "This build of Dozel has no auto cutout. Transparent PNGs still work.");
    EXPECT_FALSE(QFile::exists(path("cut.png")));
#endif
    EXPECT_TRUE(leftovers().isEmpty());

    // A detail that is given but empty still gets its line, whereas the refusal to overwrite above
    // prints none.
    const CutoutCommand::Failure engine{"It broke.", QString()};
    EXPECT_EQ(engine.standardErrorText(),
              "Background removal failed: It broke.\nEngine detail: \n");
}
