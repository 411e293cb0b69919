// The picture a repaint paints into: it always holds what is asked, keeps its pixels while it
// fits, and gives back a screen-sized one once a second of repaints asked far less.

#include "overlay/RepaintBuffer.h"

#include <gtest/gtest.h>

TEST(RepaintBuffer, HoldsEveryAskAndGivesBackWhatASecondDidNotNeed) {
    RepaintBuffer buffer;
    QImage& first = buffer.fit(QSize(1920, 1080), 1);
    EXPECT_GE(first.width(), 1920);
    EXPECT_GE(first.height(), 1080);
    first.setPixel(0, 0, 0xff123456);

    // Small asks within the second keep the picture, pixels and all.
    for (int ask = 1; ask < 30; ++ask)
        EXPECT_EQ(buffer.fit(QSize(300, 200), 1).size(), QSize(1920, 1080));
    EXPECT_EQ(buffer.image().pixel(0, 0), 0xff123456u);

    // Once a whole second asked at most 400 x 300 of it, it is made anew at that size.
    for (int ask = 0; ask < 30; ++ask)
        buffer.fit(ask == 7 ? QSize(400, 300) : QSize(300, 200), 1);
    EXPECT_EQ(buffer.image().size(), QSize(400, 300));

    // It grows again for a larger ask, and for another pixel ratio it is made anew.
    EXPECT_EQ(buffer.fit(QSize(500, 100), 1).size(), QSize(500, 300));
    EXPECT_EQ(buffer.fit(QSize(100, 100), 2).devicePixelRatio(), 2);
    EXPECT_GE(buffer.image().width(), 100);
}
