#pragma once

#include "core/Instant.h"
#include "model/DozelModel.h"

#include <QPointF>

#include <gtest/gtest.h>

namespace DesktopTest {

// The middle of the animal's body in art points, found by the model's own hit test at `now`
// (with reduced motion: as it rests).
inline QPointF animalMiddle(const DozelModel& model, Instant now) {
    QPointF sum;
    int count = 0;
    for (int y = 0; y < 330; y += 6)
        for (int x = 0; x < 600; x += 6)
            if (model.animalContains(QPointF(x, y), now, true)) {
                sum += QPointF(x, y);
                ++count;
            }
    EXPECT_GT(count, 0);
    return count ? sum / count : QPointF();
}

} // namespace DesktopTest
