/*
 * Sets up and refreshes panels made of one column of wrapping text lines, and can squeeze such a
 * panel into a given height. fitInto builds on column: it relies on the box layout and the fixed
 * width that column gave the panel.
 */
#include "windows/kit/NotesLayout.h"

#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"

#include <QLabel>
#include <QList>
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
    // isHidden, not isVisible: a line inside a panel that is not on screen is invisible even when
    // it is set to show. Equal values mean that a change is due.
    if (widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

bool fitInto(QWidget* panel, int height) {
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    if (!layout)
        return false;
    const int width = panel->minimumWidth();
    // Drops the layout's cached sizes, so the height reflects the spacing or fonts just changed.
    const auto fits = [&] {
        layout->invalidate();
        return layout->totalHeightForWidth(width) <= height;
    };
    if (fits())
        return true;
    // Gaps and padding first: the type keeps its size as long as that is enough.
    constexpr int gaps[][2] = {{8, 15}, {7, 14}, {6, 13}, {5, 12}};
    for (const auto& [spacing, padding] : gaps) {
        layout->setSpacing(spacing);
        layout->setContentsMargins(padding, padding, padding, padding);
        if (fits())
            return true;
    }
    // The fonts are kept before the first step so that each scale applies to the starting size:
    // 11.5 points gives 11.155, then 10.81, without compounding. If nothing fits, the tightest
    // gaps and smallest type stay in place.
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    QList<QFont> fonts;
    for (const QLabel* label : labels)
        fonts.append(label->font());
    for (double scale = 0.97; scale > 0.79; scale -= 0.03) {
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QFont smaller = fonts[i];
            smaller.setPointSizeF(fonts[i].pointSizeF() * scale);
            smaller.setLetterSpacing(fonts[i].letterSpacingType(),
                                     fonts[i].letterSpacing() * scale);
            labels[i]->setFont(smaller);
        }
        if (fits())
            return true;
    }
    return false;
}

} // namespace NotesLayout
