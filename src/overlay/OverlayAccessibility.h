#pragma once

#include <QMetaObject>

// How the overlays appear to assistive technology: a widget of an exposed class is a container
// whose accessible children are its shown `OverlayAccessibleElement`s, in the order they were
// made (the order they are drawn in), and each element answers for itself: role, texts, place,
// state and its press and set-focus actions.
namespace OverlayAccessibility {

// Makes the widgets of `hostClass` (and of its subclasses) such containers. Call it before the
// first widget of the class is asked for its accessible interface, as its constructor does.
void exposeElementsOf(const QMetaObject& hostClass);

} // namespace OverlayAccessibility
