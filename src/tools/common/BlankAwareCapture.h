#pragma once

#include "core/DozelError.h"

#include <QImage>
#include <QString>

#include <expected>

class QWidget;

// Captures a widget as people would see it and writes it only when it shows something.
namespace BlankAwareCapture {

// The widget and its children drawn into a transparent ARGB image of its size.
QImage render(QWidget& widget);

// Whether any sampled pixel (every eighth column and row) has an alpha above 0.1.
bool showsSomething(const QImage& image);

// Removes an old file at `path`, draws the widget and writes it as PNG when it is not blank.
// True when a PNG was written; a failure to remove or write the file is an error.
std::expected<bool, DozelError> capture(QWidget& widget, const QString& path);

} // namespace BlankAwareCapture
