#pragma once

// Renders the overlay's views into ARGB images the tests read, and a model with each kind of
// animal.

#include "model/ModelTestSupport.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>

namespace OverlayTest {

// The widget painted at `size` over transparent pixels.
QImage render(QWidget& widget, QSize size);

// A cut-out photo: an opaque disc and bar on a transparent ground, so its edge is sharp.
QImage cutoutShape(int width = 240, int height = 160);

// Where review images go: a folder of the build tree, made on first use.
QString renderFolder();

// Saves a render as people would see it on a desktop: over a plain mid-tone backdrop, so that
// its transparent parts show as such.
void saveOnDesktop(const QImage& image, const QString& name);

// A left press and release at `at` in view coordinates, delivered to the view as the window
// system would deliver them.
void click(QWidget& view, QPointF at);

} // namespace OverlayTest
