/*
 * Checks the parser and the text output against one golden file. The first test reads it whole and
 * compares the frame count, the notes and one printed line; the second cuts, extends or patches
 * the same bytes and expects an exact message for each damage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PxfFile.h"

namespace {
// Opened in binary so the bytes arrive unchanged on Windows too. A file that cannot be opened
// gives an empty string, not an error here.
std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(PxfDump, ReadsTheGoldenSpinner) {
    std::string bytes = Read(std::string(PXF_GOLDEN) + "/spinner_Platform.pxf");
    PxfData d;
    std::string err;
    ASSERT_TRUE(ParsePxf(bytes, d, err)) << err;
    EXPECT_EQ(d.frameCount, 8);
    EXPECT_EQ(d.notes, (std::vector<std::string>{"start", "halfway", "top"}));
    std::string text = PxfText(d);
    // The totals are eight times this record's own change: 8 * 0.25 = 2 and 8 * 15 = 120.
    EXPECT_NE(text.find("  8: move 0 0 0.25 turn 0 15 0 | since frame 0 0 0 2 turn 0 120 0 (2 1)\n"), std::string::npos)
        << text;
}

TEST(PxfDump, DamagedFilesAreRefused) {
    std::string good = Read(std::string(PXF_GOLDEN) + "/spinner_Platform.pxf");
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The last case overwrites bytes 8 to 11 with 0xFF, which is -1 as a signed 32-bit count.
    const Case cases[] = {
        {"PXF", "not a PXF file (no PXFF header)"},
        {good.substr(0, 40), "file ends inside the frame records"},
        {good.substr(0, good.size() - 1), "file ends inside note 2"},
        {good + "x", "1 bytes after the last note"},
        {good.substr(0, 8) + std::string("\xff\xff\xff\xff", 4) + good.substr(12), "negative frame or note count"},
    };
    for (const auto& c : cases) {
        PxfData d;
        std::string err;
        EXPECT_FALSE(ParsePxf(c.bytes, d, err));
        EXPECT_EQ(err, c.message);
    }
}
