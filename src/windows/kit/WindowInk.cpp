/*
 * Both functions change a copy of the widget's palette and set it back, so the roles they don't
 * name keep their colours.
 */
#include "windows/kit/WindowInk.h"

#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"

#include <QPalette>
#include <QWidget>

namespace WindowInk {

void applyWindowType(QWidget& window) {
    window.setFont(dozelTypeFace());
    QPalette palette = window.palette();
    palette.setColor(QPalette::Highlight, DozelPalette::accent);
    window.setPalette(palette);
}

void setForeground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    // Labels draw with WindowText, fields with Text and buttons with ButtonText.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

} // namespace WindowInk
