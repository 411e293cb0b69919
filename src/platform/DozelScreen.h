#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One display as the overlay sees it, in screen points with y up (origin at the bottom-left of
// the primary display), the space the core's layouts are made in.
struct DozelScreen {
    QRectF frame;        // the whole display
    QRectF visibleFrame; // without the panels and docks the window manager reserves
    // The display's stable name (Qt's QScreen::name(), e.g. "DP-1"); none when it has none.
    std::optional<QString> number;

    bool operator==(const DozelScreen&) const = default;
};

// The current list of displays, asked anew at each call.
using ScreenProvider = std::function<std::vector<DozelScreen>()>;

// The pointer's current position in the same y-up screen space.
using PointerLocation = std::function<QPointF()>;
