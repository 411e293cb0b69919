#pragma once

class QColor;
class QWidget;

namespace WindowInk {

// The body face and the accent that marks selections, set once on a window's content so every
// control inside inherits them.
void applyWindowType(QWidget& window);

// One text colour for the labels, fields and buttons inside `widget`.
void setForeground(QWidget& widget, const QColor& color);

} // namespace WindowInk
