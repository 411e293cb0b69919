/*
 * Counts the grapheme boundaries after the text's start; empty text gives 0.
 */
#include "assets/pack/Graphemes.h"

#include <QTextBoundaryFinder>

int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
