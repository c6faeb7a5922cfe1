/*
 * Looks up registered bytes by name; an unknown name gives an empty result.
 */
#include "resources.h"

#include <gtest/gtest.h>

namespace {
const unsigned char kBytes[] = {1, 2, 3};
const platform::ResourceRegistration kReg("test.bin", kBytes, sizeof kBytes);
}  // namespace

TEST(Resources, FoundByNameAndMissingIsEmpty) {
    auto r = platform::resource("test.bin");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2], 3);
    EXPECT_TRUE(platform::resource("nothing").empty());
}
