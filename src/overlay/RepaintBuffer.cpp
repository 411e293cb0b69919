#include "overlay/RepaintBuffer.h"

#include <algorithm>

namespace {

// About a second of repaints at the break's 30 a second.
constexpr int asksPerLook = 30;
// Below this the picture is never made smaller: small repaints come and go.
constexpr qint64 alwaysKept = 256 * 256;

qint64 area(QSize size) {
    return qint64(size.width()) * size.height();
}

} // namespace

QImage& RepaintBuffer::fit(QSize pixels, double ratio) {
    largestAsk_ = largestAsk_.expandedTo(pixels);
    QSize wanted = pixels.expandedTo(image_.size());
    if (++asks_ >= asksPerLook) {
        // Made anew at what the last second asked, when that is far smaller.
        if (area(image_.size()) > 4 * std::max(area(largestAsk_), alwaysKept))
            wanted = largestAsk_;
        asks_ = 0;
        largestAsk_ = QSize();
    }
    if (wanted == image_.size() && image_.devicePixelRatio() == ratio)
        return image_;
    image_ = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    return image_;
}
