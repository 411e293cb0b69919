#pragma once

#include <QAbstractButton>

// The state a paper button is drawn in. A disabled button cannot be pressed or hovered.
enum class PaperButtonState { rest, hover, pressed, disabled };

// What the three paper buttons share: they are drawn by hand, take the keyboard focus by Tab and
// by click, answer Space and Enter like a click, and show a focus ring only when the focus came
// from the keyboard.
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

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The outline of the focus ring around a shape (build it once per shape), and the ring.
    static QPainterPath focusRingPath(const QPainterPath& shape);
    static void paintFocusRing(QPainter& painter, const QPainterPath& ring);

private:
    bool keyboardFocus_ = false;
    bool hostedHover_ = false;
    bool hostedFocusRing_ = false;
};
