#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The toolchain formats numbers in the "C" locale and keeps 64-bit sizes.
TEST(Smoke, FormatsNumbersPortably) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g %.6f %d", 0.5, 1.25, -7);
    EXPECT_EQ(std::string(buf), "0.5 1.250000 -7");
    EXPECT_EQ(sizeof(long long), 8u);
}
