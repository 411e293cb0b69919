#pragma once

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <functional>

// The two paper pieces of the screen overlay: the torn countdown card with its tape, and the ribbon
// plate of the dismissal control. Their paper, shadows and the plate's label are drawn once per
// size, text and resolution into pixmaps, so a repaint of either is one blit (plus the countdown's
// digits, which change every second).
class ScreenOverlayPieces {
public:
    // How far shadows, tape and tilt can reach beyond a piece's rectangle, in points.
    static constexpr double margin = 24;

    void paintCountdown(QPainter& painter, const QRectF& rect, const QString& text, double size);
    void paintDismissal(QPainter& painter, const QRectF& rect, const QString& label,
                        bool interactive);

    // The font size at which a text fits a width: `size`, shrunk to fit but not below
    // `minimumScale` of it.
    static double fittedSize(const QFont& font, const QString& text, double size, double width,
                             double minimumScale);

    // The dismissal plate's label: between the ribbon's notches, shrunk to fit down to 0.6 of
    // its size and cut with an ellipsis only when even that is too wide.
    struct PlateLabel {
        QFont font;
        QString text;
        QRectF rect;
    };
    static PlateLabel plateLabel(const QString& label, const QRectF& plate);

private:
    const QPixmap& cached(const QString& key, const QRectF& rect, double dpr,
                          const std::function<void(QPainter&, const QRectF&)>& draw);

    QHash<QString, QPixmap> pixmaps_;
};
