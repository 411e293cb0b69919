/*
 * Exercises the saved animal selection on disk and its revival in memory. The store tests put raw
 * JSON or a saved selection in a temporary folder, then check what load() returns, which kind of
 * error comes back and which files are left. The last test needs no file: it hands a selection
 * straight to RestoredAnimal::from, which decodes the stored bytes again. Together they show two
 * stages: the store repairs or refuses the record, and the restoring step judges the pictures and
 * the pack inside it.
 */
#include "assets/selection/AnimalStore.h"

#include "assets/PackFixture.h"
#include "assets/photo/BackgroundRemovalError.h"
#include "assets/selection/RestoredAnimal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class AnimalStoreTest : public ::testing::Test {
protected:
    // Has to be declared before the store, whose initializer asks it for a path; members are built
    // in declaration order. GoogleTest makes a new fixture for each test, so no file carries over.
    QTemporaryDir folder;
    AnimalStore store{folder.filePath("Dozel/animal.json")};

    // Creates the parent folder first, since opening a QFile does not. Opening truncates, so each
    // call replaces the previous content, and the file is closed on return, before a test loads
    // it.
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(store.path()).path());
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file and an empty one both give an empty array, so an empty result does not tell
    // them apart.
    QByteArray fileContent() const {
        QFile file(store.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The smallest pack these tests need: the frame the manifest names is also the key of its picture,
// and the two have to match.
AnimationArchive smallArchive() {
    const AnimationManifest manifest = PackFixture::manifest({{"sleep", {"a.png"}}});
    return AnimationArchive{manifest, {{"a.png", PackFixture::png(QSize(8, 8))}}};
}

} // namespace

TEST_F(AnimalStoreTest, NoFileMeansTheDefaultSelectionAndCreatesNothing) {
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, AnimalSelection{});
    EXPECT_EQ(loaded->scale, 1.0);
    EXPECT_EQ(loaded->effect, PhotoEffect::breathe);
    // Looks for the folder, not just the file: loading must not leave even an empty directory
    // behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Dozel")));
}

TEST_F(AnimalStoreTest, RepairsWhatItReads) {
    struct Case {
        QByteArray json;
        AnimalSelection expected;
    };
    AnimalSelection photoOnly;
    // The same three bytes that the JSON below carries as Base64 "AQID".
    photoOnly.png = QByteArray("\x01\x02\x03", 3);
    // Scale is clamped to 0.65 to 1.1, so 5 becomes 1.1 and 0.1 becomes 0.65. Null and unknown
    // fields are ignored. A cutout without a photo is dropped, and useCutout or useAnimation falls
    // back to false when the thing it refers to is absent.
    const QList<Case> cases = {
        {"{}", {}},
        {R"({"scale":5})", {.scale = 1.1}},
        {R"({"scale":0.1})", {.scale = 0.65}},
        {R"({"scale":1.1})", {.scale = 1.1}},
        {R"({"scale":null,"installedCatID":null,"unknown":[1,2]})", {}},
        {R"({"cutoutPNG":"AQID","useCutout":true})", {}},
        {R"({"png":"AQID","useCutout":true})", photoOnly},
        {R"({"useAnimation":true})", {}},
        {R"({"effect":"float","rainbowOutline":true,"builtinCatID":"drawn"})",
         {.effect = PhotoEffect::floating, .rainbowOutline = true, .builtinCatID = "drawn"}},
    };
    for (const Case& c : cases) {
        writeFile(c.json);
        const auto loaded = store.load();
        ASSERT_TRUE(loaded.has_value()) << c.json.toStdString();
        EXPECT_EQ(*loaded, c.expected) << c.json.toStdString();
    }
}

TEST_F(AnimalStoreTest, RefusesADocumentThatIsNotASelection) {
    // An out-of-range number is repaired, but a wrong type or an unknown effect refuses the whole
    // document. A 1 does not pass for true, and an array or a cut-off object is refused in the
    // same way.
    for (const QByteArray& json :
         {QByteArray(R"({"effect":"spin"})"), QByteArray(R"({"png":"not base64!"})"),
          QByteArray(R"({"scale":"large"})"), QByteArray(R"({"useCutout":1})"),
          QByteArray(R"({"animation":{"frames":{}}})"), QByteArray("[]"), QByteArray("{")}) {
        writeFile(json);
        const auto loaded = store.load();
        ASSERT_FALSE(loaded.has_value()) << json.toStdString();
        EXPECT_TRUE(std::holds_alternative<JsonError>(loaded.error())) << json.toStdString();
    }
}

TEST_F(AnimalStoreTest, SavesWhatItLoadsAndWritesOnlyWhatIsThere) {
    AnimalSelection full;
    full.png = QByteArray("photo");
    // Below the lower bound on purpose, to show that saving repairs the record as loading does.
    full.scale = 0.2;
    full.cutoutPNG = QByteArray("cutout");
    full.useCutout = true;
    full.effect = PhotoEffect::roam;
    full.rainbowOutline = true;
    full.animation = smallArchive();
    full.useAnimation = true;
    full.installedCatID = "tabby";
    ASSERT_TRUE(store.save(full).has_value()); // the folder is created on the way
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.has_value());
    AnimalSelection expected = full;
    expected.scale = 0.65; // the file already holds the repaired record
    EXPECT_EQ(*loaded, expected);
    // Checked in the raw text because load() would clamp 0.2 as well and so hide an unrepaired
    // value in the file.
    EXPECT_TRUE(fileContent().contains(R"("scale":0.65)"));

    ASSERT_TRUE(store.save(AnimalSelection{}).has_value());
    // Unset optional fields are left out instead of written as null. The comparison also pins the
    // field order and the compact spacing, and shows that the second save replaced the first
    // completely.
    EXPECT_EQ(fileContent(), R"({"scale":1,"useCutout":false,"effect":"breathe",)"
                             R"("rainbowOutline":false,"useAnimation":false})");
}

TEST_F(AnimalStoreTest, ReadsNoFileLargerThanTheLimit) {
    // A sparse file one byte over the limit is refused on its size, without being parsed.
    writeFile({});
    QFile file(store.path());
    // Growing the file by resize sets its length without writing the content.
    ASSERT_TRUE(file.resize(AnimalStore::maximumBytes + 1));
    const auto tooLarge = store.load();
    ASSERT_FALSE(tooLarge.has_value());
    // Loading reports an oversized file as a PhotoError, while an oversized save, tested below,
    // gives a PackError.
    EXPECT_EQ(tooLarge.error(), AnimalStoreError(PhotoError::tooLarge));

    // Exactly at the limit is read: an empty object padded with spaces.
    QByteArray atLimit = "{}";
    // Trailing spaces are valid JSON, so the length is the only thing under test.
    atLimit.append(QByteArray(AnimalStore::maximumBytes - atLimit.size(), ' '));
    writeFile(atLimit);
    EXPECT_TRUE(store.load().has_value());
}

TEST_F(AnimalStoreTest, AnOversizedSaveLeavesTheOldFileAsItWas) {
    ASSERT_TRUE(store.save(AnimalSelection{.rainbowOutline = true}).has_value());
    const QByteArray before = fileContent();

    AnimalSelection huge;
    // Base64 turns 3 bytes into 4 characters: with a limit of 100, 75 bytes would become 100
    // characters. The JSON around them then pushes the document over.
    huge.png =
        QByteArray(AnimalStore::maximumBytes / 4 * 3, 'x'); // its Base64 alone fills the file
    const auto saved = store.save(huge);
    ASSERT_FALSE(saved.has_value());
    ASSERT_TRUE(std::holds_alternative<PackError>(saved.error()));
    EXPECT_EQ(std::get<PackError>(saved.error()).reason, "Saved content exceeds 60 MB");
    EXPECT_EQ(fileContent(), before);
    // Temporary names start with a dot, so hidden files have to be listed for a leftover to show.
    // The one entry is the old file.
    EXPECT_EQ(QDir(QFileInfo(store.path()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The final rename fails when a folder stands where the file goes: the failure is the system's
// own for that step, on the file's path, and no temporary file stays behind.
TEST_F(AnimalStoreTest, AFailedSaveReportsTheCauseOfTheStepThatFailed) {
    // Makes a folder with the very name of the selection file.
    ASSERT_TRUE(QDir().mkpath(store.path()));
    const auto saved = store.save(AnimalSelection{});
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), AnimalStoreError(FileError{EISDIR, store.path()}));
    // The obstructing folder is not counted, because only files are listed; an empty list means
    // the temporary was cleaned up.
    EXPECT_EQ(QDir(QFileInfo(store.path()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(AnimalStoreTest, RemovesOnlyTheTemporariesOfUnfinishedSaves) {
    writeFile("{}");
    const QDir dozel = QFileInfo(store.path()).dir();
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto make = [&](const QString& name) {
        QFile file(dozel.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a save");
    };
    make(".animal.json-" + uuid + ".tmp"); // what a killed save leaves
    // Upper-case hexadecimal digits count as a UUID too.
    make(".animal.json-" + uuid.toUpper() + ".tmp");
    // Not of our naming, or not a plain file: left alone.
    make(".animal.json-not-a-uuid.tmp");
    // Here only the base name is wrong, and in the next name only the leading dot is absent; each
    // near miss differs in one point.
    make(".notes.json-" + uuid + ".tmp");
    make("animal.json-" + uuid + ".tmp");
    // A new UUID avoids a clash with the files made above. The name fits the pattern completely,
    // so only being a link protects this entry, as being a folder protects the next.
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QFile::link(dozel.filePath("animal.json"),
                            dozel.filePath(".animal.json-" + other + ".tmp")));
    ASSERT_TRUE(
        dozel.mkdir(".animal.json-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".tmp"));
    const QStringList before =
        dozel.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    store.removeUnfinishedSaves();
    // Comparing the complete listing catches a wrongly deleted entry as well as a newly created
    // one.
    QStringList expected = before;
    expected.removeAll(".animal.json-" + uuid + ".tmp");
    expected.removeAll(".animal.json-" + uuid.toUpper() + ".tmp");
    EXPECT_EQ(
        dozel.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        expected);
    EXPECT_EQ(fileContent(), "{}");
}

TEST(RestoredAnimal, ValidatesTheStoredPhotoCutoutAndPackAgain) {
    QImage opaque(20, 10, QImage::Format_ARGB32);
    opaque.fill(QColor(200, 100, 50));
    // The cutout has the photo's size and differs in one pixel; painting it detaches the copy, so
    // the opaque picture stays unchanged.
    QImage cut = opaque;
    cut.setPixelColor(0, 0, Qt::transparent);

    AnimalSelection stored;
    stored.png = PackFixture::encode(opaque);
    stored.cutoutPNG = PackFixture::encode(cut);
    stored.useCutout = true;
    stored.animation = smallArchive();
    const RestoredAnimal whole = RestoredAnimal::from(stored);
    ASSERT_TRUE(whole.photo && whole.cutout && whole.pack);
    EXPECT_TRUE(whole.useCutout);
    EXPECT_FALSE(whole.photoFailure || whole.cutoutFailure || whole.packFailure);

    AnimalSelection damaged = stored;
    // The signature and header chunk of a PNG take 33 bytes, so 40 leaves the stated size readable
    // but no complete picture data.
    damaged.png = stored.png->left(40); // a truncated PNG
    damaged.animation->frames["a.png"] = "not a png";
    const RestoredAnimal broken = RestoredAnimal::from(damaged);
    // The cutout's bytes are intact, yet it is dropped because it has no photo to belong to, and
    // the stored useCutout is switched off with it.
    EXPECT_FALSE(broken.photo || broken.cutout || broken.pack);
    EXPECT_FALSE(broken.useCutout);
    EXPECT_EQ(broken.photoFailure, "Can't read this image. Choose a PNG, JPEG or HEIC.");
    EXPECT_FALSE(broken.cutoutFailure); // not tried without its photo
    EXPECT_TRUE(broken.packFailure.has_value());

    AnimalSelection misfit = stored;
    // A readable PNG of 10x5 against a photo of 20x10: the sizes have to agree. Only the cutout is
    // lost, and the photo remains usable.
    misfit.cutoutPNG = PackFixture::encode(cut.scaled(10, 5));
    const RestoredAnimal withoutCutout = RestoredAnimal::from(misfit);
    EXPECT_TRUE(withoutCutout.photo.has_value());
    EXPECT_FALSE(withoutCutout.cutout.has_value());
    EXPECT_FALSE(withoutCutout.useCutout);
    EXPECT_EQ(withoutCutout.cutoutFailure, BackgroundRemovalError::invalidResult().description());
}
