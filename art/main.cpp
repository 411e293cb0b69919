// dozel-pack-art: paints the built-in animation packs and writes them, ready to commit.
//
//   dozel-pack-art [--output DIR] [--no-write]
//                  [--sheet FILE [--sheet-scale S] [--marks] [--pick FOLDER/FRAME]...]
//
// The sheet shows every frame, or only the picked ones.
// Everything is drawn from code with fixed numbers, so two runs write identical files.

#include "ContactSheet.h"
#include "PackDesign.h"
#include "PackWriter.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// Returns the exit status, so `main` can report a problem and stop in a single statement.
int fail(const QString& message) {
    std::fprintf(stderr, "dozel-pack-art: %s\n", qPrintable(message));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    QString output = QStringLiteral(DOZEL_PACK_ART_OUTPUT);
    QString sheet;
    double sheetScale = 0.5;
    bool marks = false;
    bool writePacks = true;
    QStringList picked;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // An option that needs a value but comes last matches no branch that takes one, and ends
        // as an unknown argument. Otherwise the next argument is taken as the value, whatever it
        // looks like, and `++i` skips it.
        const bool hasValue = i + 1 < argc;
        if (argument == QLatin1String("--output") && hasValue) {
            output = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--sheet") && hasValue) {
            sheet = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--sheet-scale") && hasValue) {
            bool ok = false;
            sheetScale = QString::fromLocal8Bit(argv[++i]).toDouble(&ok);
            if (!ok || sheetScale <= 0 || sheetScale > 4) {
                return fail(QStringLiteral("--sheet-scale needs a number above 0 and at most 4"));
            }
        } else if (argument == QLatin1String("--pick") && hasValue) {
            picked << QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--marks")) {
            marks = true;
        } else if (argument == QLatin1String("--no-write")) {
            writePacks = false;
        } else {
            return fail(QStringLiteral("unknown argument %1").arg(argument));
        }
    }

    // All packs are painted and checked before the first is written, so a broken promise in the
    // second also stops the first from being replaced.
    QList<RenderedPack> packs;
    for (const PackDesign& design : {PackDesigns::ginger(), PackDesigns::spaceKitten()}) {
        RenderedPack pack = PackWriter::render(design);
        if (const auto checked = PackWriter::check(pack); !checked) {
            const QString problem = QStringLiteral("%1: %2").arg(design.folder, checked.error());
            if (writePacks) {
                return fail(problem);
            }
            // Only looking: show the sheet anyway, so the problem can be seen.
            std::fprintf(stderr, "dozel-pack-art: warning: %s\n", qPrintable(problem));
        }
        // Reached with a failed check too when nothing is to be written, which puts the faulty
        // pack on the sheet.
        packs.append(std::move(pack));
    }
    if (writePacks) {
        for (const RenderedPack& pack : packs) {
            // A write error ends the run at once; packs earlier in the list are on disk by then,
            // and no sheet is made.
            if (const auto written = PackWriter::write(pack, output); !written) {
                return fail(written.error());
            }
            const QRect sleeping = PackWriter::visibleBounds(pack, QStringLiteral("sleep"));
            std::printf("%s: %lld frames, asleep within %d x %d pixels at (%d, %d)\n",
                        qPrintable(pack.design.folder), static_cast<long long>(pack.frames.size()),
                        sleeping.width(), sleeping.height(), sleeping.x(), sleeping.y());
        }
    }
    // Comes after the writing on purpose: removing frames earlier would drop them from the written
    // packs as well. Picks are compared as the whole "FOLDER/FRAME" text, and one that matches
    // nothing is ignored without a message.
    if (!picked.isEmpty()) {
        for (RenderedPack& pack : packs) {
            pack.frames.removeIf([&](const auto& frame) {
                return !picked.contains(pack.design.folder + QLatin1Char('/') + frame.first);
            });
        }
        // A pack left with no picked frames is dropped, so the sheet receives just packs that have
        // something to show.
        packs.removeIf([](const RenderedPack& pack) { return pack.frames.isEmpty(); });
    }
    // With no `--sheet` the first test is false and nothing is rendered. The sheet does not depend
    // on writing, so it works with `--no-write` too.
    if (!sheet.isEmpty() && !ContactSheet::render(packs, sheetScale, marks).save(sheet)) {
        return fail(QStringLiteral("can't write %1").arg(sheet));
    }
    return EXIT_SUCCESS;
}
