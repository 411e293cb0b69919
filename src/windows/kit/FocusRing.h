#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// The keyboard focus ring of every control in a window, drawn by one transparent layer on top of
// the window's content, so controls painted by the paper kit need no ring of their own. The ring
// shows while the person moves through the window with the keyboard (from a Tab or Shift+Tab
// until the next click), and surrounds the control or the nearest enclosing widget that names
// itself the control's frame (`markAsFocusFrame`), such as the paper field around a combo box.
class FocusRing final : public QWidget {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* host);
    ~FocusRing() override;

    // The ring of a control inside `frame` surrounds `frame`.
    static void markAsFocusFrame(QWidget* frame);

    // The widget the ring surrounds now; null while none shows.
    QWidget* ringedWidget() const { return target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ring(QWidget* widget);
    QRect ringRect() const;

    QWidget* host;
    QPointer<QWidget> target;
    QRect painted;
    bool keyboardNavigation = false;
};
