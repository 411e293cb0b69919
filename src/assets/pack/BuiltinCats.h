#pragma once

#include "assets/pack/AnimationManifest.h"
#include "assets/pack/AnimationPack.h"
#include "assets/pack/BuiltinCat.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Finds the folder of the built-in packs and loads their packs, manifests and chip thumbnails,
// each kept until the caches are emptied. Nothing here fails: a missing or broken pack is simply
// not there. Main thread only: the caches have no lock.
namespace BuiltinCats {

// The folder holding one pack folder per built-in cat, found on first use.
QString directory();

// The cat's pack folder when it holds an "animation.json"; none for the drawn cat. Looked up on
// disk on every call, in `directory()` unless another folder of packs is given.
std::optional<QString> folder(BuiltinCat cat);
std::optional<QString> folder(BuiltinCat cat, const QString& packsDirectory);

// The pack, loaded on first use; a load `preload` began is waited for and taken over.
std::optional<AnimationPack> pack(BuiltinCat cat);
std::optional<AnimationManifest> manifest(BuiltinCat cat);

// Begins loading the cat's pack on a worker thread, unless it is held or already loading, so that
// a window about to show it finds it made (or nearly) instead of loading it on the main thread
// then. Only `pack` takes the result; `emptyCaches` drops a load still running.
void preload(BuiltinCat cat);

// The first sleep frame, at most 132 pixels on its longer side, cropped to its visible pixels.
std::optional<QImage> thumbnail(BuiltinCat cat);

// Forgets every pack, manifest and thumbnail loaded so far, and any pack still loading: a pack
// holds its frames' PNGs (a few megabytes), worth keeping only while a break or a window shows it.
// Each is read again from its folder at the next call, so a folder changed in between is seen as it
// is now.
void emptyCaches();

// The cats that can be chosen now: the pack cats whose folders exist, then the drawn cat.
std::vector<BuiltinCat> selectable();
std::vector<BuiltinCat> selectable(const QString& packsDirectory);

// Where the packs may be, in order of preference: the installed "share/dozel/Cats" beside the
// executable's prefix, then the source tree's "assets/animations" for runs from a build folder.
QStringList directoryCandidates();

// The first candidate that holds the default cat's manifest, else the last candidate.
QString chooseDirectory(const QStringList& candidates);

} // namespace BuiltinCats
