// Start-up: the stored settings, language and animal, and what the model writes back.
#include "ModelTestSupport.h"
#include "assets/selection/AnimalStore.h"
#include "localization/L10n.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <gtest/gtest.h>
#include <limits>

using namespace ModelTest;

namespace {

// Taken from the model's own constants, so the tests plant and read the very records the model
// uses.
const QString settingsKey = QString::fromLatin1(DozelModel::settingsKey);
const QString languageKey = QString::fromLatin1(DozelModel::languageKey);

// Work of 25 minutes, a break of 5, sound on and the other two switches off.
const SessionSettings defaults{1500, 300, false, false, true};

// The part of a message before its "{0}", as the model shows it in English.
QString messageStart(const char* key) {
    // The filled-in detail varies, so tests compare only the fixed start. Without a "{0}" the
    // index is -1 and left() returns the whole text. A translation that began with "{0}" would
    // give an empty start, which matches any message. The lookup uses the language of the moment,
    // so call this while the message's language is still set.
    const QString text = L10n::text(key);
    return text.left(text.indexOf(QStringLiteral("{0}")));
}

// Tests that switch the interface language put it back.
class LanguageRestoring : public testing::Test {
protected:
    // The language is shared by the whole process, so German left behind would change the messages
    // later tests compare. TearDown also runs after a failed ASSERT.
    void TearDown() override { L10n::setLanguage(AppLanguage::english); }
};

} // namespace

TEST(ModelStartUp, WithNothingStoredUsesTheDefaults) {
    Harness h;
    EXPECT_EQ(h.model->settings(), defaults);
    EXPECT_EQ(h.model->machine().settings(), defaults);
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::idle);
    EXPECT_FALSE(h.model->languageOverride());
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));
    EXPECT_FALSE(h.model->animalError());
    EXPECT_EQ(h.model->now(), startInstant);
    EXPECT_FALSE(h.model->isTicking());
}

struct StoredSettingsCase {
    const char* json;
    SessionSettings expected;
};

class StoredSettings : public testing::TestWithParam<StoredSettingsCase> {};

TEST_P(StoredSettings, AreRepairedOnReadingOrReplacedByTheDefaults) {
    Harness h;
    // The record must be in place before build, because the model reads its settings when it is
    // made.
    h.preferences->setData(settingsKey, QByteArray(GetParam().json));
    h.build(false);
    EXPECT_EQ(h.model->settings(), GetParam().expected);
    EXPECT_EQ(h.model->machine().settings(), GetParam().expected);
}

// Only a length out of range is repaired, to the nearest limit: 0 becomes 1 and 100000 becomes
// 86400, one day. An unknown field such as "extra" is ignored. A missing field or one of the wrong
// type rejects the whole record, so the good 600 and 120 beside it give way to 1500 and 300.
INSTANTIATE_TEST_SUITE_P(
    ModelStartUp, StoredSettings,
    testing::Values(
        StoredSettingsCase{R"({"workSeconds":600,"breakSeconds":120,"autoRestart":true,)"
                           R"("completeBreak":true,"soundEnabled":false,"extra":1})",
                           {600, 120, true, true, false}},
        StoredSettingsCase{R"({"workSeconds":0,"breakSeconds":100000,"autoRestart":false,)"
                           R"("completeBreak":false,"soundEnabled":true})",
                           {1, 86400, false, false, true}},
        StoredSettingsCase{R"({"workSeconds":600,"breakSeconds":120,"autoRestart":false,)"
                           R"("completeBreak":false})",
                           defaults},
        StoredSettingsCase{R"({"workSeconds":600,"breakSeconds":120,"autoRestart":"yes",)"
                           R"("completeBreak":false,"soundEnabled":true})",
                           defaults},
        StoredSettingsCase{"not json", defaults}));

TEST(ModelStartUp, DemoTimingsReplaceTheStoredOnesWithoutWritingAndTheLanguageIsStillRead) {
    Harness h;
    const QByteArray stored = SessionSettings{600, 120, true, true, false}.toJson();
    h.preferences->setData(settingsKey, stored);
    h.preferences->setString(languageKey, QStringLiteral("fr"));
    h.build(false, true);

    EXPECT_EQ(h.model->settings(), (SessionSettings{10, 20, false, false, true}));
    // The stored record must stay byte for byte, so that the next ordinary start finds the
    // person's own lengths again.
    EXPECT_EQ(h.preferences->data(settingsKey), stored);
    EXPECT_EQ(h.model->languageOverride(), AppLanguage::french);
    EXPECT_TRUE(h.model->demo());
}

TEST(ModelStartUp, OnlyAnExactTagIsALanguageChoice) {
    // A tag in other case, with a region or of an unknown language counts as no choice at all; it
    // is not matched to the nearest language. The empty braces stand for an empty optional.
    for (const auto& [tag, expected] : std::vector<std::pair<QString, std::optional<AppLanguage>>>{
             {"fr", AppLanguage::french}, {"FR", {}}, {"fr-FR", {}}, {"xx", {}}}) {
        Harness h;
        h.preferences->setString(languageKey, tag);
        h.build(false);
        EXPECT_EQ(h.model->languageOverride(), expected) << tag.toStdString();
    }
}

TEST(ModelSettings, AnAssignmentKeepsTheRunningPeriodAndIsStoredAtOnce) {
    Harness h;
    h.model->start();
    h.clock->advance(100);
    const auto deadline = h.model->machine().deadline();
    // start() has already recorded its own phase change; clearing it leaves only what the
    // assignment might add.
    h.phases.clear();

    const SessionSettings shorter{600, 300, false, false, true};
    h.model->setSettings(shorter);

    EXPECT_EQ(h.model->machine().deadline(), deadline);
    EXPECT_EQ(h.model->machine().duration(), 1500);
    EXPECT_TRUE(h.phases.empty());
    EXPECT_EQ(h.preferences->data(settingsKey), shorter.toJson());

    // The new length is taken up when a period starts, so it takes a stop and a start to see 600.
    h.model->stop();
    h.model->start();
    EXPECT_EQ(h.model->machine().duration(), 600);
}

TEST(ModelSettings, StoresTheLengthsInForceSoTheRecordAlwaysReadsBack) {
    Harness h;
    h.model->setSettings({0, 300, false, false, true});
    EXPECT_EQ(h.preferences->data(settingsKey),
              (SessionSettings{1, 300, false, false, true}.toJson()));
    EXPECT_EQ(h.model->machine().settings().workSeconds, 1);

    // JSON has no way to write NaN or infinity, so storing them as given would leave a record that
    // can't be read back. They are replaced, not clamped: infinity gives 300 rather than 86400,
    // and NaN gives the default 1500, although 1 was in force just before.
    h.model->setSettings(
        {std::nan(""), std::numeric_limits<double>::infinity(), true, false, true});
    const SessionSettings inForce{1500, 300, true, false, true};
    EXPECT_EQ(h.preferences->data(settingsKey), inForce.toJson());
    // A missing record becomes empty bytes and fails the comparison. The third field differs from
    // the defaults, so falling back to those can't pass for a true reading either.
    EXPECT_EQ(SessionSettings::fromJson(h.preferences->data(settingsKey).value_or(QByteArray())),
              inForce);

    h.build(false); // a new start reads the stored record back
    EXPECT_EQ(h.model->machine().settings(), inForce);
}

TEST(ModelSettings, SwitchingSoundOffStopsThePurr) {
    Harness h;
    h.model->callCat();
    h.purrNow();
    // The purr has to be playing first, or the check at the end would prove nothing.
    ASSERT_TRUE(h.purrs->playing);

    SessionSettings quiet = h.model->settings();
    quiet.soundEnabled = false;
    h.model->setSettings(quiet);

    EXPECT_FALSE(h.purrs->playing);
}

TEST_F(LanguageRestoring, SelectingALanguageStoresItAndFollowingTheSystemRemovesIt) {
    Harness h;
    int calls = 0;
    QObject::connect(h.model.get(), &DozelModel::languageDidChange, [&] { ++calls; });

    h.model->selectLanguage(AppLanguage::german);
    EXPECT_EQ(h.preferences->string(languageKey), QStringLiteral("de"));
    EXPECT_EQ(L10n::language(), AppLanguage::german);
    EXPECT_EQ(h.model->language(), AppLanguage::german);
    EXPECT_EQ(h.model->languageOverride(), AppLanguage::german);

    // Following the system removes the key instead of storing an empty tag, so the next start
    // finds no choice to read.
    h.model->selectLanguage(std::nullopt);
    EXPECT_FALSE(h.preferences->contains(languageKey));
    EXPECT_EQ(h.model->language(), AppLanguage::english) << "DOZEL_LANGUAGE of the test run";
    EXPECT_FALSE(h.model->languageOverride());
    EXPECT_EQ(calls, 2);
}

// --- Settings that can't be saved ----------------------------------------------------------------

namespace {

// A store on a disk that refuses writes until told otherwise, or on a file it could not read.
class RefusingPreferences final : public Preferences {
public:
    // What readFailure reports. It doesn't block data() or string(), which go on answering from
    // saved.
    std::optional<PreferencesFailure> unreadable;
    // While this is set, each write fails with it and leaves saved untouched; resetting it lets
    // writes through again.
    std::optional<PreferencesFailure> refusal;
    MemoryPreferences saved;

    std::optional<PreferencesFailure> readFailure() const override { return unreadable; }
    std::optional<QByteArray> data(const QString& key) const override { return saved.data(key); }
    std::optional<QString> string(const QString& key) const override { return saved.string(key); }
    Written setData(const QString& key, const QByteArray& value) override {
        // The failure is copied into the result, so a test may change refusal afterwards without
        // altering an answer already given.
        return refusal ? Written(std::unexpected(*refusal)) : saved.setData(key, value);
    }
    Written setString(const QString& key, const QString& value) override {
        return refusal ? Written(std::unexpected(*refusal)) : saved.setString(key, value);
    }
    Written remove(const QString& key) override {
        return refusal ? Written(std::unexpected(*refusal)) : saved.remove(key);
    }
};

} // namespace

TEST_F(LanguageRestoring, ASettingThatCantBeSavedIsToldInThePersonsLanguageUntilOneIsSaved) {
    const auto preferences = std::make_shared<RefusingPreferences>();
    const auto model =
        std::make_unique<DozelModel>(preferences, false, nullptr, std::nullopt, nullptr);
    EXPECT_FALSE(model->settingsProblem());
    int announced = 0;
    QObject::connect(model.get(), &DozelModel::settingsProblemChanged, [&] { ++announced; });

    preferences->refusal = PreferencesFailure{PreferencesFailure::Cause::system, ENOSPC, "/x"};
    SessionSettings settings = model->settings();
    settings.soundEnabled = false;
    model->setSettings(settings);
    ASSERT_TRUE(model->settingsProblem());
    EXPECT_EQ(model->settingsProblem()->text(), "Settings can't be saved: the disk is full.");
    EXPECT_FALSE(model->settings().soundEnabled) << "the change holds for this run";
    // The reason and the language change together: the choice of German can't be stored either,
    // yet it applies at once and the new reason is told in German.
    preferences->refusal->code = EROFS;
    model->selectLanguage(AppLanguage::german);
    EXPECT_EQ(model->settingsProblem()->text(),
              "Einstellungen nicht speicherbar: der Einstellungsordner ist schreibgeschützt.");

    preferences->refusal.reset();
    // These settings equal the ones already in force, but they were never stored. Skipping the
    // write because nothing changed would leave the problem standing.
    model->setSettings(settings);
    EXPECT_FALSE(model->settingsProblem());
    // One announcement each for the full disk, the read-only folder and the problem's end.
    EXPECT_EQ(announced, 3);
}

TEST(ModelStartUp, AnUnreadableSettingsFileGivesTheDefaultsAndStaysTheReason) {
    const auto preferences = std::make_shared<RefusingPreferences>();
    const PreferencesFailure unreadable{PreferencesFailure::Cause::notRegularFile, 0,
                                        QDir::homePath() + "/.config/Dozel/Dozel.ini"};
    preferences->unreadable = unreadable;
    // Writes fail too, so the setSettings call below meets a second failure. It must not replace
    // the message about reading, which is the real cause. That message is there from the start,
    // whereas a store that only refuses writes shows none until a write fails.
    preferences->refusal = unreadable;
    const auto model =
        std::make_unique<DozelModel>(preferences, false, nullptr, std::nullopt, nullptr);
    EXPECT_EQ(model->settings(), defaults);
    const QString told =
        "Can't read ~/.config/Dozel/Dozel.ini (it isn't a regular file); settings won't be saved.";
    ASSERT_TRUE(model->settingsProblem());
    EXPECT_EQ(model->settingsProblem()->text(), told);
    model->setSettings({600, 300, false, false, true});
    EXPECT_EQ(model->settingsProblem()->text(), told);
}

// --- The stored animal ---------------------------------------------------------------------------

namespace {

struct RestoreCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Takes the harness so that it can put pack folders and archives in that test's own directory.
    // It runs before the model is built again, so a cat it installs is there to be found.
    std::function<AnimalSelection(Harness&)> selection;
    AnimalSource expectedSource;
    const char* expectedMessage; // key, or null for none
};

AnimalSelection withPhoto(AnimalSelection selection = {}) {
    // Only the photo is set and the other fields stay as given, so a case can add one choice on
    // top and see whether the photo takes over when that choice fails.
    selection.png = opaquePhoto().png;
    return selection;
}

AnimationArchive brokenArchive(Harness& h) {
    AnimationArchive archive = makePack(h.path("packs")).archive();
    // A rate of zero spoils an otherwise good archive. AnimalStore still saves it, so the refusal
    // comes when the model restores it.
    archive.manifest.fps = 0;
    return archive;
}

const QByteArray notAnImage("this is not an image");

// Six of the eight selections hold a good photo, so a choice that fails shows up as photo() and
// not as the default cat. An ID that matches nothing falls through without a message; stored data
// that won't load leaves one.
std::vector<RestoreCase> restoreCases() {
    return {
        {"DrawnIdWinsOverAPhoto",
         [](Harness&) {
             AnimalSelection s = withPhoto();
             s.builtinCatID = QStringLiteral("drawn");
             return s;
         },
         AnimalSource::builtIn(BuiltinCat::drawn), nullptr},
        {"InstalledCatThatIsInstalled",
         [](Harness& h) {
             writePackFolder(h.path("cats/alpha"),
                             {.id = QStringLiteral("alpha"), .contentVersion = 1});
             AnimalSelection s = withPhoto();
             s.installedCatID = QStringLiteral("alpha");
             return s;
         },
         AnimalSource::installed(QStringLiteral("alpha")), nullptr},
        {"VanishedInstalledCatFallsToThePhotoSilently",
         [](Harness&) {
             AnimalSelection s = withPhoto();
             s.installedCatID = QStringLiteral("gone");
             return s;
         },
         AnimalSource::photo(), nullptr},
        {"UnknownBuiltInIdFallsThrough",
         [](Harness&) {
             AnimalSelection s = withPhoto();
             s.builtinCatID = QStringLiteral("tabby");
             return s;
         },
         AnimalSource::photo(), nullptr},
        {"CutoutOfOtherDimensionsKeepsTheOriginal",
         [](Harness&) {
             AnimalSelection s = withPhoto();
             // A size other than the photo's makes the cutout unusable, so useCutout is overruled
             // and the person is told.
             s.cutoutPNG = cutoutOf(32, 32).png;
             s.useCutout = true;
             return s;
         },
         AnimalSource::photo(), "保存的抠图无法载入，已保留原图。{0}"},
        {"UndecodablePhotoStillRestoresThePack",
         [](Harness& h) {
             AnimalSelection s;
             s.png = notAnImage;
             s.animation = makePack(h.path("packs")).archive();
             s.useAnimation = true;
             return s;
         },
         AnimalSource::importedAnimation(), "保存的照片无法载入；会继续尝试恢复动画。{0}"},
        {"UndecodablePhotoAndPackLeaveTheLaterMessage",
         [](Harness& h) {
             AnimalSelection s;
             s.png = notAnImage;
             // Photo and pack both fail. There is room for one message, and the pack is tried
             // after the photo, so its message is the one left.
             s.animation = brokenArchive(h);
             s.useAnimation = true;
             return s;
         },
         AnimalSource::builtIn(BuiltinCat::gingerPajama), "保存的动画无法载入，已回到原动物。{0}"},
        {"PackWithoutUseAnimationLeavesThePhotoChosen",
         [](Harness& h) {
             AnimalSelection s = withPhoto();
             // The pack is good, but useAnimation stays false: having a pack stored isn't the same
             // as choosing it.
             s.animation = makePack(h.path("packs")).archive();
             return s;
         },
         AnimalSource::photo(), nullptr},
    };
}

class StoredAnimal : public testing::TestWithParam<RestoreCase> {};

} // namespace

TEST_P(StoredAnimal, IsRestoredByTheFirstRuleThatApplies) {
    const RestoreCase& c = GetParam();
    Harness h;
    const AnimalSelection selection = c.selection(h);
    // Written by a separate store at the harness's path, so the model meets the selection only as
    // a file, as on a real start.
    ASSERT_TRUE(AnimalStore(h.storePath()).save(selection).has_value());
    h.build(true);

    EXPECT_EQ(h.model->animalSource(), c.expectedSource);
    if (c.expectedMessage) {
        ASSERT_TRUE(h.model->animalError());
        EXPECT_TRUE(h.model->animalError()->startsWith(messageStart(c.expectedMessage)))
            << h.model->animalError()->toStdString();
    } else {
        // The streamed text is evaluated only when the check fails, which is just when there is an
        // error to dereference.
        EXPECT_FALSE(h.model->animalError()) << h.model->animalError()->toStdString();
    }
    // The original must be there exactly when the stored bytes decode. Both conditions are needed,
    // because an empty optional also differs from notAnImage.
    EXPECT_EQ(h.model->originalAnimalPhoto().has_value(),
              selection.png != notAnImage && selection.png.has_value());
}

INSTANTIATE_TEST_SUITE_P(ModelStartUp, StoredAnimal, testing::ValuesIn(restoreCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ModelStartUp, ARestoredCutoutIsShownWhenItWasChosen) {
    Harness h;
    AnimalSelection selection = withPhoto();
    selection.cutoutPNG = cutoutOf().png;
    selection.useCutout = true;
    ASSERT_TRUE(AnimalStore(h.storePath()).save(selection).has_value());
    h.build(true);

    EXPECT_EQ(h.model->animalSource(), AnimalSource::photo());
    EXPECT_TRUE(h.model->usingCutout());
    ASSERT_TRUE(h.model->animalPhoto());
    // animalPhoto is the picture on show, so its bytes must be the cutout's and not the
    // original's.
    EXPECT_EQ(h.model->animalPhoto()->png, h.model->cutoutAnimalPhoto()->png);
    EXPECT_EQ(h.model->machine().departureSeconds(), 0.7);
}

TEST(ModelStartUp, AnUnreadableSelectionFileLeavesEveryAnimalFieldAtItsDefault) {
    Harness h;
    // The file is written without AnimalStore, and QFile doesn't create missing folders.
    QDir().mkpath(QFileInfo(h.storePath()).path());
    QFile file(h.storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cut off before the closing brace, so the file can be opened but not parsed.
    file.write("{\"png\": 12");
    file.close();
    h.build(true);

    ASSERT_TRUE(h.model->animalError());
    EXPECT_TRUE(h.model->animalError()->startsWith(
        messageStart("保存的照片无法载入，已使用默认猫咪。{0}")));
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));
    EXPECT_FALSE(h.model->originalAnimalPhoto());
    EXPECT_FALSE(h.model->importedPack());
}

TEST(ModelStartUp, TheDepartureLengthComesFromTheRestoredPack) {
    Harness h;
    AnimalSelection selection;
    // 20 leave frames at 10 fps make 2 s. The machine must learn this at start-up as well as on
    // import.
    selection.animation = makePack(h.path("packs"), {.fps = 10, .leaveFrames = 20}).archive();
    selection.useAnimation = true;
    ASSERT_TRUE(AnimalStore(h.storePath()).save(selection).has_value());
    h.build(true);
    EXPECT_EQ(h.model->machine().departureSeconds(), 2);
}

TEST(ModelAnimalStore, AFailingSaveChangesNothingButTheMessage) {
    Harness h(true);
    // The selection file's folder becomes a plain file, so nothing can be written there.
    QFile blocker(QFileInfo(h.storePath()).path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Seconds departure = h.model->machine().departureSeconds();

    // The save has to succeed before the model takes up the new cat; in the other order the screen
    // would show a choice that is lost at the next start.
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));
    EXPECT_EQ(h.model->machine().departureSeconds(), departure);
    ASSERT_TRUE(h.model->animalError());
    EXPECT_TRUE(
        h.model->animalError()->startsWith(messageStart("无法更换猫咪，原动物未变更。{0}")));

    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    EXPECT_FALSE(h.model->originalAnimalPhoto());
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));

    // Leave frames would bring a departure length of their own, so the unchanged value shows that
    // the refused pack never reached the machine.
    h.model->importAnimationPack(makePack(h.path("packs"), {.leaveFrames = 20}));
    EXPECT_FALSE(h.model->importedPack());
    EXPECT_EQ(h.model->machine().departureSeconds(), departure);
    EXPECT_TRUE(h.model->animalError()->startsWith(messageStart("动画未替换：{0}")));

    h.model->setAnimalScale(0.8);
    EXPECT_EQ(h.model->animalScale(), 1.0);
    EXPECT_TRUE(
        h.model->animalError()->startsWith(messageStart("无法保存大小，原设置未变更。{0}")));
    EXPECT_FALSE(QFileInfo(h.storePath()).exists());
}
