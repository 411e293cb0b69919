#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Writes a review image for a person to look at, when DOZEL_REVIEW_DIR names a folder.
inline void keep(const QImage& image, const QString& name) {
    const QString folderName = qEnvironmentVariable("DOZEL_REVIEW_DIR");
    if (folderName.isEmpty())
        return;
    QDir().mkpath(folderName);
    image.save(QDir(folderName).filePath(name + QStringLiteral(".png")));
}

// The widget as it looks once pending events have run, kept the same way.
inline void keep(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull());
    keep(image, name);
}
