/*
 * Tests Rnd: draws fall in [0, 1), fixRandom pins the sequence even across Randomize(), and
 * Randomize(seed) repeats a seed.
 */
#include "random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<double> draw(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(platform::Rnd());
    return v;
}
}  // namespace

TEST(Random, InUnitInterval) {
    for (int i = 0; i < 10000; ++i) {
        double r = platform::Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, FixedSeedRepeats) {
    platform::fixRandom(42);
    auto a = draw(20);
    // With no argument, Randomize keeps a fixed seed.
    platform::Randomize();  // keeps the fixed seed: the same sequence again
    auto b = draw(20);
    EXPECT_EQ(a, b);
    platform::fixRandom(42);
    EXPECT_EQ(draw(20), a);
    platform::fixRandom(7);
    EXPECT_NE(draw(20), a);
    // Unpins the seed for the tests that follow.
    platform::unfixRandom();
}

TEST(Random, ExplicitSeedRepeats) {
    platform::Randomize(123u);
    auto a = draw(10);
    platform::Randomize(123u);
    EXPECT_EQ(draw(10), a);
}
