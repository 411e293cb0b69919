/*
 * An age counts as running only if its start exists, is finite and is not after now; 978307200 is
 * the zero of reference seconds.
 */
#include "core/Instant.h"

#include "NonFinite.h"

#include <gtest/gtest.h>

TEST(InstantMath, AgeIsRunningOnlyWhenPresentFiniteAndNotNegative) {
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(std::nullopt, 10)));
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(11.0, 10)));
    EXPECT_FALSE(InstantMath::isRunning(InstantMath::age(undefined, 10)));
    EXPECT_TRUE(InstantMath::isRunning(InstantMath::age(10.0, 10)));
    EXPECT_DOUBLE_EQ(InstantMath::referenceSeconds(978307200.0 + 5), 5.0);
}
