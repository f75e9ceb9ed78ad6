/*
 * Checks the text form of an item record in both directions. A written record must read back with
 * the same version count and check-outs, and malformed text must give no record but an error
 * message.
 */
#include "ItemRecord.h"

#include <gtest/gtest.h>

namespace sourcesafe {
namespace {

TEST(ItemRecord, WrittenRecordReadsBack) {
    // The colon and backslashes of a Windows path must pass through unchanged.
    ItemRecord record{3, {{"ann", "s:\\base\\skein\\menu.sp"}, {"bob", "c:\\work\\menu.sp"}}};
    std::optional<ItemRecord> read = ParseItemRecord(WriteItemRecord(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->versions, 3);
    ASSERT_EQ(read->checkouts.size(), 2u);
    EXPECT_EQ(read->checkouts[1].user, "bob");
    EXPECT_EQ(read->checkouts[1].localPath, "c:\\work\\menu.sp");
}

TEST(ItemRecord, AcceptsCrLfAndBlankLines) {
    std::optional<ItemRecord> read = ParseItemRecord("SSITEM 1\r\n\r\nversions 2\r\ncheckout ann\tx.sp\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->versions, 2);
    ASSERT_EQ(read->checkouts.size(), 1u);
    EXPECT_EQ(read->checkouts[0].localPath, "x.sp");
}

TEST(ItemRecord, RefusesMalformedRecords) {
    using namespace std::string_literals;
    // Covers a wrong header, a version count that is missing, negative, overflowing or repeated,
    // check-outs lacking a user or path, a check-out with zero versions, and an unknown keyword.
    // The s suffix keeps the text after the embedded NUL; a plain literal would end there.
    const std::string cases[] = {
        "",
        "SSITEM 2\nversions 1\n",
        "SSITEM 1\n",
        "SSITEM 1\nversions\n",
        "SSITEM 1\nversions -1\n",
        "SSITEM 1\nversions 1x\n",
        "SSITEM 1\nversions 99999999999999999999\n",
        "SSITEM 1\nversions 1\nversions 2\n",
        "SSITEM 1\nversions 1\ncheckout ann\n",
        "SSITEM 1\nversions 1\ncheckout \tx.sp\n",
        "SSITEM 1\nversions 0\ncheckout ann\tx.sp\n",
        "SSITEM 1\nversions 1\nlabel v1\n",
        "SSITEM 1\nversions 1\ncheckout a\0b\tx\n"s,
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(ParseItemRecord(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace sourcesafe
