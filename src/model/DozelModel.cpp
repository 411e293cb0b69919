/*
 * Builds the application's state from the stored preferences and the stored animal selection, then
 * takes in changes of settings, language and window flags. Construction assigns the fields
 * directly, so nothing is emitted; later changes go through `publish`, which sends the field's
 * signal and then `changed`. The restore has an order: the installed cats are read before the
 * animal, which is checked against them, and the departure length comes last because it depends on
 * the animal. A failure on the way is recorded as a settings problem or an animal error, and a
 * usable default stays in place.
 */
#include "model/DozelModel.h"

#include "assets/catalog/CatCatalogLocation.h"
#include "assets/pack/BuiltinCats.h"
#include "assets/photo/BackgroundRemovalError.h"
#include "localization/L10n.h"
#include "model/FailureText.h"
#include "model/ModelTexts.h"
#include "platform/audio/SystemAudio.h"

#include <cmath>
#include <set>

namespace {

const SessionSettings defaultSettings{1500, 300, false, false, true};
const SessionSettings demoSettings{10, 20, false, false, true};

// A stored record is repaired by the machine's length clamp on reading; anything that does not
// read as a record gives the defaults, without a message.
SessionSettings restoredSettings(const Preferences* preferences, bool demo) {
    SessionSettings settings = defaultSettings;
    if (preferences) {
        if (const auto data = preferences->data(QString::fromLatin1(DozelModel::settingsKey))) {
            if (const auto stored = SessionSettings::fromJson(*data))
                settings = SessionMachine(*stored).settings();
        }
    }
    // In demo mode the stored record is still read, but its lengths have no effect.
    return demo ? demoSettings : settings;
}

} // namespace

// Members are initialised in the order the class declares them, not the order of this list.
// `machine_` comes first and reads the `preferences` parameter before `preferences_` moves it
// away; `settings_` comes after `machine_` and starts from its clamped copy. Reordering those
// declarations would break the restore.
DozelModel::DozelModel(std::shared_ptr<Preferences> preferences, bool demo,
                       std::shared_ptr<Clock> clock, std::optional<AnimalStore> animalStore,
                       std::shared_ptr<CatCatalogStore> catalogStore, QObject* parent)
    : QObject(parent)
    , machine_(restoredSettings(preferences.get(), demo))
    , catalogStore_(std::move(catalogStore))
    , settings_(machine_.settings())
    , demo_(demo)
    , language_(L10n::language())
    , preferences_(std::move(preferences))
    , clock_(clock ? std::move(clock) : std::make_shared<SystemClock>())
    , animalStore_(std::move(animalStore))
    , makePurrPlayer_(&SystemAudio::purrPlayer)
    , photoLoader_(BackgroundWork::photoFileReader())
    , packLoader_(BackgroundWork::packFolderLoader()) {
    installedCats_ = readInstalledCats();
    if (preferences_) {
        if (const auto failure = preferences_->readFailure())
            settingsProblem_ = SettingsProblem{SettingsProblem::Kind::unreadable, *failure};
        // Only records the choice. The language in effect was taken from L10n above and is not
        // switched here, so L10n has to be set before the model is made.
        if (const auto tag = preferences_->string(QString::fromLatin1(languageKey)))
            languageOverride_ = appLanguageFromRaw(*tag);
    }
    now_ = clock_->now();
    if (animalStore_)
        restoreAnimal(installedCats_);
    machine_.setDepartureDuration(startingDeparture());
}

Seconds DozelModel::startingDeparture() const {
    // A built-in cat's leave length is its manifest's, which is read in a moment, while its frames
    // take the better part of a second of processor time: they are decoded when something shows
    // them (on a worker thread once `prepareAnimal` has begun it), not before the first window.
    // Frames that then fail to load set the shorter departure with the drawn cat in `holdAnimal`,
    // before any break.
    if (const auto cat = animalSource_.builtinCat(); cat && *cat != BuiltinCat::drawn) {
        const auto manifest = BuiltinCats::manifest(*cat);
        if (!manifest || !AnimationPack::validate(*manifest))
            return SessionMachine::minimumDeparture;
        // The frame count of the leave clip over the frame rate: 24 frames at 12 per second give 2
        // seconds.
        return manifest->clips.value(toRaw(AnimationClip::leave)).size() / manifest->fps;
    }
    // Catalog and imported packs give their own leave length; the drawn cat and the photo have no
    // pack and take the minimum.
    const auto pack = animationPack();
    return pack ? pack->leaveDuration() : SessionMachine::minimumDeparture;
}

DozelModel::~DozelModel() = default;

void DozelModel::setPurrPlayerFactory(PurrPlayerFactory factory) {
    makePurrPlayer_ = std::move(factory);
    // Drops a player made by the previous factory, which would otherwise stay in use.
    sound_.reset();
}

void DozelModel::setFileChooser(std::shared_ptr<FileChooser> chooser) {
    fileChooser_ = std::move(chooser);
}

void DozelModel::setPhotoLoader(PhotoLoader loader) {
    photoLoader_ = std::move(loader);
}

void DozelModel::setPackLoader(PackLoader loader) {
    packLoader_ = std::move(loader);
}

void DozelModel::setAnimalError(std::optional<QString> text) {
    publish(animalError_, std::move(text), &DozelModel::animalErrorChanged);
}

// --- Settings ----------------------------------------------------------------------------------

void DozelModel::setSettings(const SessionSettings& settings) {
    // A directly connected listener runs here while the machine still has the old settings;
    // `machineChanged` follows once it has taken the new ones.
    publish(settings_, settings, &DozelModel::settingsChanged);
    // Updated as a copy so that `publish` can compare old and new. Changing `machine_` in place
    // would leave it no difference to announce.
    SessionMachine updated = machine_;
    updated.updateSettings(settings_);
    publish(machine_, updated, &DozelModel::machineChanged);
    storeSettings();
    if (!settings_.soundEnabled && sound_)
        sound_->stop();
}

void DozelModel::storeSettings() {
    if (!preferences_)
        return;
    // The machine's clamped copy is what is stored: it always reads back (JSON has no non-finite
    // numbers, and a record that fails to read would reset all five settings at the next start)
    // and it restores exactly the lengths in force now.
    noteWrite(
        preferences_->setData(QString::fromLatin1(settingsKey), machine_.settings().toJson()));
}

void DozelModel::noteWrite(const Preferences::Written& written) {
    // A file that could not be read stays the reason: writes fail on it for the whole run.
    if (settingsProblem_ && settingsProblem_->kind == SettingsProblem::Kind::unreadable)
        return;
    // Stays empty after a successful write, so publishing it clears an earlier `unsaved` problem.
    std::optional<SettingsProblem> problem;
    if (!written)
        problem = SettingsProblem{SettingsProblem::Kind::unsaved, written.error()};
    publish(settingsProblem_, std::move(problem), &DozelModel::settingsProblemChanged);
}

// --- Language ----------------------------------------------------------------------------------

std::vector<InstalledCat> DozelModel::readInstalledCats() const {
    if (!catalogStore_)
        return {};
    // The names are asked for in the language L10n has at this moment, so a language switch must
    // come before this call.
    return catalogStore_->installedCats(CatCatalogLocation::appVersion(), toRaw(L10n::language()));
}

void DozelModel::selectLanguage(std::optional<AppLanguage> language) {
    publish(languageOverride_, language, &DozelModel::languageOverrideChanged);
    if (preferences_) {
        const QString key = QString::fromLatin1(languageKey);
        noteWrite(language ? preferences_->setString(key, toRaw(*language))
                           : preferences_->remove(key));
    }
    // Following the system again ignores any stored choice.
    const AppLanguage effective = language ? *language : L10n::detectFromSystem(std::nullopt);
    // Must precede `readInstalledCats` below, which asks L10n for the language; the other way
    // round, the cats would be published under their old names.
    L10n::setLanguage(effective);
    publish(language_, effective, &DozelModel::languageChanged);
    publish(installedCats_, readInstalledCats(), &DozelModel::installedCatsChanged);
    // Emitted even when the effective language is the same as before, unlike the published fields'
    // signals above.
    emit languageDidChange();
}

// --- Restoring the stored animal ---------------------------------------------------------------

void DozelModel::restoreAnimal(const std::vector<InstalledCat>& cats) {
    // Needs an animal store, which the constructor checks. Photo, cutout and animation are decoded
    // separately, so one that fails leaves the others usable. There is one error text: if both the
    // photo and the animation fail, the animation's message replaces the photo's.
    auto loaded = animalStore_->load();
    if (!loaded) {
        animalError_ = ModelTexts::withDetail("保存的照片无法载入，已使用默认猫咪。{0}",
                                              failureText(loaded.error()));
        // The fields keep their initial values: the gingerPajama cat at scale 1.0, with no photo
        // and no pack.
        return;
    }
    const AnimalSelection& selection = *loaded;

    if (selection.png) {
        auto photo = AnimalPhoto::decode(*selection.png);
        if (!photo) {
            animalError_ = ModelTexts::withDetail("保存的照片无法载入；会继续尝试恢复动画。{0}",
                                                  failureText(photo.error()));
        } else {
            originalPNG_ = photo->png;
            originalAnimalPhoto_ = *photo;
            if (selection.cutoutPNG) {
                auto cutout = AnimalPhoto::decode(*selection.cutoutPNG);
                std::optional<QString> failure;
                // A cutout must have its photo's exact size and some transparency. Beside an 800
                // by 600 photo, a 400 by 300 cutout is refused although it decodes.
                if (!cutout)
                    failure = failureText(cutout.error());
                else if (cutout->image.size() != photo->image.size() || !cutout->hasTransparency)
                    failure = BackgroundRemovalError::invalidResult().description();
                if (failure) {
                    animalError_ =
                        ModelTexts::withDetail("保存的抠图无法载入，已保留原图。{0}", *failure);
                } else {
                    cutoutPNG_ = cutout->png;
                    cutoutAnimalPhoto_ = *cutout;
                    // Set only with an accepted cutout, so a refused one leaves the original in
                    // use even when the selection asks for the cutout.
                    usingCutout_ = selection.useCutout;
                }
            }
        }
    }

    // Taken over even when there is no photo or it did not decode.
    animalScale_ = selection.scale;
    photoEffect_ = selection.effect;
    rainbowOutline_ = selection.rainbowOutline;

    if (selection.animation) {
        auto pack = AnimationPack::decode(*selection.animation);
        if (!pack)
            animalError_ = ModelTexts::withDetail("保存的动画无法载入，已回到原动物。{0}",
                                                  failureText(pack.error()));
        else {
            // Taken before the next line moves the pack's contents away.
            importedArchive_ = pack->archive();
            importedPack_ = std::move(*pack);
        }
    }

    std::set<QString> installedIDs;
    for (const InstalledCat& cat : cats)
        installedIDs.insert(cat.id);
    const auto builtIn =
        selection.builtinCatID ? builtinCatFromRaw(*selection.builtinCatID) : std::nullopt;
    // The first usable choice wins, and anything missing falls through to the next. For example, a
    // selection naming a catalog cat that has since been removed, with no animation and a photo
    // that decodes, ends as the photo. An imported pack that failed to decode left
    // `importedArchive_` empty, so it is passed over in the same way.
    if (builtIn)
        animalSource_ = AnimalSource::builtIn(*builtIn);
    else if (selection.installedCatID && installedIDs.contains(*selection.installedCatID))
        animalSource_ = AnimalSource::installed(*selection.installedCatID);
    else if (importedArchive_ && selection.useAnimation)
        animalSource_ = AnimalSource::importedAnimation();
    else if (originalPNG_)
        animalSource_ = AnimalSource::photo();
    else
        animalSource_ = AnimalSource::builtIn(BuiltinCat::gingerPajama);
}

// --- Fields the windows and the overlay write --------------------------------------------------

void DozelModel::setOverlayPresentedAt(std::optional<Instant> instant) {
    publish(overlayPresentedAt_, instant, &DozelModel::overlayPresentedAtChanged);
}

void DozelModel::setScreenPresentationSnapshot(std::optional<ScreenPresentationSnapshot> snapshot) {
    publish(screenPresentationSnapshot_, snapshot, &DozelModel::screenPresentationSnapshotChanged);
}

// This flag and the two below are window state that is not stored, so each starts as false in a
// new run.
void DozelModel::setShowingAnimalProvenance(bool showing) {
    publish(showingAnimalProvenance_, showing, &DozelModel::showingAnimalProvenanceChanged);
}

void DozelModel::setShowingPhotoNotes(bool showing) {
    publish(showingPhotoNotes_, showing, &DozelModel::showingPhotoNotesChanged);
}

void DozelModel::setShowingSettingsNotes(bool showing) {
    publish(showingSettingsNotes_, showing, &DozelModel::showingSettingsNotesChanged);
}
