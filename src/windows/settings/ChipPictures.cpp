#include "windows/settings/ChipPictures.h"

#include "overlay/ArtSpace.h"
#include "overlay/CatArtwork.h"

#include <QPainter>

namespace ChipPictures {

QImage drawnCat() {
    // The chip's picture never moves: one still of the sleeping cat, made on first use.
    static const QImage picture = [] {
        constexpr int width = 120;
        constexpr int height = 66; // 20:11, as the art space
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(width / ArtSpace::width, height / ArtSpace::height);
        CatArtwork::drawCat(painter, CatArtwork::Frame{CatPose(), 0, false});
        return image;
    }();
    return picture;
}

} // namespace ChipPictures
