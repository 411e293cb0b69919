#include "platform/session/UserInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using Claim = SingleInstance::Claim;

// The lock is taken per open file, so two locks in one process stand for two launches.
TEST(UserInstanceLockTest, OnlyOneHoldsItUntilItIsGone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Dozel/instance.lock"));
    std::optional<UserInstanceLock> first(std::in_place, path);
    EXPECT_EQ(first->claim({}), Claim::first) << "the folder is made for it";
    EXPECT_EQ(first->claim({}), Claim::first) << "asking again keeps it";
    UserInstanceLock second(path);
    EXPECT_EQ(second.claim({}), Claim::held);
    first.reset();
    EXPECT_EQ(second.claim({}), Claim::first);
}

TEST(UserInstanceLockTest, RunsAloneWhereNoLockCanBeMade) {
    QTemporaryDir folder;
    // A link in the lock's place is never followed.
    const QString link = folder.filePath(QStringLiteral("link.lock"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), link));
    EXPECT_EQ(UserInstanceLock(link).claim({}), Claim::alone);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("elsewhere"))));
    // A folder that can't be written (root writes anywhere: nothing to see there).
    const QString locked = folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        EXPECT_EQ(UserInstanceLock(locked + QStringLiteral("/instance.lock")).claim({}),
                  Claim::alone);
    }
}

// Where the lock lives: the session's runtime folder when it is one of this user's, else the
// configuration folder.
TEST(UserInstanceLockTest, LivesInTheRuntimeFolderElseTheConfigFolder) {
    QTemporaryDir folder;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    const QString config = folder.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString inConfig = config + QStringLiteral("/Dozel/instance.lock");
    const struct {
        QByteArray runtime;
        QString expected;
    } cases[] = {
        {QFile::encodeName(runtime), runtime + QStringLiteral("/io.dozel.Dozel.lock")},
        {QByteArray(), inConfig},
        {QByteArray("relative/runtime"), inConfig},
        {QFile::encodeName(folder.filePath(QStringLiteral("missing"))), inConfig},
    };
    for (const auto& [runtimeFolder, expected] : cases) {
        SCOPED_TRACE(runtimeFolder.constData());
        qputenv("XDG_RUNTIME_DIR", runtimeFolder);
        EXPECT_EQ(UserInstanceLock::standardPath(), expected);
    }
    for (const auto& [name, saved] :
         {std::pair{"XDG_RUNTIME_DIR", savedRuntime}, std::pair{"XDG_CONFIG_HOME", savedConfig}}) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
}

} // namespace
