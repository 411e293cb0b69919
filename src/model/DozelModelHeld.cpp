// What the model keeps of the animal between breaks: only what the selection file persists. The
// decoded pictures (packs, the photo and its cutout) are made from it when a window or a break
// asks for them and let go when nothing shows the animal, before the freed memory is given back.
#include "assets/pack/BuiltinCats.h"
#include "model/DozelModel.h"
#include "model/ModelTexts.h"

#include <QDir>

namespace {

// How long before a break its animal is made: long enough for a pack to load on a busy machine,
// short enough that a pack held for it is not held long.
constexpr Seconds animalWarmUp = 3;

const char* const packDoesNotLoad = "所选猫咪的素材无法载入，载入前休息时会显示手绘猫咪。{0}";

std::optional<AnimalPhoto> decodedAgain(const QByteArray& png) {
    // These bytes are a photo's own PNG, held in memory since it decoded, so they decode again.
    auto photo = AnimalPhoto::decodeOwnPng(png);
    return photo ? std::optional<AnimalPhoto>(std::move(*photo)) : std::nullopt;
}

} // namespace

const std::optional<AnimalPhoto>& DozelModel::originalAnimalPhoto() const {
    if (originalPNG_ && !originalAnimalPhoto_)
        originalAnimalPhoto_ = decodedAgain(*originalPNG_);
    return originalAnimalPhoto_;
}

const std::optional<AnimalPhoto>& DozelModel::cutoutAnimalPhoto() const {
    if (cutoutPNG_ && !cutoutAnimalPhoto_)
        cutoutAnimalPhoto_ = decodedAgain(*cutoutPNG_);
    return cutoutAnimalPhoto_;
}

const std::optional<AnimalPhoto>& DozelModel::animalPhoto() const {
    return usingCutout_ ? cutoutAnimalPhoto() : originalAnimalPhoto();
}

const std::optional<AnimationPack>& DozelModel::importedPack() const {
    if (importedArchive_ && !importedPack_) {
        // The archive is the pack's normalised form, which decoded before.
        if (auto pack = AnimationPack::decode(*importedArchive_))
            importedPack_ = std::move(*pack);
    }
    return importedPack_;
}

void DozelModel::announce(Signal signal) {
    emit(this->*signal)();
    emit changed();
}

void DozelModel::publishOriginalPhoto(std::optional<AnimalPhoto> photo) {
    originalPNG_ = photo ? std::optional<QByteArray>(photo->png) : std::nullopt;
    originalAnimalPhoto_ = std::move(photo);
    announce(&DozelModel::originalAnimalPhotoChanged);
}

void DozelModel::publishCutoutPhoto(std::optional<AnimalPhoto> photo) {
    cutoutPNG_ = photo ? std::optional<QByteArray>(photo->png) : std::nullopt;
    cutoutAnimalPhoto_ = std::move(photo);
    announce(&DozelModel::cutoutAnimalPhotoChanged);
}

void DozelModel::publishImportedPack(std::optional<AnimationPack> pack) {
    importedArchive_ = pack ? std::optional<AnimationArchive>(pack->archive()) : std::nullopt;
    importedPack_ = std::move(pack);
    announce(&DozelModel::importedPackChanged);
}

bool DozelModel::breakIsNear() const {
    const auto deadline = machine_.deadline();
    return machine_.phase() == SessionPhase::working && deadline &&
           *deadline - clock_->now() <= animalWarmUp;
}

void DozelModel::releaseAnimal() {
    if (machine_.catVisible() || breakIsNear())
        return;
    BuiltinCats::emptyCaches();
    if (catalogStore_)
        catalogStore_->emptyCaches();
    importedPack_.reset();
    originalAnimalPhoto_.reset();
    cutoutAnimalPhoto_.reset();
    // A folder repaired in the meantime loads at the next need.
    unloadablePack_.reset();
    reportedUnloadablePack_.reset();
}

void DozelModel::holdAnimal() {
    const bool hasPack = animationPack().has_value();
    displayedPhoto();
    if (!hasPack && unloadablePack_ == animalSource_ && reportedUnloadablePack_ != animalSource_) {
        reportedUnloadablePack_ = animalSource_;
        setAnimalError(ModelTexts::withDetail(packDoesNotLoad, packFailure(animalSource_)));
    }
}

QString DozelModel::packFailure(const AnimalSource& source) const {
    QString folder;
    if (const auto cat = source.builtinCat())
        folder = QDir(BuiltinCats::directory()).filePath(toRaw(*cat));
    else if (const auto id = source.installedID(); id && catalogStore_)
        folder = catalogStore_->folder(*id);
    const auto loaded = AnimationPack::load(folder);
    return loaded ? QString() : describe(loaded.error());
}
