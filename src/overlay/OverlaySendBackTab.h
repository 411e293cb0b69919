#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class PaperTabButton;
class QWidget;

// The compact card's send-back button: the style kit's cream paper tab, drawn into the card's
// strip at the card's scale. The card takes the clicks itself (it maps them into card points),
// so the tab here is a hidden stamp that paints the tab's look for a label and state.
class OverlaySendBackTab {
public:
    // The look the card has decided on: the pointer and the accessibility focus are the card's.
    struct Look {
        bool pressed = false;
        bool hovered = false;
        bool focused = false; // shows the focus ring
        bool operator==(const Look&) const = default;
    };

    explicit OverlaySendBackTab(QWidget* card);

    // The ribbon's size for a label, in card points.
    QSizeF ribbonSize(const QString& label) const;
    // Paints the tab whose ribbon lies at `ribbon` (card points).
    void paint(QPainter& painter, const QRectF& ribbon, const QString& label, bool enabled,
               Look look) const;
    // Everything the tab may paint for a ribbon at `ribbon`: its tilt, shadow and focus ring.
    static QRectF paintedArea(const QRectF& ribbon);

    // Whether a card point is on the ribbon: its notches are outside.
    static bool contains(const QRectF& ribbon, QPointF point);

private:
    PaperTabButton* tab_;
};
