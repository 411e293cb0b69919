#pragma once

#include "overlay/OverlayCardTexts.h"
#include "overlay/OverlaySendBackTab.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>

// The compact card's control strip: torn cream paper with a strip of tape over its top edge,
// holding in one row the title and subtitle, a flexible gap, the countdown badge and the
// send-back tab. Everything here is in card points.
namespace OverlayStrip {

// How far the shadow and the tape reach beyond the strip.
inline constexpr double margin = 24;

struct Layout {
    QRectF titles;
    QRectF badge;
    QRectF sendBack;
};

// The row laid out in the strip: 18 points of padding on either side, 14 points between items
// and at least 6 more before the badge; the titles get what the badge and the tab leave.
// `tab` is the send-back tab's ribbon size.
Layout layout(const OverlayCardTexts& texts, const QRectF& strip, QSizeF tab);

// The title's and the subtitle's lines in the titles' column, centred together.
struct TitleLines {
    QRectF title;
    QRectF subtitle;
};
TitleLines titleLines(const QRectF& titles);

// The strip drawn at `pixelsPerPoint`, covering `pixmapArea`: the strip grown by `margin` on
// every side.
QPixmap render(const OverlayCardTexts& texts, const OverlaySendBackTab& tab,
               OverlaySendBackTab::Look sendBackLook, double pixelsPerPoint);
QRectF pixmapArea(const QRectF& strip);

} // namespace OverlayStrip
