/*
 * Checks how the store turns archive bytes into an installed cat: prepare verifies and unpacks
 * them into a staging folder, commit brings that folder under the root, and remove deletes it
 * again. Tests run both steps through the fixture's install, or call them one by one to inspect or
 * disturb what lies between. Since TMPDIR points into the sandbox, leftovers and rootEntries
 * reveal what a step left in either place.
 */
#include "CatalogTestPack.h"
#include "CatalogTestPrinters.h"
#include "CatalogTestZip.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/CatChecksum.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The digest is taken from the given bytes, so an entry fits its archive unless a test alters it.
// The URL is only a filler: prepare is handed the bytes directly.
CatCatalogEntry entryFor(const QString& id, const QByteArray& zip, qint64 version = 1) {
    CatCatalogEntry entry;
    entry.id = id;
    entry.version = version;
    entry.zipURL = "https://example.test/" + id + ".zip";
    entry.sha256 = CatChecksum::hex(zip);
    return entry;
}

// Success becomes nullopt, because error() may not be read from a result that holds a value.
// Compared with an expected failure, nullopt then simply fails the expectation.
std::optional<CatCatalogFailure> failureOf(const std::expected<QString, CatCatalogFailure>& r) {
    return r ? std::nullopt : std::optional(r.error());
}

CatCatalogFailure invalidEntry(const char* reason) {
    return CatCatalogError::invalidEntry(reason);
}

// Each test gets a temporary folder of its own as TMPDIR, so leftovers can be seen.
class CatalogInstaller : public testing::Test {
protected:
    // The folder must exist before TMPDIR names it. The variable belongs to the whole process, so
    // the old value is saved first and put back in TearDown for the tests that follow.
    void SetUp() override {
        previousTemporary = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(temporary()));
        qputenv("TMPDIR", QFile::encodeName(temporary()));
    }
    void TearDown() override { qputenv("TMPDIR", previousTemporary); }

    QString temporary() const { return sandbox.filePath("tmp"); }
    QString root() const { return sandbox.filePath("Cats"); }

    QStringList leftovers() const {
        return QDir(temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Hidden entries are included because the names of backup and incoming copies begin with a
    // dot; a forgotten one would otherwise go unseen.
    QStringList rootEntries() const {
        return QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Runs the two steps as one. A failure in prepare is passed on unchanged and commit is not
    // reached, so callers see the error of the first step that failed.
    std::expected<void, CatCatalogFailure> install(const QByteArray& zip,
                                                   const CatCatalogEntry& entry) {
        auto staged = store.prepare(zip, entry, "0.1.0");
        if (!staged)
            return std::unexpected(staged.error());
        return store.commit(*staged, entry.id);
    }

    QTemporaryDir sandbox;
    QByteArray previousTemporary;
    CatCatalogStore store{root()};
};

TEST_F(CatalogInstaller, InstallsFlatAndSingleFolderArchives) {
    const CatalogTestPack tabby = CatalogTestPack::make("tabby");
    const QString source = sandbox.filePath("source");
    tabby.writeTo(source + "/tabby");
    // What a user gets from "bsdtar -a -cf tabby.zip …" (the tar of other desktop platforms).
    const auto bsdtar = [&](const QString& folder, const QString& what) {
        const QString output = sandbox.filePath("bsdtar.zip");
        // Both calls write to the same path. Without the removal, a failed second run could hand
        // back the archive of the first.
        QFile::remove(output);
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start("bsdtar", {"-a", "-cf", output, what});
        EXPECT_TRUE(process.waitForFinished(60'000) && process.exitCode() == 0)
            << "bsdtar (installed by scripts/bootstrap): "
            << process.readAllStandardError().toStdString();
        QFile archive(output);
        // An archive that cannot be opened gives empty bytes, which then fail the install of that
        // case below.
        return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
    };
    struct Case {
        const char* what;
        QByteArray zip;
    };
    // All five archives hold the same three pack files and differ only in layout, so one expected
    // listing serves for every case.
    const Case cases[] = {
        {"flat", tabby.zip()},
        {"one folder", tabby.zip("tabby-1/")},
        {"bsdtar of the folder", bsdtar(source, "tabby")},
        {"bsdtar of its contents", bsdtar(source + "/tabby", ".")},
        {"one folder and resource forks",
         CatalogTestZip()
             .folder("tabby/")
             .file("tabby/animation.json", tabby.files()["animation.json"])
             .file("tabby/s1.png", CatalogTestPack::frame())
             .file("tabby/s2.png", CatalogTestPack::frame())
             .file("__MACOSX/tabby/._s1.png", "fork")
             .file("tabby/._s2.png", "fork")
             .bytes()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(install(c.zip, entryFor("tabby", c.zip)).has_value()) << c.what;
        // The exact listing also proves that "__MACOSX" and the "._" files were dropped.
        // QDir::Hidden is needed for that, as "._s2.png" starts with a dot.
        EXPECT_EQ(QDir(root() + "/tabby").entryList(QDir::Files | QDir::Hidden),
                  QStringList({"animation.json", "s1.png", "s2.png"}))
            << c.what;
        EXPECT_TRUE(leftovers().isEmpty()) << c.what;
        // Removing the cat makes the next case a first install again instead of a replacement.
        ASSERT_TRUE(store.remove("tabby").has_value());
    }
}

TEST_F(CatalogInstaller, RefusesArchivesThatAreNotTheAnnouncedPack) {
    const CatalogTestPack tabby = CatalogTestPack::make("tabby");
    // Edits a copy, so `tabby` stays valid for the other cases.
    const auto withManifest = [&](const std::function<void(QJsonObject&)>& edit) {
        CatalogTestPack pack = tabby;
        edit(pack.manifest);
        return pack.zip();
    };
    const auto twoFolders =
        CatalogTestZip().file("a/animation.json", "{}").file("b/animation.json", "{}").bytes();
    const QByteArray flat = tabby.zip();
    const QByteArray subfolder = CatalogTestZip()
                                     .file("animation.json", tabby.files()["animation.json"])
                                     .file("s1.png", CatalogTestPack::frame())
                                     .file("s2.png", CatalogTestPack::frame())
                                     .folder("extra/")
                                     .bytes();
    struct Case {
        const char* what;
        QByteArray zip;
        CatCatalogEntry entry;
        CatCatalogFailure failure;
    };
    // The archives are kept in variables because the entry's digest must be computed from the very
    // bytes that are passed to prepare.
    const QByteArray notZip(100, 'z');
    const QByteArray noContentVersion =
        withManifest([](QJsonObject& m) { m.remove("contentVersion"); });
    const QByteArray newerApp = withManifest([](QJsonObject& m) { m["minAppVersion"] = "9.0"; });
    CatCatalogEntry wrongDigest = entryFor("tabby", flat);
    wrongDigest.sha256 = CatChecksum::hex("something else");
    // Except in the first case, the digest matches the archive, so the refusal has to come from a
    // later check. "Tabby" differs from the manifest's id as well, yet invalidID is expected: the
    // form of the id is judged before the manifest is compared.
    const Case cases[] = {
        {"wrong checksum", flat, wrongDigest, CatCatalogError::checksumMismatch()},
        {"not a ZIP", notZip, entryFor("tabby", notZip),
         invalidEntry("ZIP central directory not found")},
        {"two folders", twoFolders, entryFor("tabby", twoFolders),
         invalidEntry("no animation.json at the ZIP root")},
        {"a folder in the pack", subfolder, entryFor("tabby", subfolder),
         invalidEntry("only plain files are allowed")},
        {"another id", flat, entryFor("spotty", flat),
         invalidEntry("manifest id does not match the catalog")},
        {"another version", flat, entryFor("tabby", flat, 2),
         invalidEntry("manifest content version does not match the catalog")},
        {"no content version", noContentVersion, entryFor("tabby", noContentVersion),
         invalidEntry("manifest content version does not match the catalog")},
        {"newer application", newerApp, entryFor("tabby", newerApp),
         CatCatalogError::unsupportedApp("9.0")},
        {"malformed id", flat, entryFor("Tabby", flat), CatCatalogError::invalidID("Tabby")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf(store.prepare(c.zip, c.entry, "0.1.0")), c.failure) << c.what;
        // A refused archive must take its staging folder with it.
        EXPECT_TRUE(leftovers().isEmpty()) << c.what;
    }

    // The frame rate is refused while the manifest is read. Only the kind of error is checked
    // here, so the wording of the reason may change.
    const QByteArray broken = withManifest([](QJsonObject& m) { m["fps"] = 100; });
    const auto refused = failureOf(store.prepare(broken, entryFor("tabby", broken), "0.1.0"));
    ASSERT_TRUE(refused.has_value());
    // Asserted first, because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<CatCatalogError>(*refused));
    EXPECT_EQ(std::get<CatCatalogError>(*refused).kind(), CatCatalogError::Case::invalidEntry);
    // Refused archives do not even create the root, since prepare works in the temporary folder
    // alone.
    EXPECT_FALSE(QDir(root()).exists());
}

TEST_F(CatalogInstaller, KeepsHostileEntriesInsideTheWorkFolder) {
    const CatalogTestPack tabby = CatalogTestPack::make("tabby");
    // Followed from a staging folder in "tmp", "../evil" would land at "tmp/evil" and "../../evil"
    // at "evil" in the sandbox. Those are the two places checked at the end.
    for (const QByteArray& hostile : {QByteArray("../evil"), QByteArray("../../evil")}) {
        const QByteArray zip = CatalogTestZip().file(hostile, "x").bytes();
        EXPECT_FALSE(store.prepare(zip, entryFor("tabby", zip), "0.1.0").has_value());
    }
    // If the link were kept, reading the manifest would open a file outside the staging folder.
    const QByteArray linked = CatalogTestZip().link("animation.json", "/etc/passwd").bytes();
    EXPECT_FALSE(store.prepare(linked, entryFor("tabby", linked), "0.1.0").has_value());
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(sandbox.filePath("evil")));
    EXPECT_FALSE(QFile::exists(sandbox.filePath("tmp/evil")));
}

TEST_F(CatalogInstaller, StagesInAPrivateWorkFolder) {
    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    const auto staged = store.prepare(zip, entryFor("tabby", zip), "0.1.0");
    ASSERT_TRUE(staged.has_value());
    EXPECT_TRUE(staged->startsWith(temporary() + "/dozel-cat-staging-"));
    // The staging folder must be the only thing that prepare leaves in the temporary folder.
    EXPECT_EQ(leftovers(), QStringList({QFileInfo(*staged).fileName()}));
    // The files are fresh: no permission came from the archive.
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(*staged + "/s1.png").constData(), &info), 0);
    // The mask covers execute for the owner, and write and execute for group and others. Mode 0644
    // gives 0 and passes; 0755 would give 0111 and fail.
    EXPECT_EQ(info.st_mode & 0133, 0u);
}

TEST_F(CatalogInstaller, ReplacesAnInstalledVersionAndEmptiesTheCaches) {
    const QByteArray first = CatalogTestPack::make("tabby", 1).zip();
    ASSERT_TRUE(install(first, entryFor("tabby", first, 1)).has_value());
    // Reading the pack and the thumbnail fills the caches with version 1. If the second commit did
    // not empty them, pack would still answer 1 below.
    ASSERT_EQ(store.pack("tabby").value().manifest().contentVersion, 1);
    ASSERT_TRUE(store.thumbnail("tabby").has_value());

    const QByteArray second = CatalogTestPack::make("tabby", 2).zip();
    ASSERT_TRUE(install(second, entryFor("tabby", second, 2)).has_value());
    EXPECT_EQ(rootEntries(), QStringList({"tabby"})); // no backup, no incoming copy
    EXPECT_EQ(store.pack("tabby").value().manifest().contentVersion, 2);
    EXPECT_EQ(store.installedCats("0.1.0", "en").front().contentVersion, 2);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CatalogInstaller, CommitsAcrossFileSystems) {
    // A temporary folder in memory is the usual case of a different file system.
    struct stat memory, disk;
    // A rename cannot cross file systems, so commit has to bring the files over in another way
    // here. Equal device numbers mean a single file system, where the test would prove nothing.
    if (::stat("/dev/shm", &memory) != 0 ||
        ::stat(QFile::encodeName(sandbox.path()).constData(), &disk) != 0 ||
        memory.st_dev == disk.st_dev)
        GTEST_SKIP() << "no second file system for the temporary folder";
    QTemporaryDir inMemory("/dev/shm/dozel-catalog-test-XXXXXX");
    ASSERT_TRUE(inMemory.isValid());
    // Replaces the folder chosen in SetUp. TearDown still restores the original value, as
    // previousTemporary is left alone.
    qputenv("TMPDIR", QFile::encodeName(inMemory.path()));

    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    ASSERT_TRUE(install(zip, entryFor("tabby", zip)).has_value());
    EXPECT_EQ(rootEntries(), QStringList({"tabby"}));
    EXPECT_TRUE(store.pack("tabby").has_value());
    // leftovers looks in the sandbox and would miss this folder, so it is checked directly: the
    // staged files must be gone after the move.
    EXPECT_TRUE(QDir(inMemory.path()).isEmpty());
}

TEST_F(CatalogInstaller, ACommitWhoseStagedFolderVanishedNamesIt) {
    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    const auto staged = store.prepare(zip, entryFor("tabby", zip), "0.1.0");
    ASSERT_TRUE(staged.has_value());
    // Stands for a temporary folder that is cleared between the two steps.
    ASSERT_TRUE(QDir(*staged).removeRecursively());
    const auto committed = store.commit(*staged, "tabby");
    ASSERT_FALSE(committed.has_value());
    // The error has to carry the staged path, not a path under the root, so that the message
    // points to the folder that is missing.
    EXPECT_EQ(committed.error(), CatCatalogFailure{(FileError{ENOENT, *staged})});
    EXPECT_TRUE(rootEntries().isEmpty());
}

TEST_F(CatalogInstaller, RemovesOnlyWellNamedInstalledCats) {
    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    ASSERT_TRUE(install(zip, entryFor("tabby", zip)).has_value());
    ASSERT_TRUE(store.pack("tabby").has_value());

    // Joined to the root, "../Cats" is the root itself, so accepting it would delete every
    // installed cat. It is refused for its form.
    EXPECT_EQ(store.remove("../Cats"),
              std::unexpected(CatCatalogFailure{CatCatalogError::invalidID("../Cats")}));
    const auto missing = store.remove("spotty");
    ASSERT_FALSE(missing.has_value());
    // A well-formed id that is not installed gives a file error instead of invalidID.
    EXPECT_TRUE(std::holds_alternative<FileError>(missing.error()));
    EXPECT_TRUE(store.pack("tabby").has_value());

    ASSERT_TRUE(store.remove("tabby").has_value());
    // The pack was cached by the earlier call, so this also shows that remove clears the cached
    // copy.
    EXPECT_FALSE(store.pack("tabby").has_value());
    EXPECT_TRUE(rootEntries().isEmpty());
}

} // namespace
