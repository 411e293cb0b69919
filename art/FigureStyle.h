#pragma once

#include <QColor>
#include <QPointF>

#include <array>

// The fabric printed on the pyjamas.
enum class Fabric { Stripes, Stars };

// What hangs from the tip of the nightcap.
enum class CapTip { Pompom, Star };

// Everything that makes one character look like itself: colours and proportions. Positions are
// in the figure's own space: frame pixels, origin on the ground under the middle of the figure,
// y growing downwards (so the figure lies at negative y).
struct FigureStyle {
    // Lines and light.
    QColor ink;
    QColor shadowTint;
    QColor rim; // the thin light edge round the whole figure that keeps it clear on dark desktops
    double line = 2.6;

    // Fur.
    QColor fur;
    QColor furLight;
    QColor furMarking;
    QColor muzzle;
    QColor innerEar;
    QColor nose;
    QColor blush;
    QColor eye;
    bool tabbyMarkings = true;

    // Pyjamas.
    Fabric fabric = Fabric::Stripes;
    QColor cloth;
    QColor clothShadow;
    QColor clothPattern;
    QColor clothPatternSmall;
    QColor trim;
    QColor piping;
    bool planetPatch = false; // a ringed planet sewn on the hind leg
    CapTip capTip = CapTip::Pompom;
    QColor capTipColour;

    // Body, lying on its side with the head towards the left.
    QPointF bodyCentre;
    double bodyRx = 0;
    double bodyRy = 0;
    QPointF haunchCentre;
    double haunchRadius = 0;

    // Head in its resting place on the front paws.
    QPointF headCentre;
    double headRx = 0;
    double headRy = 0;
    double headLiftRange = 0;
    double earSize = 0;
    double eyeSize = 0;
    double capLength = 0;

    // Paws.
    QPointF frontPawNear;
    QPointF frontPawFar;
    QPointF shoulder;
    QPointF hindPaw;
    double pawRx = 0;
    double pawRy = 0;
    double sleeveWidth = 0;

    // Tail: a two-segment curve (seven control points) curled round the front while asleep and
    // raised behind while awake.
    std::array<QPointF, 7> tailCurled;
    std::array<QPointF, 7> tailRaised;
    double tailWidth = 0;
    double tailTipWidth = 0;

    // Snore letters float up from here.
    QPointF snoreOrigin;
};

namespace FigureStyles {
FigureStyle ginger();
FigureStyle spaceKitten();
} // namespace FigureStyles
