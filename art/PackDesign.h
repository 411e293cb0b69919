#pragma once

#include "FigurePose.h"
#include "FigureStyle.h"
#include "FrameRenderer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One distinct drawing of a pack, under its file name. No pose is an empty frame.
struct PackFrame {
    QString name;
    std::optional<FigurePose> pose;
};

// A clip as the manifest lists it: frame names in playing order, repeats allowed.
struct PackClip {
    QString name;
    QStringList frames;
};

// Everything needed to paint and write one built-in pack.
struct PackDesign {
    QString folder; // the built-in cat's raw value
    QString name;
    QString author;
    QString rights;
    double fps = 12;
    FigureStyle style;
    Stage stage;
    QList<PackFrame> frames;
    QList<PackClip> clips;

    // Adds a drawing and hands back its file name, for the clip lists.
    QString add(const QString& fileName, std::optional<FigurePose> pose) {
        frames.append({fileName, std::move(pose)});
        return fileName;
    }
};

namespace PackDesigns {

PackDesign ginger();
PackDesign spaceKitten();

// Each name twice: the drawing holds for two frames, the usual pace of hand-drawn animation.
QStringList onTwos(const QStringList& names);

// "prefix-01.png", "prefix-02.png", ...
QString frameName(const QString& prefix, int number);

} // namespace PackDesigns
