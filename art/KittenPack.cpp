/*
 * Assembles the kitten pack the same way as ginger's: poses are registered as named drawings, and
 * the clips list those names in playing order. The difference is that this figure rests above the
 * floor, so it bobs through dy while asleep and travels by drifting, without landings or dust. The
 * sleep and pet loops compute their poses from sine waves, while the click, drift and leave poses
 * are set by hand. The squash and drowsy drawings from the click also finish the entry.
 */
#include "PackDesign.h"

#include <cmath>
#include <numbers>

// A small grey kitten in indigo space pyjamas printed with gold stars, dozing as it floats above
// the floor. It drifts in from the upper right, bobs as it sleeps, purrs when stroked, wiggles
// when clicked and floats off to the upper left.
namespace PackDesigns {

namespace {

// Private to this file, like awake below; the ginger file has its own of both names, and the
// unnamed namespaces keep them from clashing.
constexpr double tau = 2 * std::numbers::pi;

FigurePose awake(Eyes eyes) {
    FigurePose pose;
    pose.eyes = eyes;
    pose.blush = 0.4;
    return pose;
}

} // namespace

// Uses 8 sleep, 4 pet, 5 click, 3 drift-in, 1 leave, 4 drift-away and 1 empty drawing: 26, under
// the limit of 32 in PackWriter's check.
PackDesign spaceKitten() {
    PackDesign pack;
    pack.folder = QStringLiteral("space-pajama-kitten");
    pack.name = QStringLiteral("Space-Pyjama Kitten");
    pack.author = QStringLiteral("Dozel");
    pack.rights = QStringLiteral(
        "Original artwork made for Dozel, painted by its own drawing program; shipped with Dozel.");
    pack.fps = 12;
    pack.style = FigureStyles::spaceKitten();
    // The ground point is 46 pixels above the floor, so even at rest the shadow counts as 46 / 60,
    // about 0.77, airborne. That narrows it from 92 to about 71 pixels and takes its alpha from
    // 0.09 to about 0.06.
    pack.stage = Stage{QPointF(244, 200), 246, 92, 0.09};

    QStringList sleep;
    constexpr int sleepDrawings = 8;
    for (int i = 0; i < sleepDrawings; ++i) {
        // Stops at 7 / 8, because 1 would repeat the drawing at 0.
        const double t = double(i) / sleepDrawings;
        FigurePose pose;
        pose.breath = -std::cos(tau * t);
        // Bobs 3 pixels either way. The offset of 0.8 puts the highest point near t = 0.12, well
        // away from the fullest breath at 0.5. The shadow reacts too, since the renderer works out
        // its height from dy.
        pose.dy = -3 * std::sin(tau * t + 0.8);
        pose.capSwing = 0.6 * std::sin(tau * t - 0.6);
        pose.tailWave = 0.45 * std::sin(tau * t + 1.2);
        pose.snorePhase = t;
        // Once a loop an ear twitches in its sleep.
        pose.earPerk = i == 5 ? 0.6 : 0.0;
        // Zero still shows twinkles, as only a negative phase turns them off. Sharing t with the
        // snore makes both loops restart together.
        pose.sparklePhase = t;
        sleep << pack.add(frameName(QStringLiteral("sleep"), i + 1), pose);
    }

    QStringList pet;
    constexpr int petDrawings = 4;
    for (int j = 0; j < petDrawings; ++j) {
        const double f = double(j) / petDrawings;
        FigurePose pose;
        pose.eyes = Eyes::Content;
        pose.mouth = Mouth::Smile;
        pose.blush = 1.0;
        pose.headLift = 0.4;
        // Four drawings at quarter turns give 0, 8, 0, -8 degrees, one whole swing.
        pose.headTilt = 8 * std::sin(tau * f);
        pose.earPerk = -0.5;
        pose.tailLift = 0.2;
        // The offset of 1 keeps the tail moving while the head passes through the middle: at f = 0
        // it is at sin(1), about 0.84.
        pose.tailWave = std::sin(tau * f + 1);
        // Opposite to the head, and exactly filling the -1 .. 1 range at a tilt of 8.
        pose.capSwing = -pose.headTilt / 8;
        pose.breath = 0.3;
        // Goes 0.15, 0.38, 0.61, 0.84, so the hearts rise evenly without passing 1.
        pose.heartPhase = 0.15 + 0.23 * j;
        pet << pack.add(frameName(QStringLiteral("pet"), j + 1), pose);
    }

    FigurePose startled = awake(Eyes::Wide);
    startled.startled = true;
    startled.mouth = Mouth::Oh;
    startled.earPerk = 1;
    startled.stretch = 0.12;
    startled.dy = -7;
    startled.headLift = 0.55;
    startled.tailLift = 0.85;
    startled.pawReach = 0.6;

    FigurePose squash = awake(Eyes::Wide);
    squash.mouth = Mouth::Oh;
    squash.earPerk = 0.8;
    // Drawn 0.89 as tall and about 1.06 as wide.
    squash.stretch = -0.11;
    squash.headLift = 0.45;
    squash.tailLift = 0.85;
    squash.capSwing = 0.8;

    FigurePose wiggleLeft = awake(Eyes::Open);
    wiggleLeft.mouth = Mouth::Smile;
    wiggleLeft.lean = -6;
    wiggleLeft.stretch = 0.04;
    wiggleLeft.headTilt = -9;
    wiggleLeft.headLift = 0.45;
    wiggleLeft.tailLift = 0.85;
    wiggleLeft.tailWave = -1;
    wiggleLeft.capSwing = -1;
    wiggleLeft.earPerk = 0.5;

    // Starts as a copy, so whatever is changed in the shared face and lifts above reaches both
    // wiggles.
    FigurePose wiggleRight = wiggleLeft;
    wiggleRight.lean = 6;
    wiggleRight.stretch = -0.03;
    wiggleRight.headTilt = 9;
    wiggleRight.tailWave = 1;
    wiggleRight.capSwing = 1;

    // Half-way back to sleep: the head and tail are nearly down, which softens the step from the
    // wide-awake poses to the sleeping ones.
    FigurePose drowsy = awake(Eyes::Content);
    drowsy.headLift = 0.15;
    drowsy.tailLift = 0.2;
    drowsy.blush = 0.6;

    const QString click1 = pack.add(frameName(QStringLiteral("click"), 1), startled);
    const QString click2 = pack.add(frameName(QStringLiteral("click"), 2), squash);
    const QString click3 = pack.add(frameName(QStringLiteral("click"), 3), wiggleLeft);
    const QString click4 = pack.add(frameName(QStringLiteral("click"), 4), wiggleRight);
    const QString click5 = pack.add(frameName(QStringLiteral("click"), 5), drowsy);

    // Drifting: in from the upper right, growing nearer; off to the upper left, shrinking and
    // fading, with twinkles around it.
    auto drift = [](double dx, double dy, double scale, double opacity, double twinkle) {
        // The body language is the same for arriving and leaving; only place, size, opacity and
        // twinkle change from one drawing to the next.
        FigurePose pose = awake(Eyes::Open);
        pose.mouth = Mouth::Smile;
        pose.dx = dx;
        pose.dy = dy;
        pose.scale = scale;
        pose.opacity = opacity;
        pose.headLift = 0.5;
        pose.earPerk = 0.4;
        pose.tailLift = 0.8;
        pose.tailWave = 0.6;
        pose.pawReach = 0.8;
        // Leans anticlockwise, to the left, which is the direction of travel both ways: dx falls
        // from 96 to 18 coming in and from -30 to -110 going out.
        pose.lean = -7;
        pose.capSwing = 1;
        pose.sparklePhase = twinkle;
        return pose;
    };
    const QString driftIn = QStringLiteral("drift-in");
    // Closes in on dx 0 and full size, where click2 takes over in the entry clip.
    const QStringList driftsIn = {
        pack.add(frameName(driftIn, 1), drift(96, -44, 0.55, 0.35, 0.1)),
        pack.add(frameName(driftIn, 2), drift(56, -24, 0.76, 0.72, 0.3)),
        pack.add(frameName(driftIn, 3), drift(18, -7, 0.94, 1.0, 0.5)),
    };

    FigurePose rising = awake(Eyes::Open);
    rising.mouth = Mouth::Smile;
    rising.headLift = 0.6;
    rising.tailLift = 0.7;
    rising.earPerk = 0.5;
    rising.stretch = 0.06;
    rising.dy = -5;
    const QString leave1 = pack.add(frameName(QStringLiteral("leave"), 1), rising);
    const QString driftAway = QStringLiteral("drift-away");
    // From 14 pixels above rest the shadow's height effect is at its limit, 46 + 14 = 60, so in
    // these drawings the shadow shrinks and fades further only through scale and opacity.
    const QStringList driftsAway = {
        pack.add(frameName(driftAway, 1), drift(-30, -22, 0.85, 0.85, 0.2)),
        pack.add(frameName(driftAway, 2), drift(-62, -40, 0.66, 0.58, 0.45)),
        pack.add(frameName(driftAway, 3), drift(-90, -54, 0.48, 0.32, 0.7)),
        pack.add(frameName(driftAway, 4), drift(-110, -64, 0.34, 0.12, 0.9)),
    };
    // An empty drawing, so the leave clip ends with nothing on screen.
    const QString gone = pack.add(QStringLiteral("gone.png"), std::nullopt);

    // Entry and leave both have 6 frames, 0.5 s at 12 a second. The check's 0.7 s leaves room for
    // two more in either, 8 / 12 = 0.67 s.
    pack.clips = {
        {QStringLiteral("entry"),
         {driftsIn[0], driftsIn[1], driftsIn[2], click2, click5, sleep.first()}},
        {QStringLiteral("sleep"), onTwos(sleep)},
        {QStringLiteral("pet"), onTwos(pet)},
        {QStringLiteral("click"), {click1, click2, click3, click4, click3, click5}},
        {QStringLiteral("leave"),
         {leave1, driftsAway[0], driftsAway[1], driftsAway[2], driftsAway[3], gone}},
    };
    return pack;
}

} // namespace PackDesigns
