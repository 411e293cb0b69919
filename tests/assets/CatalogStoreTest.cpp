/*
 * Checks what the store makes of cat folders that the tests write straight to disk, without the
 * installer: which are listed, how they are named, what is cached, which paths are refused and how
 * interrupted commits are repaired. The fixture's install writes a valid pack under the root, and
 * a test then damages a file, a manifest or a link before it asks the store. The last test needs
 * no fixture and works on the process environment.
 */
#include "CatalogTestPack.h"
#include "assets/catalog/CatCatalogStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class CatalogStore : public testing::Test {
protected:
    QString root() const { return sandbox.filePath("Cats"); }
    QString catFolder(const QString& name) const { return root() + "/" + name; }

    // The folder's name is given apart from the pack, so that a test can make the two disagree.
    void install(const QString& folder, const CatalogTestPack& pack) {
        pack.writeTo(catFolder(folder));
    }
    void install(const QString& id) { install(id, CatalogTestPack::make(id)); }

    // Overwrites the manifest of a cat that is already installed; the folder must exist or the
    // open fails.
    void writeManifest(const QString& folder, const QByteArray& bytes) {
        QFile file(catFolder(folder) + "/animation.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Keeps the order of the store, so comparing the result checks the sorting as well as the
    // selection.
    QStringList listedIDs(const QString& appVersion = "0.1.0") const {
        QStringList ids;
        for (const InstalledCat& cat : store.installedCats(appVersion, "en"))
            ids << cat.id;
        return ids;
    }

    QTemporaryDir sandbox;
    CatCatalogStore store{root()};
};

TEST_F(CatalogStore, ListsNothingWithoutARoot) {
    EXPECT_TRUE(listedIDs().isEmpty());
    ASSERT_TRUE(QDir().mkpath(root()));
    // The root now exists but holds only a plain file, which must be passed over.
    QFile(root() + "/stray").open(QIODevice::WriteOnly);
    EXPECT_TRUE(listedIDs().isEmpty());
}

TEST_F(CatalogStore, ListsOnlyShowableCatsSortedByID) {
    // Created out of order: "-" sorts before digits and letters.
    for (const char* id : {"b-cat", "a-cat", "a1"})
        install(id);
    const auto withManifest = [](const QString& id, const std::function<void(QJsonObject&)>& edit) {
        CatalogTestPack pack = CatalogTestPack::make(id);
        edit(pack.manifest);
        return pack;
    };
    install("ginger-pajama-full");
    // In this folder and the next two, the name and the manifest's id agree, so only the form of
    // the id can keep them off the list: a capital letter, a leading hyphen, 65 characters.
    install("Upper", CatalogTestPack::make("Upper"));
    install("-edge", CatalogTestPack::make("-edge"));
    const QString tooLong(65, u'a');
    install(tooLong);
    install(".a-cat.backup-1234", CatalogTestPack::make("a-cat"));
    install("other-id", CatalogTestPack::make("someone-else"));
    install("no-id", withManifest("no-id", [](QJsonObject& m) { m.remove("id"); }));
    install("no-version",
            withManifest("no-version", [](QJsonObject& m) { m.remove("contentVersion"); }));
    // Left out for 0.1.0 but listed for 9.0 at the end: a version equal to the minimum is enough.
    install("too-new", withManifest("too-new", [](QJsonObject& m) { m["minAppVersion"] = "9.0"; }));
    install("any-app", withManifest("any-app", [](QJsonObject& m) { m["minAppVersion"] = ""; }));
    install("no-sleep", withManifest("no-sleep", [](QJsonObject& m) {
                m["clips"] = QJsonObject{{"pet", QJsonArray{"s1.png"}}};
            }));
    install("empty-sleep", withManifest("empty-sleep", [](QJsonObject& m) {
                m["clips"] = QJsonObject{{"sleep", QJsonArray{}}};
            }));
    // A missing first sleep frame hides the cat, while a missing second one does not:
    // "second-missing" is in the expected list.
    install("first-missing");
    QFile::remove(catFolder("first-missing") + "/s1.png");
    install("second-missing");
    QFile::remove(catFolder("second-missing") + "/s2.png");
    install("not-json");
    writeManifest("not-json", "{");
    // The real folder is listed; the link to it is not, although it leads to a valid pack.
    install("linked-target");
    QFile::link(catFolder("linked-target"), catFolder("linked"));
    QFile(catFolder("plain-file")).open(QIODevice::WriteOnly);

    // The manifest's size limit is inclusive.
    const auto padded = [&](const QString& id, qsizetype size) {
        // Trailing spaces leave the JSON valid, so the two manifests differ from a good one only
        // in size: 65,536 bytes are accepted and 65,537 are not.
        install(id);
        QByteArray json = QJsonDocument(CatalogTestPack::make(id).manifest).toJson();
        json += QByteArray(size - json.size(), ' ');
        writeManifest(id, json);
    };
    padded("largest", 65'536);
    padded("too-large", 65'537);

    EXPECT_EQ(listedIDs(), QStringList({"a-cat", "a1", "any-app", "b-cat", "largest",
                                        "linked-target", "second-missing"}));
    EXPECT_EQ(listedIDs("9.0"), QStringList({"a-cat", "a1", "any-app", "b-cat", "largest",
                                             "linked-target", "second-missing", "too-new"}));
}

TEST_F(CatalogStore, NamesCatsForTheLanguageAsked) {
    CatalogTestPack pack = CatalogTestPack::make("tabby", 3);
    pack.manifest["names"] = QJsonObject{{"en", "Tabby"}, {"zh", "虎斑"}};
    install("tabby", pack);
    install("plain");

    const auto english = store.installedCats("0.1.0", "en");
    ASSERT_EQ(english.size(), 2u);
    // Sorted by id, "plain" comes before "tabby". It has no "names", so the manifest's "name" is
    // used.
    EXPECT_EQ(english[0].displayName, "Test cat plain");
    EXPECT_EQ(english[1].displayName, "Tabby");
    EXPECT_EQ(english[1].contentVersion, 3);
    EXPECT_EQ(english[1].folder, catFolder("tabby"));
    EXPECT_EQ(english[1].manifest.id, "tabby");
    // There is no name for "zh-Hant", so the one for its base language "zh" is taken.
    EXPECT_EQ(store.installedCats("0.1.0", "zh-Hant")[1].displayName, "虎斑");
}

TEST_F(CatalogStore, CachesPacksAndThumbnailsUntilEmptied) {
    install("tabby");
    const auto pack = store.pack("tabby");
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->manifest().id, "tabby");
    const auto thumbnail = store.thumbnail("tabby");
    ASSERT_TRUE(thumbnail.has_value());
    // The 200 by 100 frame is scaled to 132 by 66 and cropped to its opaque block.
    EXPECT_EQ(thumbnail->size(), QSize(26, 13));

    // With the folder gone, only the caches can still answer. After emptyCaches the store has to
    // look at the disk again and finds nothing.
    QDir(catFolder("tabby")).removeRecursively();
    EXPECT_TRUE(store.pack("tabby").has_value());
    EXPECT_TRUE(store.thumbnail("tabby").has_value());
    store.emptyCaches();
    EXPECT_FALSE(store.pack("tabby").has_value());
    EXPECT_FALSE(store.thumbnail("tabby").has_value());
}

TEST_F(CatalogStore, NeverLeavesTheCatFolder) {
    install("tabby");
    // "../Cats/tabby" and "tabby/" would both lead to the installed cat, so the refusal has to
    // come from the form of the id and not from a missing folder.
    for (const char* id : {"../Cats/tabby", "tabby/", "..", "a/b", ""}) {
        EXPECT_FALSE(store.pack(id).has_value()) << id;
        EXPECT_FALSE(store.thumbnail(id).has_value()) << id;
    }

    // A first sleep frame named outside the folder is not opened, though the file is there.
    QFile::copy(catFolder("tabby") + "/s1.png", sandbox.filePath("outside.png"));
    CatalogTestPack escaping = CatalogTestPack::make("escaping");
    // Taken from "Cats/escaping", this path leads to the copy made in the sandbox, which is a
    // readable frame.
    escaping.manifest["clips"] = QJsonObject{{"sleep", QJsonArray{"../../outside.png"}}};
    install("escaping", escaping);
    EXPECT_FALSE(store.thumbnail("escaping").has_value());

    // Nor is a frame or a cat folder that is a link.
    install("linked-frame");
    QFile::remove(catFolder("linked-frame") + "/s1.png");
    QFile::link(sandbox.filePath("outside.png"), catFolder("linked-frame") + "/s1.png");
    EXPECT_FALSE(store.thumbnail("linked-frame").has_value());
    QFile::link(catFolder("tabby"), catFolder("linked-cat"));
    EXPECT_FALSE(store.thumbnail("linked-cat").has_value());
    EXPECT_FALSE(store.pack("linked-cat").has_value());
}

TEST_F(CatalogStore, FinishesCommitsThatAKillInterrupted) {
    // Gives the suffix in the form that recovery is expected to recognise: a UUID in capitals,
    // without braces.
    const auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    // The three copies of tabby carry the versions 1, 2 and 0, so the version read at the end
    // tells which one survived. An installed folder wins over both its incoming copy and its
    // backup.
    install("tabby");
    install(".tabby.incoming-" + uuid(), CatalogTestPack::make("tabby", 2)); // not yet swapped in
    install(".tabby.backup-" + uuid(), CatalogTestPack::make("tabby", 0));   // swapped out
    // Killed between setting the old version aside and bringing the new one in.
    install(".ginger.backup-" + uuid(), CatalogTestPack::make("ginger", 3));
    // The text after the UUID makes this a name that recovery does not know, so the folder must be
    // left as it is.
    const QString stranger = ".tabby.backup-" + uuid() + "-extra";
    install(stranger, CatalogTestPack::make("tabby"));
    install(".notes", CatalogTestPack::make("tabby"));

    store.recoverInterruptedCommits();
    EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".notes", stranger, "ginger", "tabby"}));
    EXPECT_EQ(store.pack("tabby").value().manifest().contentVersion, 1);
    // No "ginger" folder was there, so the backup has to return under its plain name, still with
    // version 3.
    EXPECT_EQ(store.pack("ginger").value().manifest().contentVersion, 3);
}

TEST(CatalogStandardStore, TakesItsRootFromTheEnvironment) {
    const QByteArray configured = qgetenv("DOZEL_CATALOG_DIR");
    // The guard puts the variable back on every way out of the test, as it is shared by the whole
    // process.
    const auto restore = qScopeGuard([&] { qputenv("DOZEL_CATALOG_DIR", configured); });
    qputenv("DOZEL_CATALOG_DIR", "relative/cats");
    EXPECT_EQ(CatCatalogStore::standardRoot(), "relative/cats");
    qputenv("DOZEL_CATALOG_DIR", "");
    EXPECT_TRUE(CatCatalogStore::standardRoot().endsWith("/Dozel/Cats"));
    // Both calls must return the same store: caches belong to an instance, so a second one would
    // not see them emptied.
    EXPECT_EQ(CatCatalogStore::standard().get(), CatCatalogStore::standard().get());
}

} // namespace
