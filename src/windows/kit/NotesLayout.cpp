#include "windows/kit/NotesLayout.h"

#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace NotesLayout {

QVBoxLayout* column(QWidget* panel, int width) {
    panel->setFixedWidth(width);
    QFont body = dozelType(11.5, FontWeight::regular);
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.69);
    panel->setFont(body);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, DozelPalette::ink);
    palette.setColor(QPalette::Text, DozelPalette::ink);
    panel->setPalette(palette);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(9);
    return layout;
}

QLabel* wrappingLine() {
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

bool setText(QLabel* label, const QString& text) {
    if (label->text() == text)
        return false;
    label->setText(text);
    return true;
}

bool setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

} // namespace NotesLayout
