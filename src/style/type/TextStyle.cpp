/*
 * The display, plain and label styles all pass through dozelTextStyle, which puts tracking on a
 * font from DozelType.
 */
#include "style/type/TextStyle.h"

#include "style/type/DozelType.h"

double dozelTracking(DozelFace face, bool tracked, double size) {
    // Here `tracked` has no effect: 50 points gives −1 either way.
    if (face == DozelFace::display)
        return -0.02 * size;
    return tracked ? 0.06 * size : 0;
}

QFont dozelTextStyle(double size, FontWeight weight, DozelFace face, bool tracked) {
    QFont font = DozelType::font(size, weight, false, face);
    // Absolute spacing doesn't follow later size changes, so a resized font needs its tracking set
    // again.
    font.setLetterSpacing(QFont::AbsoluteSpacing, dozelTracking(face, tracked, size));
    return font;
}

QFont dozelDisplay(double size, FontWeight weight) {
    return dozelTextStyle(size, weight, DozelFace::display, false);
}

QFont dozelType(double size, FontWeight weight) {
    return dozelTextStyle(size, weight, DozelFace::mono, false);
}

QFont dozelLabel(double size, FontWeight weight) {
    return dozelTextStyle(size, weight, DozelFace::mono, true);
}

QFont dozelTypeFace() {
    return DozelType::font(13, FontWeight::regular, false, DozelFace::mono);
}
