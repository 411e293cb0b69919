// dozel-plate-art: paints the painted ground and writes it, ready to commit.
//
//   dozel-plate-art [--output FILE]
//
// Everything comes from one seed, so two runs write identical files.

#include "GroundPainter.h"

#include <QGuiApplication>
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
    return EXIT_SUCCESS;
}
