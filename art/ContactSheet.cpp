/*
 * Lays the frames of all packs out as one image on a mid-grey sheet. Two passes over the packs
 * first settle the column count and the total number of rows, because the image needs its size
 * before a painter can open on it. The drawing loop must then advance by the same row counts, or
 * cells would overlap or fall outside the sheet.
 */
#include "ContactSheet.h"

#include <QPainter>

#include <algorithm>

namespace ContactSheet {

namespace {

constexpr int mostColumns = 6;
constexpr int gap = 12;

} // namespace

QImage render(const QList<RenderedPack>& packs, double cellScale, bool marks) {
    const QSize cell = (QSizeF(FrameRenderer::frameSize) * cellScale).toSize();
    int columns = 1;
    for (const RenderedPack& pack : packs) {
        // The lower bound is the count so far, so this keeps a running maximum capped at
        // mostColumns: packs of 4, 9 and 2 frames give 4, 6 and 6.
        columns = std::clamp(int(pack.frames.size()), columns, mostColumns);
    }
    int rows = 0;
    for (const RenderedPack& pack : packs) {
        rows += 2 * int((pack.frames.size() + columns - 1) / columns);
    }
    const QSize size(columns * (cell.width() + gap) + gap, rows * (cell.height() + gap) + gap);
    QImage sheet(size, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int row = 0;
    for (const RenderedPack& pack : packs) {
        for (const QColor ground : {QColor(0xf4, 0xef, 0xe6), QColor(0x26, 0x28, 0x33)}) {
            for (qsizetype i = 0; i < pack.frames.size(); ++i) {
                const int r = row + int(i / columns);
                const int c = int(i % columns);
                const QRect target(gap + c * (cell.width() + gap), gap + r * (cell.height() + gap),
                                   cell.width(), cell.height());
                painter.fillRect(target, ground);
                painter.drawImage(target, pack.frames[i].second);
                if (marks) {
                    painter.setPen(QPen(QColor(255, 0, 160, 120), 1));
                    painter.drawRect(target.adjusted(0, 0, -1, -1));
                    for (const double x : {348.0, 363.0, 378.0}) {
                        const QPointF at =
                            target.topLeft() + QPointF(x / 1.25, 191.0 / 1.25) * cellScale;
                        painter.drawLine(at - QPointF(3, 0), at + QPointF(3, 0));
                        painter.drawLine(at - QPointF(0, 3), at + QPointF(0, 3));
                    }
                }
            }
            // Each ground starts on a fresh row: 9 frames in 6 columns take 2 rows, so the pack
            // takes 4.
            row += int((pack.frames.size() + columns - 1) / columns);
        }
    }
    return sheet;
}

} // namespace ContactSheet
