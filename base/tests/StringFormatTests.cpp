/*
 * Checks short and empty results, and a 5002-character one that overflows the 256-byte stack
 * buffer.
 */
#include "StringFormat.h"

#include <gtest/gtest.h>

TEST(StringFormat, ShortAndLongTexts) {
    EXPECT_EQ(base::Format("%d %g %.6f", 7, 0.5, 1.0), "7 0.5 1.000000");
    EXPECT_EQ(base::Format("%s", ""), "");
    std::string longText(5000, 'x');
    EXPECT_EQ(base::Format("<%s>", longText.c_str()), "<" + longText + ">");
}
