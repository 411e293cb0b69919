/*
 * Holds what one drawn part of an overlay says about itself and reports changes to assistive
 * technology. Each setter compares, stores and then announces, so that a listener asking back in
 * response reads the new value. Disabling or hiding an element, or making it unfocusable, also
 * takes its focus away. press() and requestFocus() emit signals and leave the state alone, for the
 * host to change through the setters.
 */
#include "overlay/OverlayAccessibleElement.h"

#include <QWidget>

OverlayAccessibleElement::OverlayAccessibleElement(QAccessible::Role role, QWidget* host)
    : QObject(host)
    , role_(role) {}

QWidget* OverlayAccessibleElement::host() const {
    // The constructor takes a QWidget as the parent, so the cast holds as long as the element is
    // not moved to another kind of parent.
    return static_cast<QWidget*>(parent());
}

// Every setter tells assistive technology only about a real change: the overlays set their
// elements at every frame, thirty times a second.

void OverlayAccessibleElement::setName(const QString& name) {
    if (name_ == name)
        return;
    name_ = name;
    announce(QAccessible::NameChanged);
}

void OverlayAccessibleElement::setHint(const QString& hint) {
    if (hint_ == hint)
        return;
    hint_ = hint;
    announce(QAccessible::DescriptionChanged);
}

void OverlayAccessibleElement::setHelp(const QString& help) {
    if (help_ == help)
        return;
    help_ = help;
    announce(QAccessible::HelpChanged);
    // Without a hint the help text is the element's description.
    if (hint_.isEmpty())
        announce(QAccessible::DescriptionChanged);
}

void OverlayAccessibleElement::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Focus is dropped before the disabled change is announced, so a reader that asks at that
    // point finds the element without focus.
    if (!enabled)
        setFocused(false);
    QAccessible::State changed;
    // The bits say which states changed, not their new values: disabled is set here when the
    // element is enabled again, too. The value itself comes from the interface's state().
    changed.disabled = true;
    announceState(changed);
}

void OverlayAccessibleElement::setShown(bool shown) {
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (!shown)
        setFocused(false);
    announce(shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    // The host's children changed.
    QAccessibleEvent reorder(host(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

void OverlayAccessibleElement::setRect(const QRect& rect) {
    if (rect_ == rect)
        return;
    rect_ = rect;
    announce(QAccessible::LocationChanged);
}

void OverlayAccessibleElement::setFocusable(bool focusable) {
    if (focusable_ == focusable)
        return;
    focusable_ = focusable;
    if (!focusable)
        setFocused(false);
    QAccessible::State changed;
    changed.focusable = true;
    announceState(changed);
}

void OverlayAccessibleElement::setFocused(bool focused) {
    if (focused_ == focused)
        return;
    focused_ = focused;
    if (focused)
        announce(QAccessible::Focus);
    QAccessible::State changed;
    changed.focused = true;
    announceState(changed);
}

bool OverlayAccessibleElement::press() {
    if (role_ != QAccessible::Button || !enabled_ || !shown_)
        return false;
    emit pressed();
    return true;
}

bool OverlayAccessibleElement::requestFocus() {
    if (!focusable_ || !enabled_ || !shown_)
        return false;
    emit focusRequested();
    return true;
}

void OverlayAccessibleElement::announce(QAccessible::Event type) {
    QAccessibleEvent event(this, type);
    QAccessible::updateAccessibility(&event);
}

void OverlayAccessibleElement::announceState(QAccessible::State changed) {
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}
