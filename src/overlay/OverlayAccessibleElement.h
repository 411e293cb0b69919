#pragma once

#include <QAccessible>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

// One part of an overlay that assistive technology sees as an element of its own, although the
// overlay draws it and takes its clicks itself: the animal, a countdown, a button. The overlay
// keeps the element's texts, place and state in step with what it draws; the element tells
// assistive technology about every change and passes its actions back to the overlay as signals.
//
// The overlay panels never take keyboard focus, so an element's focus is the accessibility focus
// alone: a screen reader moves it with the set-focus action and the overlay may show it.
//
// A host widget lists its shown elements as its accessible children once its class is exposed
// with `OverlayAccessibility::exposeElementsOf`.
class OverlayAccessibleElement final : public QObject {
    Q_OBJECT

public:
    OverlayAccessibleElement(QAccessible::Role role, QWidget* host);

    QWidget* host() const;
    QAccessible::Role role() const { return role_; }

    // The spoken name.
    const QString& name() const { return name_; }
    void setName(const QString& name);
    // What using it does, read after the name.
    const QString& hint() const { return hint_; }
    void setHint(const QString& hint);
    // The help text its tooltip shows.
    const QString& help() const { return help_; }
    void setHelp(const QString& help);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Whether the overlay shows it now; a part it does not show is no child of the host.
    bool isShown() const { return shown_; }
    void setShown(bool shown);
    // Where it lies, in the host's coordinates.
    QRect rect() const { return rect_; }
    void setRect(const QRect& rect);

    bool isFocusable() const { return focusable_; }
    void setFocusable(bool focusable);
    bool hasFocus() const { return focused_; }
    // Set by the host when it gives or takes the accessibility focus.
    void setFocused(bool focused);

    // What the accessibility actions ask for: pressing a button (only while it is enabled) and
    // moving the focus to it (only when it is focusable).
    bool press();
    bool requestFocus();

signals:
    void pressed();
    void focusRequested();

private:
    void announce(QAccessible::Event type);
    void announceState(QAccessible::State changed);

    QAccessible::Role role_;
    QString name_;
    QString hint_;
    QString help_;
    bool enabled_ = true;
    bool shown_ = true;
    QRect rect_;
    bool focusable_ = false;
    bool focused_ = false;
};
