#pragma once

#include <QImage>
#include <QSize>

// A picture kept from one repaint to the next, to paint into before the pixels go out. It grows
// to what a repaint asks; when it holds more than four times what a whole second of repaints
// asked at most, it is made anew at that size. The first measure of a cut break panel spans the
// countdown card and the plate in opposite corners, nearly the whole screen, and the rest of
// the break would otherwise keep its 8 MB for the animal's far smaller repaints.
class RepaintBuffer {
public:
    // The picture, at least `pixels` large at the device pixel ratio `ratio`; what it held
    // before is kept unless it had to be made anew (then it is transparent).
    QImage& fit(QSize pixels, double ratio);
    const QImage& image() const { return image_; }

private:
    QImage image_;
    QSize largestAsk_; // since the last look at the size
    int asks_ = 0;
};
