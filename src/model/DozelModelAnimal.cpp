// Which animal a break shows and how the user changes it. Every change saves the complete new
// selection record first and touches the model only when that succeeded.
#include "assets/catalog/CatCatalogLocation.h"
#include "assets/io/ImageCodec.h"
#include "assets/pack/BuiltinCats.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "model/FailureText.h"
#include "model/ModelTexts.h"

namespace {

const char* const stopBreakToChangeCat = "请先停止休息，再更换猫咪。";
const char* const artworkMissing = "这只内置猫咪的素材不在本机，无法选择。";
// saveOrReport passes this key and the save failure's text to ModelTexts::withDetail.
const char* const catNotChanged = "无法更换猫咪，原动物未变更。{0}";
constexpr int chipPictureSide = 132;

} // namespace

// Edits are refused while the cat is on screen and while an import or background removal runs. The
// operations that change the selection on the user's request test this before they touch anything.
bool DozelModel::canEditAnimal() const {
    return !machine_.catVisible() && !importingAnimal_ && !removingBackground_ &&
           !importingAnimation_;
}

// Builds the whole record from the current members. The two arguments stand in for a value that is
// about to change but is not applied yet. With source installed("x"), for example, the record gets
// installedCatID "x", no builtinCatID and useAnimation false, yet still carries the photo, cutout
// and imported archive, so these outlive the choice of another cat.
AnimalSelection DozelModel::currentAnimalSelection(std::optional<double> scale,
                                                   std::optional<AnimalSource> source) const {
    const AnimalSource chosen = source.value_or(animalSource_);
    AnimalSelection selection;
    selection.png = originalPNG_;
    selection.scale = scale.value_or(animalScale_);
    selection.cutoutPNG = cutoutPNG_;
    selection.useCutout = usingCutout_;
    selection.effect = photoEffect_;
    selection.rainbowOutline = rainbowOutline_;
    selection.animation = importedArchive_;
    selection.useAnimation = chosen.isImportedAnimation();
    if (const auto cat = chosen.builtinCat())
        selection.builtinCatID = toRaw(*cat);
    // The photo has no field that names it: it is the choice when both IDs are empty and
    // useAnimation is false.
    selection.installedCatID = chosen.installedID();
    return selection;
}

// The result is the failure text, so nullopt means success. Without a store it is nullopt too, and
// the change then lives in memory only.
std::optional<QString> DozelModel::save(const AnimalSelection& selection) {
    if (!animalStore_)
        return std::nullopt;
    if (auto saved = animalStore_->save(selection); !saved)
        return failureText(saved.error());
    return std::nullopt;
}

// True means the caller may go on to change the model. On false the error is already set and the
// caller must return with the model's selection as it was.
bool DozelModel::saveOrReport(const AnimalSelection& selection, const char* failureKey) {
    if (const auto failure = save(selection)) {
        setAnimalError(ModelTexts::withDetail(failureKey, *failure));
        return false;
    }
    return true;
}

// The drawn cat and the photo have no pack, and a pack may fail to load; all of these get
// minimumDeparture.
Seconds DozelModel::departureFor(const AnimalSource& source) const {
    const auto pack = packFor(source);
    return pack ? pack->leaveDuration() : SessionMachine::minimumDeparture;
}

// Steps 5 to 8 shared by the four select operations, once the record is saved.
void DozelModel::applyChoice(const AnimalSource& source, Seconds departure) {
    publish(animalSource_, source, &DozelModel::animalSourceChanged);
    setPreviewingPhotoEffect(false);
    setDepartureDuration(departure);
    setAnimalError(std::nullopt);
}

void DozelModel::selectBuiltinCat(BuiltinCat cat) {
    if (!canEditAnimal()) {
        setAnimalError(L10n::text(stopBreakToChangeCat));
        return;
    }
    const AnimalSource source = AnimalSource::builtIn(cat);
    // Choosing is the user's retry: a folder mended since is read again.
    unloadablePack_.reset();
    // Loading before the save keeps a cat without usable artwork out of the record. The drawn cat
    // is the one built-in cat that may pass without a pack.
    const auto pack = packFor(source);
    if (cat != BuiltinCat::drawn && !pack) {
        setAnimalError(L10n::text(artworkMissing));
        return;
    }
    if (!saveOrReport(currentAnimalSelection(std::nullopt, source), catNotChanged))
        return;
    applyChoice(source, pack ? pack->leaveDuration() : SessionMachine::minimumDeparture);
}

void DozelModel::selectInstalledCat(const QString& id) {
    if (!canEditAnimal()) {
        setAnimalError(L10n::text(stopBreakToChangeCat));
        return;
    }
    const AnimalSource source = AnimalSource::installed(id);
    // packFor answers nullopt for the remembered source without reading its folder, so without
    // this reset a repaired folder would still be refused here.
    unloadablePack_.reset();
    const auto pack = packFor(source);
    if (!pack) {
        setAnimalError(L10n::text(artworkMissing));
        return;
    }
    if (!saveOrReport(currentAnimalSelection(std::nullopt, source), catNotChanged))
        return;
    applyChoice(source, pack->leaveDuration());
}

void DozelModel::selectPhotoAnimal() {
    // The PNG is tested, not the decoded photo, which may have been released between breaks.
    if (!canEditAnimal() || !originalPNG_)
        return;
    const AnimalSource source = AnimalSource::photo();
    if (!saveOrReport(currentAnimalSelection(std::nullopt, source), "无法切换到你的照片：{0}"))
        return;
    applyChoice(source, SessionMachine::minimumDeparture);
}

void DozelModel::selectAnimation(bool useImportedPack) {
    if (!canEditAnimal())
        return;
    // importedPack() decodes the archive if the pack is not held, so this also refuses an archive
    // that does not decode. The pack then stays held for the dereference below.
    if (useImportedPack && !importedPack())
        return;
    const AnimalSource source =
        useImportedPack ? AnimalSource::importedAnimation() : AnimalSource::photo();
    if (!saveOrReport(currentAnimalSelection(std::nullopt, source), "无法切换动画：{0}"))
        return;
    applyChoice(source, useImportedPack ? importedPack()->leaveDuration()
                                        : SessionMachine::minimumDeparture);
}

void DozelModel::restoreBuiltInAnimal() {
    if (!canEditAnimal()) {
        setAnimalError(L10n::text("请先停止休息，再恢复默认动物。"));
        return;
    }
    // Starts from an empty record instead of currentAnimalSelection, so the photo, cutout and
    // imported animation leave the saved record as well.
    AnimalSelection defaults;
    defaults.builtinCatID = toRaw(BuiltinCat::gingerPajama);
    if (!saveOrReport(defaults, "无法保存更改，原动物未变更。{0}"))
        return;
    // The photo goes before anything is announced, so no signal finds it half there.
    originalPNG_.reset();
    // The decoded copies must go together with their PNGs: originalAnimalPhoto() and
    // cutoutAnimalPhoto() return a held copy without looking at the PNG again.
    originalAnimalPhoto_.reset();
    cutoutPNG_.reset();
    cutoutAnimalPhoto_.reset();
    announce(&DozelModel::animalPhotoChanged);
    publishImportedPack(std::nullopt);
    const AnimalSource ginger = AnimalSource::builtIn(BuiltinCat::gingerPajama);
    publish(animalSource_, ginger, &DozelModel::animalSourceChanged);
    // Unlike selectBuiltinCat, a pack that does not load does not stop the restore; the departure
    // is then minimumDeparture.
    setDepartureDuration(departureFor(ginger));
    announce(&DozelModel::originalAnimalPhotoChanged);
    announce(&DozelModel::cutoutAnimalPhotoChanged);
    publish(usingCutout_, false, &DozelModel::usingCutoutChanged);
    publish(photoEffect_, PhotoEffect::breathe, &DozelModel::photoEffectChanged);
    publish(rainbowOutline_, false, &DozelModel::rainbowOutlineChanged);
    setPreviewingPhotoEffect(false);
    publish(animalScale_, 1.0, &DozelModel::animalScaleChanged);
    setAnimalError(std::nullopt);
}

void DozelModel::refreshInstalledCats() {
    // The new list has to be in place first, because the search below decides from it whether the
    // chosen cat still exists.
    publish(installedCats_, readInstalledCats(), &DozelModel::installedCatsChanged);
    if (catalogStore_)
        catalogStore_->emptyCaches();
    unloadablePack_.reset();

    const auto chosenID = animalSource_.installedID();
    if (!chosenID)
        return;
    for (const InstalledCat& cat : installedCats_) {
        if (cat.id == *chosenID)
            return;
    }

    // The chosen catalog cat is gone: fall back to what the stored record still names.
    AnimalSelection record;
    if (animalStore_) {
        if (auto loaded = animalStore_->load())
            record = *loaded;
    }
    record.installedCatID.reset();

    // Stays the answer when no branch below matches, as with an unknown built-in ID and neither
    // photo nor animation. Example: a record with a photo, no built-in ID and useAnimation false
    // passes the first three tests and ends at the photo.
    AnimalSource source = AnimalSource::builtIn(BuiltinCat::gingerPajama);
    const auto builtIn =
        record.builtinCatID ? builtinCatFromRaw(*record.builtinCatID) : std::nullopt;
    if (builtIn)
        source = AnimalSource::builtIn(*builtIn);
    else if (!record.builtinCatID && !record.png && !record.animation)
        source = AnimalSource::builtIn(BuiltinCat::gingerPajama);
    else if (importedArchive_ && record.useAnimation)
        source = AnimalSource::importedAnimation();
    else if (originalPNG_)
        source = AnimalSource::photo();

    // If this save fails, animalSource_ goes on naming the removed cat and the error is shown.
    if (!saveOrReport(record, catNotChanged))
        return;
    publish(animalSource_, source, &DozelModel::animalSourceChanged);
    setDepartureDuration(departureFor(source));
}

std::vector<AnimalSource> DozelModel::animalChoices() const {
    std::vector<AnimalSource> choices;
    for (const BuiltinCat cat : BuiltinCats::selectable())
        choices.push_back(AnimalSource::builtIn(cat));
    for (const InstalledCat& cat : installedCats_)
        choices.push_back(AnimalSource::installed(cat.id));
    if (originalPNG_)
        choices.push_back(AnimalSource::photo());
    // An imported pack that equals a built-in cat is left out, so the same animal is not offered
    // twice.
    if (importedArchive_ && !builtInTwinOfImportedPack())
        choices.push_back(AnimalSource::importedAnimation());
    return choices;
}

// Maps a left-out imported pack to its built-in twin, so the focus falls on an entry
// animalChoices() contains. The selection itself does not change.
AnimalSource DozelModel::focusedAnimalChoice() const {
    if (animalSource_.isImportedAnimation()) {
        if (const auto twin = builtInTwinOfImportedPack())
            return AnimalSource::builtIn(*twin);
    }
    return animalSource_;
}

// Only the manifests are compared, not the frames. The drawn cat is skipped because it has no pack
// to match.
std::optional<BuiltinCat> DozelModel::builtInTwinOfImportedPack() const {
    if (!importedArchive_)
        return std::nullopt;
    for (const BuiltinCat cat : BuiltinCats::selectable()) {
        if (cat == BuiltinCat::drawn)
            continue;
        const auto manifest = BuiltinCats::manifest(cat);
        if (manifest && *manifest == importedArchive_->manifest)
            return cat;
    }
    return std::nullopt;
}

QString DozelModel::catalogTitle(const QString& id) const {
    for (const InstalledCat& cat : installedCats_) {
        if (cat.id == id)
            return cat.displayName;
    }
    // A cat no longer in the list is shown by its ID.
    return id;
}

QImage DozelModel::photoThumbnail() const {
    // Decoded small from the PNG: the chip shows it small, and the window showing it need not
    // hold the photo decoded at full size while another animal is chosen.
    if (!originalPNG_)
        return {};
    const auto image =
        ImageCodec::decode(*originalPNG_, ImageFormat::png, chipPictureSide,
                           double(AnimalPhoto::maximumSide) * AnimalPhoto::maximumSide);
    // A failed decode gives the same null image as having no photo.
    return image ? *image : QImage();
}

QImage DozelModel::importedSleepFrame() const {
    // From the archive's PNG: the chip needs one small picture, not the whole pack decoded.
    if (!importedArchive_)
        return {};
    const auto& clips = importedArchive_->manifest.clips;
    const auto sleep = clips.find(toRaw(AnimationClip::sleep));
    // The empty test must come before front(), which needs at least one entry.
    if (sleep == clips.end() || sleep->isEmpty())
        return {};
    // The clip lists frame names, and the first one is the key into the archive's frames. A name
    // without a frame gives a null image.
    const auto png = importedArchive_->frames.find(sleep->front());
    if (png == importedArchive_->frames.end())
        return {};
    AnimationFrame frame;
    frame.png = *png;
    return frame.decodedImage();
}
