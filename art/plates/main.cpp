// dozel-plate-art: paints the painted ground and writes it, ready to commit, with its tile for a
// device pixel ratio of 1 beside it ("painted-ground-512.png"): the ground read back from its file
// and scaled to 512 pixels exactly as the windows scale it, so a window reads a quarter of the
// pixels instead of decoding the whole ground and scaling it each time it opens.
//
//   dozel-plate-art [--output FILE]
//
// Everything comes from one seed, so two runs write identical files.

#include "GroundPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The painter needs no display, only a QPainter on an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QString output = QStringLiteral(DOZEL_PLATE_ART_OUTPUT);
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--output") && i + 1 < arguments.size()) {
            output = arguments.at(++i);
        } else {
            std::fprintf(stderr, "dozel-plate-art: unknown argument %s\n",
                         qPrintable(arguments.at(i)));
            return EXIT_FAILURE;
        }
    }
    const QImage ground = GroundPainter::paint();
    QImageWriter writer(output, "png");
    if (!writer.write(ground)) {
        std::fprintf(stderr, "dozel-plate-art: %s: %s\n", qPrintable(output),
                     qPrintable(writer.errorString()));
        return EXIT_FAILURE;
    }
    std::printf("%s: %d x %d pixels\n", qPrintable(output), ground.width(), ground.height());

    QImageReader reader(output, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage tile =
        reader.read().scaled(512, 512, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QFileInfo large(output);
    const QString small =
        large.dir().filePath(large.completeBaseName() + QStringLiteral("-512.png"));
    QImageWriter tileWriter(small, "png");
    if (tile.isNull() || !tileWriter.write(tile)) {
        std::fprintf(stderr, "dozel-plate-art: %s: %s\n", qPrintable(small),
                     qPrintable(tileWriter.errorString()));
        return EXIT_FAILURE;
    }
    std::printf("%s: %d x %d pixels\n", qPrintable(small), tile.width(), tile.height());
    return EXIT_SUCCESS;
}
