#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// A popover: a popup window below the control it belongs to, on a paper sheet, holding one
// content widget. Escape or a click outside closes it; the click that closes it is not passed on,
// so clicking the control that opened it closes it instead of opening it again. Whoever keeps
// the open state is told through `onClosed` whenever it hides, for whatever reason.
class Popover final : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of the content.
    Popover(QWidget* anchor, QWidget* content);

    // Shows the popover below its anchor, or hides it; nothing when it already is so.
    void setOpen(bool open);
    // Fits the sheet to its content again after the content changed while open.
    void refit();

    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();

    QPointer<QWidget> anchor;
    QWidget* content;
};
