#pragma once

#include "core/Instant.h"
#include "core/overlay/OverlayPresentation.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "core/photo/PhotoEffect.h"
#include "core/photo/ScreenPhotoPlacement.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/AnimalFrame.h"

#include <QRectF>
#include <QString>

#include <optional>

class DozelModel;

// What the screen overlay draws at one instant, derived once per redraw from the model: the
// instant itself (the presentation snapshot's, so that the controller's hit test at that instant
// sees the same animal), the animal's placement, fade and frame, and the texts of the countdown
// card and the dismissal plate.
struct ScreenOverlayFrame {
    // How the view was asked to draw.
    struct Request {
        bool animated = true;              // false draws a still picture
        std::optional<Instant> reviewDate; // a fixed instant, for review renders
        bool reviewReducedMotion = false;  // forces reduced motion, for review renders
        bool reduceMotion = false;         // the environment's setting
        bool trayAvailable = true;         // a tray shows our icon, whose menu stops a break
    };

    Instant instant = 0;
    bool reduced = true;
    PhotoEffect effect = PhotoEffect::breathe;
    ScreenPhotoPlacement placement;
    OverlayPresentation presentation;
    bool interactive = false; // the break may end early: the plate is a button
    AnimalArtworkFields artworkFields;
    AnimalFrame animal;

    QString countdownText;    // the remaining time, or "…" while leaving
    double countdownSize = 0; // the countdown's font size before any shrinking to fit
    QString countdownAccessibleText;
    QString animalLabel; // the animal's spoken name and how to use it
    QString animalHint;
    QString dismissalLabel;
    QString dismissalHelp;

    static ScreenOverlayFrame make(const DozelModel& model, const ScreenOverlayLayout& layout,
                                   const Request& request);

    // Where the animal's art space lies in the view, after its entry or departure slide.
    QRectF animalCanvas() const;

    // The countdown's font size: 0.54 of the rectangle's height, the width over 0.68 per
    // character of the countdown, at most 54 points.
    static double countdownFontSize(const QRectF& countdown, qsizetype characters);
    // The dismissal label's size: 0.38 of the rectangle's height, at most 13 points.
    static double dismissalFontSize(const QRectF& dismiss);
};
