#pragma once

#include "style/symbols/DozelSymbols.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// The state a paper button is drawn in. A disabled button cannot be pressed or hovered.
enum class PaperButtonState { rest, hover, pressed, disabled };

// What the three paper buttons share: they are drawn by hand, take the keyboard focus by Tab and
// by click, answer Space and Enter like a click, and show a focus ring only when the focus came
// from the keyboard. A label may start with a symbol.
class PaperButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PaperButton(const QString& text, QWidget* parent = nullptr);

    PaperButtonState paperState() const;
    // Whether the focus ring is shown: focused, and the focus came from the keyboard (or a key
    // was pressed since).
    bool showsFocusRing() const;

    // For a button that is only a stamp in a host's own drawing, whose pointer and focus belong
    // to the host: the host says here whether the hover look and the focus ring show.
    void setHostedLook(bool hovered, bool focusRing);

    // A style's leading symbol: its side, and the gap between it and the text, at the label's
    // full size.
    struct SymbolSize {
        double side;
        double gap;
    };
    // A symbol before the label. It is part of the label: it takes room from it, shrinks with
    // it, and is drawn in the label's colour in every state, or in a colour of its own that
    // fades while the button is disabled. The text alone stays the accessible name.
    void setLeadingSymbol(std::optional<DozelSymbol> symbol,
                          std::optional<QColor> color = std::nullopt);
    std::optional<DozelSymbol> leadingSymbol() const { return symbol_; }

    // Whether the label shows whole at the button's present size (not cut with an ellipsis).
    virtual bool showsWholeLabel() const = 0;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The outline of the focus ring around a shape (build it once per shape), and the ring, in
    // ink unless the button's ground asks for another colour.
    static QPainterPath focusRingPath(const QPainterPath& shape);
    static void paintFocusRing(QPainter& painter, const QPainterPath& ring);
    static void paintFocusRing(QPainter& painter, const QPainterPath& ring, const QColor& color);

    // The room the symbol takes before the text at the label's full size; 0 without one.
    double symbolRoom(SymbolSize size) const;
    // The symbol in a square, for a label drawn in `labelColor`.
    void paintLeadingSymbol(QPainter& painter, const QRectF& square,
                            const QColor& labelColor) const;
    // The label is laid out again: its symbol changed.
    virtual void labelChanged() = 0;

private:
    bool keyboardFocus_ = false;
    bool hostedHover_ = false;
    bool hostedFocusRing_ = false;
    std::optional<DozelSymbol> symbol_;
    std::optional<QColor> symbolColor_;
};
