/*
 * A text link button that keeps its elided label, symbol square and focus ring between paints.
 * Painting and showsWholeLabel() both call rebuild() first, which does work only when the size or
 * text differs from the kept pair.
 */
#pragma once

#include "style/buttons/PaperButton.h"

#include <QColor>
#include <QPainterPath>
#include <QStaticText>

// Secondary actions: a quiet text link in the mono face, underlined, fading while pressed.
class QuietPaperButton : public PaperButton {
    Q_OBJECT

public:
    QuietPaperButton(const QString& text, QColor color, QWidget* parent = nullptr);

    struct Appearance {
        QColor text;
        QColor underline; // transparent: none
        double opacity = 1;
    };
    static Appearance appearance(QColor color, PaperButtonState state);

    QColor color() const { return color_; }
    void setColor(QColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool showsWholeLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A default QSize is -1 by -1, which no widget's size equals, so the next rebuild() starts
    // over.
    void labelChanged() override { builtSize_ = QSize(); }

private:
    void rebuild() const;

    QColor color_;
    mutable QSize builtSize_;
    mutable QString builtText_;
    mutable QStaticText laidOut_;
    mutable QRectF symbolSquare_;
    mutable QPainterPath focusRing_;
};
