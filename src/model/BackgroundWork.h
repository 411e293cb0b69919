#pragma once

#include "assets/pack/AnimationPack.h"
#include "assets/photo/AnimalPhoto.h"

#include <QFuture>
#include <QString>

#include <expected>
#include <functional>

// The slow work the model starts and awaits: reading a photo file, cutting the animal out of a
// photo and loading an animation pack folder. Each returns a future that is fulfilled off the GUI
// thread (or by a test); the error is the failure's user-facing description. A future that is
// cancelled without a result counts as a cancellation, which the model drops without a message.
using PhotoResult = std::expected<AnimalPhoto, QString>;
using PackResult = std::expected<AnimationPack, QString>;

using PhotoLoader = std::function<QFuture<PhotoResult>(const QString& path)>;
using CutoutProcessor = std::function<QFuture<PhotoResult>(const AnimalPhoto& photo)>;
using PackLoader = std::function<QFuture<PackResult>(const QString& folder)>;

// The standard forms, each run on the global thread pool.
namespace BackgroundWork {

PhotoLoader photoFileReader();
CutoutProcessor backgroundRemover();
PackLoader packFolderLoader();

// The application is quitting: a cutout still running stops at its next step rather than make
// the exit wait for it (its result would reach nobody).
void stopForQuit();

} // namespace BackgroundWork
