#pragma once

#include "style/buttons/PaperButton.h"
#include "style/buttons/TextFit.h"

#include <QPainterPath>

// A choice in a row: a small paper chip, sun-yellow and leaning left when selected, pale and
// leaning right otherwise. A disabled chip keeps its paper; only its text fades.
class PaperChipButton : public PaperButton {
    Q_OBJECT

public:
    PaperChipButton(const QString& text, bool selected, QWidget* parent = nullptr);

    struct Appearance {
        QColor fill;
        QColor border;
        double tilt = 0; // degrees, clockwise
        QColor text;
        double opacity = 1;
    };
    static Appearance appearance(bool selected, PaperButtonState state);
    // The opacity of the whole of a disabled chip.
    static constexpr double disabledOpacity = 0.5;

    // Room around the chip for its tilt and focus ring.
    static constexpr int margin = 4;

    bool selected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool showsWholeLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void labelChanged() override { builtSize_ = QSize(); }

private:
    void rebuild() const;

    bool selected_;
    mutable QSize builtSize_;
    mutable QString builtText_;
    mutable QPainterPath chip_;
    mutable QPainterPath border_;
    mutable QPainterPath focusRing_;
    mutable FittedText label_;
    // The label as an outline, so it runs straight on the tilted chip.
    mutable QPainterPath labelOutline_;
    mutable QPointF labelOrigin_;
    mutable QRectF symbolSquare_;
};
