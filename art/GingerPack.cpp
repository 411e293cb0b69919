/*
 * Assembles the ginger pack as a list of distinct drawings plus the clips that play them. Each
 * pose starts from the sleeping defaults or from a small helper, gets its differences set, and is
 * registered with pack.add, which returns the file name. The clip lists at the end are made of
 * those names, so one drawing can serve several clips without being painted again. PackWriter
 * later renders the design and checks its names, clip lengths and resting frames.
 */
#include "PackDesign.h"

#include <cmath>
#include <numbers>

// The default animal: a round ginger cat in blue striped pyjamas and a nightcap, asleep on the
// floor of the stage. It hops in from the right, snores, leans into a stroke, wiggles when
// clicked and hops away to the left.
namespace PackDesigns {

namespace {

// One full turn in radians, so tau * t goes once round a loop as t goes from 0 to 1.
constexpr double tau = 2 * std::numbers::pi;

// Sets only the eyes and a slightly paler blush than the default 0.35. The head still lies on the
// paws and the tail is still curled until the caller raises them.
FigurePose awake(Eyes eyes) {
    FigurePose pose;
    pose.eyes = eyes;
    pose.blush = 0.3;
    return pose;
}

} // namespace

// The drawings add up to 10 sleep, 6 pet, 6 click, 3 hop-in, 1 leave, 5 hop-away and 1 empty: 32,
// exactly the limit in PackWriter's check. A new drawing needs another one taken out.
PackDesign ginger() {
    PackDesign pack;
    pack.folder = QStringLiteral("ginger-pajama-full");
    pack.name = QStringLiteral("Ginger in Pyjamas");
    pack.author = QStringLiteral("Dozel");
    pack.rights = QStringLiteral(
        "Original artwork made for Dozel, painted by its own drawing program; shipped with Dozel.");
    pack.fps = 12;
    pack.style = FigureStyles::ginger();
    // The ground point and the floor share y = 238, so the shadow has its full strength whenever
    // dy is 0.
    pack.stage = Stage{QPointF(228, 238), 238, 168, 0.26};

    QStringList sleep;
    constexpr int sleepDrawings = 10;
    for (int i = 0; i < sleepDrawings; ++i) {
        // Runs 0, 0.1 .. 0.9 and stops short of 1, which would look the same as 0 and make the
        // loop stall on a doubled drawing.
        const double t = double(i) / sleepDrawings;
        FigurePose pose;
        pose.breath = -std::cos(tau * t);
        // The phase offsets keep the parts from moving in step: the breath is fullest at t = 0.5,
        // the cap peaks near 0.35 and the tail near 0.06.
        pose.capSwing = 0.5 * std::sin(tau * t - 0.6);
        pose.tailWave = 0.35 * std::sin(tau * t + 1.2);
        pose.snorePhase = t;
        // Once a loop an ear twitches in its sleep.
        pose.earPerk = i == 6 ? 0.6 : 0.0;
        sleep << pack.add(frameName(QStringLiteral("sleep"), i + 1), pose);
    }

    QStringList pet;
    constexpr int petDrawings = 6;
    for (int j = 0; j < petDrawings; ++j) {
        const double f = double(j) / petDrawings;
        FigurePose pose;
        pose.eyes = Eyes::Content;
        pose.mouth = Mouth::Smile;
        pose.blush = 1.0;
        pose.headLift = 0.38;
        // One and a half swings over six drawings move a quarter turn per drawing, giving 0, 7, 0,
        // -7, 0, 7 degrees. The next step would be 0 again, so the loop closes smoothly.
        pose.headTilt = 7 * std::sin(tau * 1.5 * f);
        pose.earPerk = -0.5;
        pose.tailLift = 0.15;
        pose.tailWave = std::sin(tau * f);
        // The cap swings against the head; 7 / 8 stays inside its -1 .. 1 range.
        pose.capSwing = -pose.headTilt / 8;
        pose.breath = 0.3;
        // Ends at 0.12 + 0.155 * 5 = 0.895, still inside the 0 .. 1 phase.
        pose.heartPhase = 0.12 + 0.155 * j;
        pet << pack.add(frameName(QStringLiteral("pet"), j + 1), pose);
    }

    // Click: startled awake, a squash, a happy wiggle and back to sleep.
    FigurePose startled = awake(Eyes::Wide);
    startled.startled = true;
    startled.mouth = Mouth::Oh;
    startled.earPerk = 1;
    startled.stretch = 0.1;
    startled.dy = -8;
    startled.headLift = 0.55;
    startled.tailLift = 0.85;
    startled.tailWave = 0.5;
    startled.pawReach = 0.5;

    FigurePose squash = awake(Eyes::Wide);
    squash.mouth = Mouth::Oh;
    squash.earPerk = 0.8;
    // The renderer turns this into a height of 0.9 and a width of 1 / sqrt(0.9), about 1.05.
    squash.stretch = -0.1;
    squash.headLift = 0.45;
    squash.tailLift = 0.85;
    squash.capSwing = 0.8;

    FigurePose wiggleLeft = awake(Eyes::Open);
    wiggleLeft.mouth = Mouth::Smile;
    wiggleLeft.lean = -5;
    wiggleLeft.stretch = 0.04;
    wiggleLeft.headTilt = -8;
    wiggleLeft.headLift = 0.45;
    wiggleLeft.tailLift = 0.85;
    wiggleLeft.tailWave = -1;
    wiggleLeft.capSwing = -1;
    wiggleLeft.earPerk = 0.5;

    // Copied after wiggleLeft is complete, so the face, ears and lifts match and only the swaying
    // parts differ.
    FigurePose wiggleRight = wiggleLeft;
    wiggleRight.lean = 5;
    wiggleRight.stretch = -0.03;
    wiggleRight.headTilt = 8;
    wiggleRight.tailWave = 1;
    wiggleRight.capSwing = 1;

    FigurePose wiggleEnd = awake(Eyes::Open);
    wiggleEnd.mouth = Mouth::Smile;
    wiggleEnd.lean = -2;
    wiggleEnd.headTilt = -3;
    wiggleEnd.headLift = 0.35;
    wiggleEnd.tailLift = 0.8;
    wiggleEnd.tailWave = -0.4;

    FigurePose drowsy = awake(Eyes::Content);
    drowsy.headLift = 0.15;
    drowsy.tailLift = 0.15;
    drowsy.blush = 0.5;

    // Each drawing is added once, although some play twice in the click clip and click2 and click6
    // return elsewhere. Adding a name again would fail the check as drawn twice.
    const QString click1 = pack.add(frameName(QStringLiteral("click"), 1), startled);
    const QString click2 = pack.add(frameName(QStringLiteral("click"), 2), squash);
    const QString click3 = pack.add(frameName(QStringLiteral("click"), 3), wiggleLeft);
    const QString click4 = pack.add(frameName(QStringLiteral("click"), 4), wiggleRight);
    const QString click5 = pack.add(frameName(QStringLiteral("click"), 5), wiggleEnd);
    const QString click6 = pack.add(frameName(QStringLiteral("click"), 6), drowsy);

    // Hops: in from the right, growing as it comes closer; away to the left, shrinking and
    // fading as it goes.
    auto hop = [](double dx, double dy, double scale, double opacity, bool inTheAir) {
        FigurePose pose = awake(Eyes::Open);
        pose.dx = dx;
        pose.dy = dy;
        pose.scale = scale;
        pose.opacity = opacity;
        pose.headLift = 0.55;
        pose.earPerk = 0.6;
        pose.tailLift = inTheAir ? 1.0 : 0.85;
        pose.pawReach = inTheAir ? 1.0 : 0.0;
        pose.stretch = inTheAir ? 0.1 : -0.11;
        pose.lean = inTheAir ? 4 : 0;
        pose.capSwing = inTheAir ? 1 : -0.6;
        // A negative age means no dust. On the ground 0.15 is early in its life, so the puffs are
        // close to the body and still fairly solid.
        pose.dustAge = inTheAir ? -1 : 0.15;
        return pose;
    };
    const QString hopIn = QStringLiteral("hop-in");
    // The last hop is still 28 pixels to the right and in the air; the entry clip follows it with
    // click2, whose squash at dx 0 serves as the landing.
    const QStringList hopsIn = {
        pack.add(frameName(hopIn, 1), hop(112, -36, 0.62, 0.35, true)),
        pack.add(frameName(hopIn, 2), hop(68, 0, 0.8, 0.75, false)),
        pack.add(frameName(hopIn, 3), hop(28, -24, 0.93, 1.0, true)),
    };

    FigurePose rising = awake(Eyes::Open);
    rising.mouth = Mouth::Smile;
    rising.headLift = 0.6;
    rising.tailLift = 0.7;
    rising.earPerk = 0.5;
    rising.stretch = 0.05;
    const QString leave1 = pack.add(frameName(QStringLiteral("leave"), 1), rising);
    const QString hopAway = QStringLiteral("hop-away");
    // Shrinking keeps the cat inside the frame as it moves: in the last hop the ground point is at
    // 228 - 132 = 96 and the head reaches about (98 + 72) * 0.44 = 75 further left.
    const QStringList hopsAway = {
        pack.add(frameName(hopAway, 1), hop(-36, -30, 0.95, 1.0, true)),
        pack.add(frameName(hopAway, 2), hop(-58, 0, 0.82, 0.85, false)),
        pack.add(frameName(hopAway, 3), hop(-92, -26, 0.68, 0.6, true)),
        pack.add(frameName(hopAway, 4), hop(-112, 0, 0.55, 0.35, false)),
        pack.add(frameName(hopAway, 5), hop(-132, -18, 0.44, 0.14, true)),
    };
    const QString gone = pack.add(QStringLiteral("gone.png"), std::nullopt);

    // At 12 frames a second entry lasts 6 / 12 = 0.5 s and leave 8 / 12 = 0.67 s. The check allows
    // 0.7 s, so a ninth leave frame, 0.75 s, would be refused.
    pack.clips = {
        {QStringLiteral("entry"), {hopsIn[0], hopsIn[1], hopsIn[2], click2, click6, sleep.first()}},
        {QStringLiteral("sleep"), onTwos(sleep)},
        {QStringLiteral("pet"), onTwos(pet)},
        {QStringLiteral("click"), {click1, click2, click3, click4, click3, click4, click5, click6}},
        {QStringLiteral("leave"),
         {leave1, click2, hopsAway[0], hopsAway[1], hopsAway[2], hopsAway[3], hopsAway[4], gone}},
    };
    return pack;
}

} // namespace PackDesigns
