/*
 * Writes the desktop entry and one PNG icon for each size given into an output folder, for use
 * when the application is packaged or installed. The entry's text and the id in the file names
 * both come from DesktopEntry, so the entry's icon name matches the icon files. A failed file does
 * not stop the others, but it makes the exit status 1.
 */
#include "DesktopEntry.h"
#include "style/brand/BrandApplicationIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>

#include <cstdio>

namespace {

bool save(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so after a failed open or a short write an
    // existing file stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool saveIcon(const QString& path, int pixels) {
    QDir().mkpath(QFileInfo(path).path());
    // At one device pixel per pixel, whatever the build machine's screen says.
    const QImage image = BrandApplicationIcon::make(pixels)
                             .pixmap(QSize(pixels, pixels), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // An icon can return a pixmap smaller than asked for; such an image is refused, not saved
    // under the wrong size.
    return image.width() == pixels && image.height() == pixels && image.save(path, "PNG");
}

} // namespace

// dozel-desktop-entry <output folder> <icon size>...: writes applications/io.dozel.Dozel.desktop
// and icons/hicolor/<n>x<n>/apps/io.dozel.Dozel.png below the folder.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: dozel-desktop-entry <output folder> <icon size>...\n", stderr);
        return 1;
    }
    const QDir output(arguments.at(1));
    const QString id = QString::fromLatin1(DesktopEntry::applicationId);
    bool written = save(output.filePath(QStringLiteral("applications/%1.desktop").arg(id)),
                        DesktopEntry::text().toUtf8());
    for (const QString& size : arguments.mid(2)) {
        // Text that is no number gives 0, which fails the test below as a negative size does.
        const int pixels = size.toInt();
        // The earlier result is tested last, so an icon is still attempted after another file has
        // failed.
        written = pixels > 0 &&
                  saveIcon(output.filePath(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png")
                                               .arg(QString::number(pixels), id)),
                           pixels) &&
                  written;
    }
    if (!written) {
        std::fputs("dozel-desktop-entry: could not write every file\n", stderr);
    }
    return written ? 0 : 1;
}
