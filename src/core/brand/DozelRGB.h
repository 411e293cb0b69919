#pragma once

#include <QColor>

// The brand colours of the mark and the application icon. They are not the interface palette
// of the windows and the overlay, which has values of its own.
namespace DozelRGB {

// Red, green and blue, each 0 to 1.
struct Channel {
    double r = 0;
    double g = 0;
    double b = 0;

    constexpr bool operator==(const Channel&) const = default;
};

inline constexpr Channel ink{0.12, 0.17, 0.28};
inline constexpr Channel secondary{0.31, 0.37, 0.48};
inline constexpr Channel accent{0.24, 0.32, 0.62};
inline constexpr Channel ground{0.92, 0.95, 0.99};
inline constexpr Channel fur{0.55, 0.63, 0.78};
inline constexpr Channel lightFur{0.76, 0.82, 0.91};
inline constexpr Channel innerEar{0.86, 0.67, 0.67};
inline constexpr Channel muzzle{0.89, 0.92, 0.97};
inline constexpr Channel nose{0.79, 0.48, 0.49};
inline constexpr Channel alert{0.62, 0.14, 0.18};
inline constexpr Channel tileTop{0.945, 0.965, 1};
inline constexpr Channel tileBottom{0.885, 0.925, 0.975};

// The colour in device RGB with the given alpha (0 to 1).
QColor color(Channel channel, double alpha = 1);

} // namespace DozelRGB
