#pragma once

#include "style/buttons/PaperButton.h"
#include "style/buttons/PaperTone.h"
#include "style/buttons/TextFit.h"
#include "style/paper/ShadowPainter.h"

#include <QMargins>
#include <QPainterPath>

// The main actions: a ribbon-shaped paper tab with a V notch at each end, the label upper-cased
// in the bold mono face, leaning at its tone's tilt and standing straight while pressed. Clicks
// in the notches miss it.
//
// The ribbon is at least 40 points high and lies inside `shadowMargins()`, which leave room for
// its tilt and shadow within the widget.
class PaperTabButton : public PaperButton {
    Q_OBJECT

public:
    PaperTabButton(const QString& text, PaperTone tone, bool expands = false,
                   QWidget* parent = nullptr);

    struct Appearance {
        QColor fill;
        QColor edge;
        ShadowSpec shadow;
        double offset = 0; // points down
        double tilt = 0;   // degrees, clockwise
        QColor text;
        double opacity = 1; // of the whole tab
    };
    static Appearance appearance(PaperTone tone, PaperButtonState state);
    // The opacity of the whole of a disabled tab.
    static constexpr double disabledOpacity = 0.6;

    static constexpr double minimumHeight = 40;
    static constexpr double notch = 9;
    static QMargins shadowMargins() { return {6, 4, 6, 12}; }

    PaperTone tone() const { return tone_; }
    void setTone(PaperTone tone);
    bool expands() const { return expands_; }

    // The ribbon in widget coordinates at rest (before the tilt).
    QRectF ribbonRect() const;
    // The label as drawn now: shrunk (to 0.6 of its size when expanding, else 0.8) and elided.
    FittedText fittedLabel() const;
    bool showsWholeLabel() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void labelChanged() override { builtSize_ = QSize(); }

private:
    double padding() const { return expands_ ? 14 : 18; }
    QFont labelFont() const;
    QTransform transformFor(const Appearance& look) const;
    void rebuild() const;

    PaperTone tone_;
    bool expands_;
    ShadowPainter restShadow_;
    ShadowPainter pressedShadow_;
    ShadowPainter disabledShadow_;
    // Built for one size and label; rebuilt when either changes.
    mutable QSize builtSize_;
    mutable QString builtText_;
    mutable QPainterPath ribbon_; // at the origin
    mutable FittedText label_;
    // The label as an outline, so it runs straight on the tilted ribbon.
    mutable QPainterPath labelOutline_;
    mutable QPointF labelOrigin_;
    mutable QRectF symbolSquare_;
    mutable QPainterPath focusRing_;
};
