// An installed program finds its fonts and plate in <prefix>/share/dozel beside its own
// <prefix>/bin, before the source tree. The suite copies itself into such a tree and runs there
// as the probe, which reports what it found.

#include "InstallProbe.h"
#include "style/paper/PasteupAssets.h"
#include "style/type/DozelType.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// QFile::copy makes no folders, so the target is created first; mkpath also succeeds when it
// exists already, as it does from the second font on.
bool copyInto(const QString& from, const QString& folder) {
    return QDir().mkpath(folder) &&
           QFile::copy(from, QDir(folder).filePath(QFileInfo(from).fileName()));
}

} // namespace

TEST(InstalledLayout, FontsAndPlateBesideTheExecutableComeFirst) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString fonts = prefix.filePath("share/dozel/Fonts");
    const QString plates = prefix.filePath("share/dozel/Plates");
    const QDir sourceFonts(DOZEL_SOURCE_DIR "/resources/fonts");
    for (const QString& name : sourceFonts.entryList({"*.ttf"}, QDir::Files))
        ASSERT_TRUE(copyInto(sourceFonts.filePath(name), fonts));
    ASSERT_TRUE(copyInto(DOZEL_SOURCE_DIR "/resources/plates/painted-ground.png", plates));
    const QString program = prefix.filePath("bin/dozel-style-probe");
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
    // On Linux this link names the running program. It has to be a real copy: a program started
    // through a symbolic link would still see the original file as its own executable, and so look
    // beside the wrong folder.
    ASSERT_TRUE(QFile::copy(QFile::symLinkTarget("/proc/self/exe"), program));

    QProcess probe;
    // An environment set on a QProcess replaces the inherited one, so it begins as a full copy and
    // gains the one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(installProbeVariable, "1");
    probe.setProcessEnvironment(environment);
    probe.start(program, {});
    // The limit is in milliseconds, two minutes; a program that cannot be started fails here too.
    ASSERT_TRUE(probe.waitForFinished(120000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
    // The newline ends the match, so a longer path that merely begins with this folder does not
    // pass.
    EXPECT_TRUE(output.contains("fonts=" + fonts + "\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("plates=" + plates + "\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("registered=" + QDir(fonts).filePath("MPLUS1p-Bold.ttf")))
        << output.toStdString();
    EXPECT_TRUE(output.contains("ground=1024\n")) << output.toStdString();
}

// Prints one key=value line for each finding, which the test above searches for in the output. The
// result becomes the exit code: 0 only if the flush worked, so lost output counts as a failure.
int runInstallProbe() {
    std::printf("fonts=%s\n", qPrintable(DozelType::fontDirectory()));
    std::printf("plates=%s\n", qPrintable(PasteupAssets::plateDirectory()));
    for (const QString& file : DozelType::fontRegistration().registeredFiles())
        std::printf("registered=%s\n", qPrintable(file));
    const auto& ground = PasteupAssets::paintedGround();
    // A plate that could not be loaded is reported as width 0, where the test expects 1024.
    std::printf("ground=%d\n", ground ? ground->width() : 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
