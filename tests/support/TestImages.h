#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

// Image files for tests that need them but do not test how they are made.
namespace TestImages {

// The image as the bytes of a file in `format`, by Qt's own writer at its default settings.
inline QByteArray encode(const QImage& image, const char* format = "png") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace TestImages
