#pragma once

#include "FigurePose.h"
#include "FigureStyle.h"

#include <QPainterPath>
#include <QTransform>

class QPainter;

// Paints one cat in pyjamas, lying curled up with its head on its front paws, in the figure's own
// space (see FigureStyle). The caller places, squashes and fades the figure as a whole.
class FigurePainter {
public:
    FigurePainter(QPainter& painter, const FigureStyle& style, const FigurePose& pose);

    // The cat itself.
    void paint();
    // Whiskers and what floats around the cat (snores, hearts, twinkles, surprise): fine or
    // fading marks that are painted over the figure's light rim rather than given one.
    void paintAccents();

private:
    void paintTail();
    void paintBody();
    void paintPlanetPatch(QPointF centre);
    void paintHindLeg();
    void paintFrontLegs();
    void paintEars();
    void paintHead();
    void paintCap();
    void paintFace();
    void paintEyes();
    void paintWhiskers();
    void paintSnore();
    void paintHearts();
    void paintStartle();
    void paintSparkles();

    // Prints the pyjama fabric over `shape`. The pattern runs in `patternSpace` (stripes go along
    // its y axis), so sleeves and the cap can have theirs across their length.
    void paintFabric(const QPainterPath& shape, const QTransform& patternSpace);
    // Fabric shape: flat cloth, print, soft shading and an outline.
    void paintClothPiece(const QPainterPath& shape, const QTransform& patternSpace);
    void paintFurPiece(const QPainterPath& shape, double shading = 1.0);
    void paintTrimPiece(const QPainterPath& shape);

    QPainterPath bodyPath() const;
    QPainterPath tailPath() const;
    QList<QPointF> tailCentre() const;

    QPainter& p;
    const FigureStyle& s;
    const FigurePose& pose;
    QTransform breathing; // the chest rising and falling, about the ground line
    QTransform head;      // head space (origin at the head's centre) to figure space
};
