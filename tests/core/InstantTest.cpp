#include "core/Instant.h"

#include <gtest/gtest.h>
#include <limits>

TEST(InstantMath, AgeIsRunningOnlyWhenPresentFiniteAndNotNegative) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(std::nullopt, 10)));
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(11.0, 10)));
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(nan, 10)));
    EXPECT_TRUE(InstantMath::isRunning(InstantMath::age(10.0, 10)));
    EXPECT_DOUBLE_EQ(InstantMath::referenceSeconds(978307200.0 + 5), 5.0);
}
