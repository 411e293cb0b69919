/*
 * A single-line, plain-text label for a fixed word, with its font worked out once from the title
 * size given at construction.
 */
#include "style/brand/DozelWordmark.h"

#include "style/type/TextStyle.h"

DozelWordmark::DozelWordmark(double titleSize, QWidget* parent)
    : QLabel(productWord(), parent)
    , titleSize_(titleSize) {
    setFont(titleFont(titleSize));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAccessibleName(productWord());
}

QString DozelWordmark::productWord() {
    return QStringLiteral("Dozel");
}

QFont DozelWordmark::titleFont(double titleSize) {
    return dozelDisplay(titleSize, FontWeight::heavy);
}
