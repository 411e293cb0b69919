/*
 * Runs the built dozel program as a separate process and checks its exit status and the exact
 * bytes of both output streams. Each case in the table goes through run(), which sets up the
 * environment, waits for the end and returns an Outcome. The cases cover argument lists that end
 * with a message on standard error and status 1.
 */
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 when run() gives up, which can't be mistaken for the status of 1 the cases expect.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Each run gets a home, configuration and data folder of its own, so nothing stored by one run
// or by the user can change the language or anything else of another.
class DozelExecutableTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    Outcome run(const QStringList& arguments, const QString& language = QStringLiteral("en")) {
        // Starts from the caller's environment, so whatever else the program needs to start is
        // kept; only the entries below are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("DOZEL_CATALOG_DIR"), home + QStringLiteral("/cats"));
        environment.insert(QStringLiteral("DOZEL_LANGUAGE"), language);

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(root.path());
        process.start(QStringLiteral(DOZEL_EXECUTABLE), arguments);
        // waitForFinished is also false when the program never started, and a crash shows only in
        // exitStatus. ADD_FAILURE is used because a fatal assertion can't return from a function
        // with a result.
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "dozel did not finish: " << arguments.join(' ').toStdString();
            process.kill();
            // Waits for the killed process to end before QProcess is destroyed.
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    QTemporaryDir root;
};

const QByteArray languageUsage = "Usage: Dozel --language <tag>, for example en, zh-Hans, de\n";
// Expected in Chinese even where the language is en, unlike the usage line, which follows the
// language.
const QByteArray notYet = "这个版本的 Dozel 还没有这个模式。\n";

TEST_F(DozelExecutableTest, AnswersEachArgumentListWithItsLinesAndStatus) {
    // A bad tag is reported in the language known by then, hence the Chinese usage for zh-Hans.
    // EN-us is accepted despite its case and region, and the xx after it then goes unreported.
    const struct {
        const char* name;
        QStringList arguments;
        QString language;
        QByteArray err;
    } cases[] = {
        {"language standing last", {"--language"}, "en", languageUsage},
        {"unknown language tag", {"--language", "xx"}, "en", languageUsage},
        {"an option in place of the tag", {"--language", "--demo"}, "en", languageUsage},
        {"usage shown in the language detected so far",
         {"--language", "xx"},
         "zh-Hans",
         "用法：Dozel --language 语言代号（如 en、zh-Hans、de）\n"},
        {"a later language is never examined",
         {"--language", "EN-us", "--language", "xx"},
         "en",
         notYet},
        {"no arguments", {}, "en", notYet},
        {"a desktop option without its folder is passed over", {"--acceptance"}, "en", notYet},
        {"a pack rendering needs two folders", {"--render-animation-pack", "pack"}, "en", notYet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.arguments, c.language);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, QByteArray());
        EXPECT_EQ(outcome.err, c.err);
    }
}

} // namespace
