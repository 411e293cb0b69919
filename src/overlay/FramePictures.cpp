#include "overlay/FramePictures.h"

#include <QByteArray>

#include <unordered_map>

namespace {

struct Kept {
    QByteArray png; // keeps the bytes alive, so that no other frame's bytes take the address
    QImage picture;
};

// Two packs' worth: a pack swapped while a view holds the pictures does not pile up frames.
constexpr std::size_t keptLimit = 64;

int holders = 0;

std::unordered_map<const char*, Kept>& kept() {
    static std::unordered_map<const char*, Kept> pictures;
    return pictures;
}

} // namespace

namespace FramePictures {

QImage picture(const AnimationFrame& frame) {
    auto& pictures = kept();
    if (const auto found = pictures.find(frame.png.constData()); found != pictures.end())
        return found->second.picture;
    // Premultiplied, as the raster engine blends it, so no draw converts it again.
    QImage decoded = frame.decodedImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (holders > 0) {
        if (pictures.size() >= keptLimit)
            pictures.clear();
        pictures.emplace(frame.png.constData(), Kept{frame.png, decoded});
    }
    return decoded;
}

Hold::Hold() {
    ++holders;
}

Hold::~Hold() {
    if (--holders == 0)
        kept().clear();
}

std::size_t keptCount() {
    return kept().size();
}

} // namespace FramePictures
