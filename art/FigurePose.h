#pragma once

// How the figure's eyes look.
enum class Eyes { Asleep, Content, Open, Wide };

// How the mouth looks.
enum class Mouth { Small, Smile, Oh };

// One drawing of a figure: its body language, where it is in the frame and what floats around
// it. Every field has a calm default, so a pose names only what differs from sleeping.
struct FigurePose {
    // Body language.
    double breath = 0;   // -1 breathed out .. 1 breathed in
    double headLift = 0; // 0 resting on the paws .. 1 held up
    double headTilt = 0; // degrees, clockwise
    double earPerk = 0;  // -1 laid back .. 1 pricked up
    double tailLift = 0; // 0 curled round the front .. 1 raised behind
    double tailWave = 0; // -1 .. 1 sway of the tail tip
    double capSwing = 0; // -1 .. 1 sway of the nightcap tip
    double pawReach = 0; // 0 tucked .. 1 paws dangling, as in the air
    Eyes eyes = Eyes::Asleep;
    Mouth mouth = Mouth::Small;
    double blush = 0.35; // 0 .. 1

    // Placement of the whole figure relative to its resting place.
    double dx = 0;
    double dy = 0; // negative is up, off the ground
    double scale = 1;
    double stretch = 0; // positive: taller and narrower; negative: squashed
    double lean = 0;    // degrees, clockwise, about the ground point
    double opacity = 1;

    // What floats around it; a negative phase means none.
    double snorePhase = -1;   // 0 .. 1 around the snore loop
    double heartPhase = -1;   // 0 .. 1 as the hearts rise
    double sparklePhase = -1; // 0 .. 1 twinkles around a floating figure
    bool startled = false;    // little lines of surprise above the head
    double dustAge = -1;      // 0 .. 1 puffs of dust after landing
};
