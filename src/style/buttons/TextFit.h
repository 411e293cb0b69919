#pragma once

#include <QFont>
#include <QString>

// A one-line label fitted into a width: shrunk down to a minimum scale of its size (tracking
// included), then cut with an ellipsis when even that is too wide. `leading` is room before the
// text (a symbol's) that shrinks with it: at a scale s the text gets the width less leading × s.
struct FittedText {
    QString text;
    QFont font;
    double scale = 1;
    double width = 0; // the fitted text's advance

    bool operator==(const FittedText&) const = default;
};

FittedText fitText(const QString& text, const QFont& font, double width, double minimumScale,
                   double leading = 0);
