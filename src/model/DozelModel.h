#pragma once

#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/InstalledCat.h"
#include "assets/pack/AnimationPack.h"
#include "assets/pack/BuiltinCat.h"
#include "assets/photo/AnimalPhoto.h"
#include "assets/selection/AnimalSelection.h"
#include "assets/selection/AnimalStore.h"
#include "core/Instant.h"
#include "core/animation/AnimationSample.h"
#include "core/cat/CatPose.h"
#include "core/cat/PettingTracker.h"
#include "core/photo/PhotoEffect.h"
#include "core/photo/PhotoGeometry.h"
#include "core/session/SessionMachine.h"
#include "core/session/SessionPhase.h"
#include "core/session/SessionSettings.h"
#include "localization/AppLanguage.h"
#include "model/AnimalSource.h"
#include "model/BackgroundWork.h"
#include "model/Clock.h"
#include "model/DozelInteraction.h"
#include "model/FileChooser.h"
#include "model/Preferences.h"
#include "model/ScreenPresentationSnapshot.h"
#include "model/SettingsProblem.h"
#include "platform/PurrPlayer.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The application's one state object, used on the GUI thread only: the focus/break cycle and its
// settings, the interface language, the chosen animal with its photo, cutout and pack, the marks
// of the break animation and the state of background work.
//
// Every published field has a read accessor and a change signal of the same name plus
// "Changed"; `changed()` follows every one of them, so a view may simply repaint on it. The
// overlay asks the time-based queries for the instant it draws and tests. All times come from
// the injected clock.
class DozelModel final : public QObject {
    Q_OBJECT

public:
    static constexpr char settingsKey[] = "dozel.settings.v1";
    static constexpr char languageKey[] = "dozel.language.v1";

    // Restores the installed catalog cats, the language choice, the timer settings and the
    // animal; starts no timer and emits nothing. Without preferences nothing is read or written;
    // without an animal store the animal is the default cat and nothing is saved. A null clock
    // means the system clock. Never fails: restore failures are reported in `animalError`.
    DozelModel(std::shared_ptr<Preferences> preferences, bool demo, std::shared_ptr<Clock> clock,
               std::optional<AnimalStore> animalStore,
               std::shared_ptr<CatCatalogStore> catalogStore, QObject* parent = nullptr);
    ~DozelModel() override;

    // --- Collaborators the shell, the windows and the tests plug in ------------------------------

    // The purr sound's maker; by default the audio output device.
    void setPurrPlayerFactory(PurrPlayerFactory factory);
    // The open panel of `chooseAnimalPhoto()` and `chooseAnimationPack()`; without one they do
    // nothing.
    void setFileChooser(std::shared_ptr<FileChooser> chooser);
    // The loaders the panel flows use; by default they read off the GUI thread.
    void setPhotoLoader(PhotoLoader loader);
    void setPackLoader(PackLoader loader);

    // --- Session ---------------------------------------------------------------------------------

    const SessionMachine& machine() const { return machine_; }
    Instant now() const { return now_; }

    // The settings as last assigned; the machine keeps its own clamped copy. Every assignment
    // (also of an equal record) hands them to the machine, stores them and stops a playing purr
    // when sound is switched off.
    const SessionSettings& settings() const { return settings_; }
    void setSettings(const SessionSettings& settings);

    // Why the settings and the language choice do not reach the disk: the stored file could
    // not be read (the defaults are in use and nothing is written over it), or the last write
    // failed. Cleared by the next write that succeeds. The settings window shows its text.
    const std::optional<SettingsProblem>& settingsProblem() const { return settingsProblem_; }

    bool demo() const { return demo_; }

    // Starts the repeating 0.2-second tick; nothing when it already runs.
    void beginTicking();
    // Stops the tick, the purr, a running cutout and a pending pack import.
    void endTicking();
    bool isTicking() const;

    // One step of the machine at the clock's instant, then expiry of the purr, pet and click
    // marks. In the last seconds before a break it makes what the break will show.
    void tick();
    void start();
    void pause();
    void resume();
    // Ends the break early (not during a complete break).
    void dismiss();
    // Begins a break now.
    void callCat();
    // Any phase to idle at once; also clears the break's marks and the overlay's stamps.
    void stop();

    QString phaseTitle() const;
    QString phaseHint() const;
    // The remaining time "MM:SS"; while idle the focus length of the settings.
    QString countdown() const;
    // The elapsed part of the current period, 0 to 1.
    double progress() const;

    // --- Language --------------------------------------------------------------------------------

    // The language chosen in the settings window; none follows the system.
    std::optional<AppLanguage> languageOverride() const { return languageOverride_; }
    // The language in effect.
    AppLanguage language() const { return language_; }
    // Stores or removes the choice, switches the interface language, re-reads the installed cats
    // under their names in it and emits `languageDidChange`.
    void selectLanguage(std::optional<AppLanguage> language);

    // --- The animal on the desktop ---------------------------------------------------------------

    // The pack of the current animal: the built-in pack, the installed catalog pack, the imported
    // pack, or none for the drawn cat and the photo.
    std::optional<AnimationPack> animationPack() const;
    // `animalPhoto` while the photo is the animal, else null.
    const AnimalPhoto* displayedPhoto() const;

    std::optional<AnimationSample> animationSample(Instant at, bool reducedMotion) const;
    CatPose catPose(Instant at, bool reducedMotion) const;
    std::optional<PhotoGeometry> photoGeometry(Instant at, bool reducedMotion) const;
    // Seconds of photo motion at an instant, frozen where it was when the departure began.
    Seconds photoMotionElapsed(Instant at) const;
    // Whether an art-space point is on the animal at an instant.
    bool animalContains(QPointF point, Instant at, bool reducedMotion) const;

    QString animalAccessibilityLabel() const;
    QString animalAccessibilityHint() const;
    Seconds clickActionDuration() const;
    Seconds petActionDuration() const;

    // One pointer sample in art-space units; outside a break it only resets petting.
    void samplePointer(double x, double y, bool inside);
    // A click on the animal.
    void wiggle();

    std::optional<Instant> wiggleStarted() const { return wiggleStarted_; }
    std::optional<Instant> purrUntil() const { return purrUntil_; }
    std::optional<Instant> pettingStarted() const { return pettingStarted_; }
    std::optional<Instant> restStarted() const { return restStarted_; }
    std::optional<Instant> leaveStarted() const { return leaveStarted_; }
    const std::optional<CatPose>& departurePose() const { return departurePose_; }
    bool catEntered() const { return catEntered_; }

    // Written by the overlay controller when it presents and hides, and by the review tools.
    std::optional<Instant> overlayPresentedAt() const { return overlayPresentedAt_; }
    void setOverlayPresentedAt(std::optional<Instant> instant);
    const std::optional<ScreenPresentationSnapshot>& screenPresentationSnapshot() const {
        return screenPresentationSnapshot_;
    }
    void setScreenPresentationSnapshot(std::optional<ScreenPresentationSnapshot> snapshot);

    // --- What the model holds between breaks ----------------------------------------------------

    // Lets go of the animal's decoded pictures while no break and no window shows it: the packs
    // the built-in and catalog caches hold, the decoded photo and cutout, the imported pack's
    // decoded frames. What the selection file persists (the PNGs, the imported archive) stays,
    // and each picture is made again from it, or from its pack folder, when next asked for.
    // Nothing goes while the animal is on screen or its break is only seconds away.
    void releaseAnimal();
    // Makes the current animal's pack and displayed photo, so that a break does not start by
    // loading them. A chosen pack that no longer loads from its folder is reported here, once
    // until the next release, in `animalError`; the break then shows the drawn cat.
    void holdAnimal();
    // Begins making the current animal's pack on a worker thread when it is a built-in cat's and
    // not held, for a window about to show it: the pack is then ready when it first paints, or
    // nearly, instead of being made on the main thread in between.
    void prepareAnimal();

    // --- The animal choice -----------------------------------------------------------------------

    const AnimalSource& animalSource() const { return animalSource_; }
    const std::vector<InstalledCat>& installedCats() const { return installedCats_; }
    const std::shared_ptr<CatCatalogStore>& catalogStore() const { return catalogStore_; }

    // False while the animal is on screen or an import or cutout runs.
    bool canEditAnimal() const;
    // The chips of the settings window, in display order.
    std::vector<AnimalSource> animalChoices() const;
    // The chip to highlight: an imported copy of a built-in pack shows as that cat.
    AnimalSource focusedAnimalChoice() const;
    // The installed cat's display name, else the id itself.
    QString catalogTitle(const QString& id) const;
    // The first frame of the imported pack's sleep clip; null when there is none.
    QImage importedSleepFrame() const;
    // The imported photo (not its cutout) at most 132 pixels on its longer side, as the chips
    // of the cats show theirs; null without a photo.
    QImage photoThumbnail() const;
    // The built-in cat whose pack is the same as the imported one.
    std::optional<BuiltinCat> builtInTwinOfImportedPack() const;
    // The record that describes the model's animal state, with an optional other scale and
    // source.
    AnimalSelection currentAnimalSelection(std::optional<double> scale = std::nullopt,
                                           std::optional<AnimalSource> source = std::nullopt) const;

    // Each change is saved first and applied only when saving succeeded; refusals and failures
    // publish a text in `animalError`.
    void selectBuiltinCat(BuiltinCat cat);
    void selectInstalledCat(const QString& id);
    void selectPhotoAnimal();
    // True for the imported pack, false for the photo.
    void selectAnimation(bool useImportedPack);
    void restoreBuiltInAnimal();
    // After the catalog window installed or removed a cat.
    void refreshInstalledCats();

    // --- Photo, cutout and photo settings --------------------------------------------------------

    // Decoded from their PNGs at the first call after `releaseAnimal`.
    const std::optional<AnimalPhoto>& animalPhoto() const;
    const std::optional<AnimalPhoto>& originalAnimalPhoto() const;
    const std::optional<AnimalPhoto>& cutoutAnimalPhoto() const;
    bool usingCutout() const { return usingCutout_; }
    bool removingBackground() const { return removingBackground_; }
    bool importingAnimal() const { return importingAnimal_; }
    double animalScale() const { return animalScale_; }
    PhotoEffect photoEffect() const { return photoEffect_; }
    bool rainbowOutline() const { return rainbowOutline_; }
    const std::optional<QString>& animalError() const { return animalError_; }

    // The size slider's live value while it is dragged; used in place of `animalScale`.
    std::optional<double> animalScaleDraft() const { return animalScaleDraft_; }
    void setAnimalScaleDraft(std::optional<double> draft);

    // The animal window's effect preview; every assignment restarts or clears its start.
    bool previewingPhotoEffect() const { return previewingPhotoEffect_; }
    void setPreviewingPhotoEffect(bool previewing);
    std::optional<Instant> photoPreviewStarted() const { return photoPreviewStarted_; }

    // Shows the open panel for a photo file and imports the chosen one off the GUI thread.
    void chooseAnimalPhoto();
    // Reads and imports a photo file; the future finishes when the import has ended. An empty
    // loader means the standard file read.
    QFuture<void> importAnimalFile(const QString& path, PhotoLoader loader = {});
    // Decodes and imports image bytes on the spot (the review tools).
    void importAnimalData(const QByteArray& data);

    // Starts a cutout of the imported photo; an empty processor means the on-device removal.
    void beginBackgroundRemoval(CutoutProcessor processor = {});
    // The awaitable form; the future finishes when the cutout has ended.
    QFuture<void> removeAnimalBackground(CutoutProcessor processor);
    // Forgets the running cutout at once; its late result is dropped.
    void cancelBackgroundRemoval();

    void selectAnimalVersion(bool useCutout);
    void selectPhotoEffect(PhotoEffect effect);
    void setRainbowOutline(bool on);
    // Commits a size, sanitised to 0.65 to 1.1 (1.0 when not finite).
    void setAnimalScale(double scale);

    // --- Animation pack import -------------------------------------------------------------------

    // Decoded from its archive at the first call after `releaseAnimal`.
    const std::optional<AnimationPack>& importedPack() const;
    bool importingAnimation() const { return importingAnimation_; }

    // Shows the folder panel and loads the chosen pack off the GUI thread.
    void chooseAnimationPack();
    // Loads a pack folder given otherwise (dropped on the animal window) the same way.
    void importAnimationFolder(const QString& folder);
    // Makes a loaded pack the imported pack and the animal.
    void importAnimationPack(const AnimationPack& pack);

    // --- Popover flags the windows keep here -----------------------------------------------------

    bool showingAnimalProvenance() const { return showingAnimalProvenance_; }
    void setShowingAnimalProvenance(bool showing);
    bool showingPhotoNotes() const { return showingPhotoNotes_; }
    void setShowingPhotoNotes(bool showing);
    bool showingSettingsNotes() const { return showingSettingsNotes_; }
    void setShowingSettingsNotes(bool showing);

    // --- Internal state readable by tools and tests ----------------------------------------------

    // How many breaks have begun since the model was made.
    qint64 animalSessionGeneration() const { return animalSessionGeneration_; }

signals:
    // Emitted after every change of a published field, following that field's own signal.
    void changed();

    void machineChanged();
    void nowChanged();
    void wiggleStartedChanged();
    void purrUntilChanged();
    void pettingStartedChanged();
    void restStartedChanged();
    void leaveStartedChanged();
    void departurePoseChanged();
    void catEnteredChanged();
    void overlayPresentedAtChanged();
    void screenPresentationSnapshotChanged();
    void animalPhotoChanged();
    void animalSourceChanged();
    void installedCatsChanged();
    void importedPackChanged();
    void importingAnimationChanged();
    void originalAnimalPhotoChanged();
    void cutoutAnimalPhotoChanged();
    void usingCutoutChanged();
    void removingBackgroundChanged();
    void animalScaleChanged();
    void photoEffectChanged();
    void rainbowOutlineChanged();
    void previewingPhotoEffectChanged();
    void showingAnimalProvenanceChanged();
    void showingPhotoNotesChanged();
    void showingSettingsNotesChanged();
    void animalScaleDraftChanged();
    void animalErrorChanged();
    void importingAnimalChanged();
    void settingsChanged();
    void settingsProblemChanged();
    void languageOverrideChanged();
    void languageChanged();

    // Called synchronously, last, inside the operation that changed the phase; never when the
    // phase stayed.
    void phaseDidChange(SessionPhase phase);
    // After each purr, before its sound plays, and after each click that starts the click action.
    void interactionDidOccur(DozelInteraction interaction);
    // After `selectLanguage`.
    void languageDidChange();

private:
    using Signal = void (DozelModel::*)();
    template <class T>
    void publish(T& field, T value, Signal signal);
    void setAnimalError(std::optional<QString> text);

    // Session
    // The single change funnel: applies an operation to the machine at a fresh clock reading and,
    // when the phase changed, the effects of entering the new phase, then `phaseDidChange`.
    void change(const std::function<void(SessionMachine&, Instant)>& operation);
    void setDepartureDuration(Seconds seconds);
    Seconds startingDeparture() const;
    void stopSound();

    // Persistence
    void restoreSettings();
    void restoreAnimal(const std::vector<InstalledCat>& cats);
    void storeSettings();
    // Publishes how a write of the settings or the language choice went.
    void noteWrite(const Preferences::Written& written);
    std::vector<InstalledCat> readInstalledCats() const;

    // Animal choice
    std::optional<QString> save(const AnimalSelection& selection);
    // Saves the selection; when that fails, shows the failure as the animal error (its words in
    // place of {0} in `failureKey`) and answers false, and the caller changes nothing.
    bool saveOrReport(const AnimalSelection& selection, const char* failureKey);
    void applyChoice(const AnimalSource& source, Seconds departure);
    std::optional<AnimationPack> packFor(const AnimalSource& source) const;
    bool breakIsNear() const;
    // Why the chosen pack does not load now, in the words of its error.
    QString packFailure(const AnimalSource& source) const;
    Seconds departureFor(const AnimalSource& source) const;

    // Photo and cutout
    void importPhotoFile(const QString& path, const PhotoLoader& loader,
                         std::function<void()> after);
    std::expected<void, QString> applyAnimal(const AnimalPhoto& photo);
    QUuid reserveRemoval();
    void performRemoval(const AnimalPhoto& photo, QUuid operation, const CutoutProcessor& processor,
                        std::function<void()> after);
    void finishRemoval(QUuid operation);
    void applyCutout(const AnimalPhoto& photo, const AnimalPhoto& result);
    // The photo versions and the imported pack with their persisted forms, announced.
    void publishOriginalPhoto(std::optional<AnimalPhoto> photo);
    void publishCutoutPhoto(std::optional<AnimalPhoto> photo);
    void publishImportedPack(std::optional<AnimationPack> pack);
    void announce(Signal signal);

    // Pack import
    void loadAnimation(const QString& folder, QUuid operation, qint64 generation,
                       const PackLoader& loader);
    void finishPackImport(QUuid operation);

    // Fields; published ones emit their signal when they change.
    SessionMachine machine_;
    Instant now_ = 0;
    std::optional<Instant> wiggleStarted_;
    std::optional<Instant> purrUntil_;
    std::optional<Instant> pettingStarted_;
    std::optional<Instant> restStarted_;
    std::optional<Instant> leaveStarted_;
    std::optional<CatPose> departurePose_;
    bool catEntered_ = false;
    std::optional<Instant> overlayPresentedAt_;
    std::optional<ScreenPresentationSnapshot> screenPresentationSnapshot_;
    // The photo shown is the cutout while `usingCutout_`, else the original: `animalPhoto()`
    // answers with one of the two, which keeps no third copy.
    AnimalSource animalSource_ = AnimalSource::builtIn(BuiltinCat::gingerPajama);
    std::vector<InstalledCat> installedCats_;
    std::shared_ptr<CatCatalogStore> catalogStore_;
    // What the selection file persists of the user's own animal, held for the whole run, and
    // what is decoded from it, let go between breaks (a photo decodes to about 7 MB of image,
    // alpha and outline; a pack keeps a visibility bit per pixel of every frame).
    std::optional<AnimationArchive> importedArchive_;
    std::optional<QByteArray> originalPNG_;
    std::optional<QByteArray> cutoutPNG_;
    mutable std::optional<AnimationPack> importedPack_;
    mutable std::optional<AnimalPhoto> originalAnimalPhoto_;
    mutable std::optional<AnimalPhoto> cutoutAnimalPhoto_;
    // The chosen source whose pack did not load since the last release: not asked again many
    // times a frame, and reported once.
    mutable std::optional<AnimalSource> unloadablePack_;
    std::optional<AnimalSource> reportedUnloadablePack_;
    bool importingAnimation_ = false;
    bool usingCutout_ = false;
    bool removingBackground_ = false;
    double animalScale_ = 1.0;
    PhotoEffect photoEffect_ = PhotoEffect::breathe;
    bool rainbowOutline_ = false;
    std::optional<Instant> photoPreviewStarted_;
    bool previewingPhotoEffect_ = false;
    bool showingAnimalProvenance_ = false;
    bool showingPhotoNotes_ = false;
    bool showingSettingsNotes_ = false;
    std::optional<double> animalScaleDraft_;
    std::optional<QString> animalError_;
    bool importingAnimal_ = false;
    SessionSettings settings_;
    std::optional<SettingsProblem> settingsProblem_;
    bool demo_ = false;
    std::optional<AppLanguage> languageOverride_;
    AppLanguage language_;
    std::shared_ptr<Preferences> preferences_;
    std::shared_ptr<Clock> clock_;
    QTimer* ticker_ = nullptr;
    PettingTracker petting_;
    std::unique_ptr<PurrPlayer> sound_;
    std::optional<AnimalStore> animalStore_;
    std::optional<QUuid> removalOperation_;
    qint64 animalSessionGeneration_ = 0;
    std::optional<QUuid> animationImportOperation_;

    PurrPlayerFactory makePurrPlayer_;
    std::shared_ptr<FileChooser> fileChooser_;
    PhotoLoader photoLoader_;
    PackLoader packLoader_;
};

// Assigns a published field and announces it; an equal value is not announced again.
template <class T>
void DozelModel::publish(T& field, T value, Signal signal) {
    if constexpr (std::equality_comparable<T>) {
        if (field == value)
            return;
    }
    field = std::move(value);
    emit(this->*signal)();
    emit changed();
}
