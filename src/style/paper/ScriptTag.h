#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

// A small ink label: the text upper-cased in the bold mono face (10 points, tracked 1.02), cream
// on ink at 0.62, padded 8 points left and right and 3.5 top and bottom, turned by `tilt`
// degrees about its centre. The text is laid out once, when the tag is made, as an outline, so
// it runs straight on the turned tag.
class ScriptTag {
public:
    // `text` is already translated by the caller.
    ScriptTag(const QString& text, double tilt);

    // The padded box before the turn.
    QSizeF size() const { return size_; }

    void paint(QPainter& painter, QPointF topLeft) const;

    const QString& text() const { return text_; }
    double tilt() const { return tilt_; }

private:
    QString text_;
    double tilt_;
    QPainterPath outline_;
    QFont font_;
    QSizeF size_;
};
