// The named rows of the test tables: a failure shows the row's name, and the name is the test's.
#include <gtest/gtest.h>

#include "cases.h"

namespace {

struct Row : cases::Named {
    int value;
};

TEST(TestCases, ARowPrintsAsItsName) {
    EXPECT_EQ(::testing::PrintToString(Row{"falls_back", 7}), "falls_back");
}

TEST(TestCases, NamesBecomeTestNames) {
    const ::testing::TestParamInfo<Row> info(Row{"a b-c:d_9", 1}, 0);
    EXPECT_EQ(cases::byName(info), "a_b_c_d_9");
    EXPECT_EQ(cases::testName("PlainName_2"), "PlainName_2");
}

}  // namespace
