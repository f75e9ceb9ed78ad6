#include "TextCompare.h"

#include <gtest/gtest.h>

TEST(TextCompare, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(base::EqualsNoCase("QuaverEd", "quavered"));
    EXPECT_FALSE(base::EqualsNoCase("abc", "abcd"));
    EXPECT_FALSE(base::EqualsNoCase("\xC4", "\xE4"));  // not folded: single-byte text has no one case table
    EXPECT_EQ(base::ToLower("S:\\Base\\X.QMX"), "s:\\base\\x.qmx");
    EXPECT_EQ(base::ToUpper("ab_9"), "AB_9");
}

TEST(TextCompare, OrdersAsFoldedBytes) {
    EXPECT_LT(base::CompareNoCase("Apple", "banana"), 0);
    EXPECT_GT(base::CompareNoCase("b", "A"), 0);
    EXPECT_LT(base::CompareNoCase("ab", "ABC"), 0);
    EXPECT_EQ(base::CompareNoCase("", ""), 0);
    // Bytes above 0x7F sort after ASCII, as unsigned.
    EXPECT_GT(base::CompareNoCase("\xE9", "z"), 0);
    EXPECT_TRUE(base::StartsWithNoCase("SI_Mesh", "si_"));
    EXPECT_TRUE(base::EndsWithNoCase("hud.SP", ".sp"));
    EXPECT_FALSE(base::EndsWithNoCase("p", ".sp"));
}
