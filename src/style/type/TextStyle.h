#pragma once

#include "style/type/DozelFace.h"
#include "style/type/FontWeight.h"

#include <QFont>

// The text styles through which every view sets its type: a font from DozelType with the
// face's tracking (letter spacing in points) applied. Set one on a widget (children without a
// font of their own inherit it) or on a painter.

// The tracking of a face at a size: −0.02 × size for the display face, 0.06 × size for tracked
// mono labels, none for plain mono text.
double dozelTracking(DozelFace face, bool tracked, double size);

// A font of the face at the size and weight, with its tracking.
QFont dozelTextStyle(double size, FontWeight weight, DozelFace face, bool tracked);

// Titles and headings in the display face.
QFont dozelDisplay(double size, FontWeight weight);
// Plain text in the mono face.
QFont dozelType(double size, FontWeight weight);
// Small tracked labels in the mono face.
QFont dozelLabel(double size, FontWeight weight);
// The default type of a whole window or overlay: mono, 13 points, regular, no tracking.
QFont dozelTypeFace();
