/*
 * Makes the standard loaders: each returned function starts a pool task and turns a failure into
 * the text its future delivers. The cutouts also share one stop source, which `stopForQuit` trips.
 */
#include "model/BackgroundWork.h"

#include "assets/photo/BackgroundRemoval.h"
#include "model/FailureText.h"

#include <QtConcurrent>

#include <stop_token>

namespace BackgroundWork {

PhotoLoader photoFileReader() {
    return [](const QString& path) {
        // The path is captured by value, because the task can outlive the caller's string.
        return QtConcurrent::run([path]() -> PhotoResult {
            auto photo = AnimalPhoto::read(path);
            if (!photo)
                return std::unexpected(failureText(photo.error()));
            return std::move(*photo);
        });
    };
}

namespace {

// Made on first use and shared by the whole process. A stop request cannot be taken back, so a
// cutout begun after it gets a token that is already stopped.
std::stop_source& quitting() {
    static std::stop_source source;
    return source;
}

} // namespace

void stopForQuit() {
    quitting().request_stop();
}

CutoutProcessor backgroundRemover() {
    return [](const AnimalPhoto& photo) {
        return QtConcurrent::run([photo]() -> PhotoResult {
            auto cutout = BackgroundRemoval::remove(photo, quitting().get_token());
            if (!cutout)
                return std::unexpected(BackgroundRemoval::describe(cutout.error()));
            return std::move(*cutout);
        });
    };
}

PackLoader packFolderLoader() {
    return [](const QString& folder) {
        return QtConcurrent::run([folder]() -> PackResult {
            auto pack = AnimationPack::load(folder);
            if (!pack)
                return std::unexpected(failureText(pack.error()));
            return std::move(*pack);
        });
    };
}

} // namespace BackgroundWork
