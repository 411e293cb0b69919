#pragma once

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QSize>
#include <QSizeF>

#include <functional>

// An icon drawn on demand: nothing is painted when the icon is made, and every rendition (each
// pixel size and device pixel ratio a tray, a title bar or a task switcher asks for) is drawn
// afresh at its own resolution, so the picture is sharp at every scale.
class DrawnIconEngine : public QIconEngine {
public:
    // Draws the picture into (0, 0, size) of a painter whose y axis points down.
    using Drawing = std::function<void(QPainter&, QSizeF)>;

    // `side` is the icon's own size in device-independent pixels; `sizes` are the renditions
    // it offers to those that pick one from a list (the window manager's icon property).
    DrawnIconEngine(Drawing drawing, int side, QList<QSize> sizes);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override { return false; }

private:
    Drawing drawing_;
    int side_;
    QList<QSize> sizes_;
};
