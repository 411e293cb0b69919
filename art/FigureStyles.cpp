/*
 * Builds the two sets of colours and proportions that the packs are drawn with. Each function
 * starts from a default FigureStyle and fills it in, so a field left unset, such as ginger's
 * planetPatch, keeps the header's default. A pack builder stores the result in its design, and the
 * frame renderer passes it on for each drawing. Lengths hold at pose scale 1, before
 * supersampling.
 */
#include "FigureStyle.h"

namespace FigureStyles {

FigureStyle ginger() {
    FigureStyle s;
    s.ink = QColor(0x4a, 0x2c, 0x21);
    s.shadowTint = QColor(0xb4, 0x46, 0x22);
    // The alpha carries through to the finished edge: withRim multiplies the silhouette's coverage
    // by this colour, so solid parts end at 225 / 255, about 88 percent opaque.
    s.rim = QColor(0xff, 0xfa, 0xf1, 225);
    s.line = 2.6;

    s.fur = QColor(0xf4, 0xa2, 0x59);
    s.furLight = QColor(0xff, 0xd9, 0xa6);
    s.furMarking = QColor(0xd5, 0x6f, 0x2a);
    s.muzzle = QColor(0xff, 0xf4, 0xe4);
    s.innerEar = QColor(0xf6, 0xa3, 0x9c);
    s.nose = QColor(0xec, 0x7a, 0x82);
    s.blush = QColor(0xff, 0x74, 0x84, 150);
    s.eye = QColor(0x3a, 0x24, 0x1e);
    s.tabbyMarkings = true;

    s.fabric = Fabric::Stripes;
    s.cloth = QColor(0xd3, 0xe5, 0xf7);
    s.clothShadow = QColor(0x3e, 0x5f, 0xa6);
    s.clothPattern = QColor(0x86, 0xae, 0xe2);
    s.clothPatternSmall = QColor(0xff, 0xff, 0xff, 200);
    s.trim = QColor(0xff, 0xf6, 0xe6);
    s.piping = QColor(0x5b, 0x7f, 0xc4);
    s.capTip = CapTip::Pompom;
    s.capTipColour = QColor(0xff, 0xfb, 0xf2);

    // The centre lies one bodyRy above the ground, -65 + 65 = 0, so the body just touches y = 0.
    // Change the two together, or it floats or sinks.
    s.bodyCentre = {10, -65};
    s.bodyRx = 134;
    s.bodyRy = 65;
    s.haunchCentre = {88, -67};
    s.haunchRadius = 65;

    s.headCentre = {-98, -82};
    s.headRx = 72;
    s.headRy = 60;
    s.headLiftRange = 26;
    s.earSize = 40;
    s.eyeSize = 22;
    s.capLength = 104;

    s.frontPawNear = {-78, -12};
    s.frontPawFar = {-128, -13};
    s.shoulder = {-36, -56};
    s.hindPaw = {132, -12};
    s.pawRx = 23;
    s.pawRy = 13;
    s.sleeveWidth = 34;

    // Points 0 to 3 and 3 to 6 form the two curves, with point 3 shared. Points 2, 3 and 4 lie
    // almost on a line, so the join shows no kink; keep that when moving one of them.
    s.tailCurled = {QPointF(150, -46), QPointF(190, -20), QPointF(176, 8), QPointF(112, 4),
                    QPointF(60, 1),    QPointF(2, 2),     QPointF(-38, -8)};
    s.tailRaised = {QPointF(136, -72),  QPointF(182, -82),  QPointF(200, -110), QPointF(196, -138),
                    QPointF(193, -158), QPointF(184, -172), QPointF(170, -177)};
    s.tailWidth = 27;
    s.tailTipWidth = 19;

    // 16 pixels above the resting head's top edge, which is at -82 - 60 = -142.
    s.snoreOrigin = {-32, -158};
    return s;
}

FigureStyle spaceKitten() {
    FigureStyle s;
    s.ink = QColor(0x2d, 0x27, 0x48);
    s.shadowTint = QColor(0x6c, 0x63, 0xa3);
    s.rim = QColor(0xf6, 0xf4, 0xff, 225);
    s.line = 2.3;

    s.fur = QColor(0xdc, 0xd9, 0xea);
    s.furLight = QColor(0xff, 0xff, 0xff);
    s.furMarking = QColor(0xa6, 0xa0, 0xc8);
    s.muzzle = QColor(0xff, 0xff, 0xff);
    s.innerEar = QColor(0xf5, 0xae, 0xc6);
    s.nose = QColor(0xf0, 0x86, 0xa6);
    s.blush = QColor(0xff, 0x86, 0xae, 150);
    s.eye = QColor(0x2d, 0x27, 0x48);
    s.tabbyMarkings = true;

    s.fabric = Fabric::Stars;
    s.cloth = QColor(0x44, 0x4c, 0xa8);
    s.clothShadow = QColor(0x16, 0x17, 0x4e);
    s.clothPattern = QColor(0xff, 0xd4, 0x5e);
    s.clothPatternSmall = QColor(0xff, 0xff, 0xff, 220);
    s.trim = QColor(0xbd, 0xb6, 0xf6);
    s.piping = QColor(0xff, 0xd4, 0x5e);
    s.planetPatch = true;
    s.capTip = CapTip::Star;
    s.capTipColour = QColor(0xff, 0xd4, 0x5e);

    // Centre plus radius gives 0 here too. Next to ginger the body is 82 / 134, about 0.61 as
    // wide, but the head 58 / 72, about 0.81, so the kitten looks bigger-headed.
    s.bodyCentre = {14, -42};
    s.bodyRx = 82;
    s.bodyRy = 42;
    s.haunchCentre = {56, -44};
    s.haunchRadius = 42;

    s.headCentre = {-60, -58};
    s.headRx = 58;
    s.headRy = 49;
    s.headLiftRange = 18;
    s.earSize = 31;
    s.eyeSize = 18;
    s.capLength = 74;

    s.frontPawNear = {-46, -8};
    s.frontPawFar = {-80, -9};
    s.shoulder = {-22, -36};
    s.hindPaw = {82, -8};
    s.pawRx = 15;
    s.pawRy = 9;
    s.sleeveWidth = 23;

    s.tailCurled = {QPointF(92, -30), QPointF(118, -12), QPointF(108, 5), QPointF(66, 3),
                    QPointF(34, 1),   QPointF(-2, 2),    QPointF(-22, -5)};
    s.tailRaised = {QPointF(84, -46),   QPointF(112, -52),  QPointF(124, -70), QPointF(121, -88),
                    QPointF(119, -101), QPointF(113, -110), QPointF(104, -113)};
    s.tailWidth = 17;
    s.tailTipWidth = 12;

    s.snoreOrigin = {-16, -114};
    return s;
}

} // namespace FigureStyles
