#pragma once

#include <QString>

// Why the on-device cutout produced no usable result. The original photo is never touched, which
// every description tells the user.
struct BackgroundRemovalError {
    enum class Kind {
        engineFailure,     // the segmentation itself failed; `detail` holds its own words
        unsupportedSystem, // this build has no segmentation engine
        noForeground,      // nothing could be told apart from the background
        invalidResult,     // the mask or the masked image is unusable, or nothing became clear
    };
    Kind kind = Kind::invalidResult;
    QString detail; // only for engineFailure; shown on a line of its own, not in the description

    static BackgroundRemovalError engineFailure(QString detail) {
        return {Kind::engineFailure, std::move(detail)};
    }
    static BackgroundRemovalError unsupportedSystem() { return {Kind::unsupportedSystem, {}}; }
    static BackgroundRemovalError noForeground() { return {Kind::noForeground, {}}; }
    static BackgroundRemovalError invalidResult() { return {Kind::invalidResult, {}}; }

    // The translated text for the user (without the engine's detail).
    QString description() const;

    bool operator==(const BackgroundRemovalError&) const = default;
};

// A cutout stopped by its caller between two steps of the work. Callers drop it silently.
struct CutoutCancelled {
    QString description() const { return QStringLiteral("cancelled"); }
    bool operator==(const CutoutCancelled&) const = default;
};
