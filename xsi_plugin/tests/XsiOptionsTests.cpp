// The options' defaults and their config files, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "XsiOptions.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes ints so that a table can mix numbers, character literals and values such as 0xFE without
// narrowing errors; each is cut to its low byte.
Bytes Of(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back((unsigned char)v);
    return b;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// version 3, start 0, end 1, then the shared flags at their defaults.
const Bytes kHeadDefaults = Of({3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0});

TEST(XsiOptions, DefaultsOfBothDirections) {
    const CXsiImportOptions in;
    const CXsiExportOptions out;
    // Both directions are checked through their common base, so a default that one of them changed
    // for itself would fail here.
    for (const CXsiCommonOptions* o :
         {static_cast<const CXsiCommonOptions*>(&in), static_cast<const CXsiCommonOptions*>(&out)}) {
        EXPECT_EQ(o->m_startFrame, 0);
        EXPECT_EQ(o->m_endFrame, 1);
        EXPECT_TRUE(o->m_meshes && o->m_bones && o->m_animations && o->m_pointWeights && o->m_baseposeTransforms &&
                    o->m_srtTransforms);
        EXPECT_FALSE(o->m_lights || o->m_ikChains || o->m_bonesAsNulls || o->m_animationSubRange);
    }
    EXPECT_FALSE(in.m_substitute);
    EXPECT_TRUE(out.m_localTextureNames && out.m_shaderNamesPSet);
    EXPECT_FALSE(out.m_flatten || out.m_rescale);
    EXPECT_STREQ(out.GetStripText(), "\\base\\");
}

// The integers are stored low byte first in four bytes each. The head is 21 bytes, so the import
// file has 21 + 2 = 23 bytes and the default export file 21 + 12 = 33, six of them strip text.
// Files already on disk depend on this order, so a changed layout needs a new version number.
TEST(XsiOptions, ConfigLayoutsByteForByte) {
    EXPECT_EQ(CXsiImportOptions().WriteConfig(), Concat(kHeadDefaults, Of({1, 0})));
    EXPECT_EQ(CXsiExportOptions().WriteConfig(),
              Concat(kHeadDefaults, Of({1, 1, 6, '\\', 'b', 'a', 's', 'e', '\\', 1, 0, 0})));

    CXsiExportOptions none;
    // No strip text is written as a length byte of 0 with no text after it, which makes this the
    // shortest export file, 27 bytes.
    none.SetStripText(nullptr);
    // In two's complement -2 becomes FE FF FF FF, and 0x01020304 becomes 4, 3, 2, 1, which would
    // show a swapped byte order at once.
    none.m_startFrame = -2;
    none.m_endFrame = 0x01020304;
    none.m_rescale = true;
    const Bytes expected =
        Of({3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1});
    EXPECT_EQ(none.WriteConfig(), expected);
}

// Comparing the written bytes covers the stored fields without listing them. A field that
// WriteConfig itself left out would slip through, which is why the layouts are pinned separately
// above.
TEST(XsiOptions, ConfigRoundTripsEveryField) {
    CXsiImportOptions in;
    in.m_startFrame = 7;
    in.m_endFrame = 99;
    in.m_meshes = false;
    in.m_animationSubRange = true;
    in.m_baseposeTransforms = false;
    in.m_substitute = true;
    CXsiImportOptions inRead;
    ASSERT_TRUE(inRead.ReadConfig(in.WriteConfig()));
    EXPECT_EQ(inRead.WriteConfig(), in.WriteConfig());

    CXsiExportOptions out;
    out.m_startFrame = 10;
    out.m_flatten = true;
    out.m_rescale = true;
    out.m_shaderNamesPSet = false;
    out.SetStripText("C:\\game\\");
    CXsiExportOptions outRead;
    ASSERT_TRUE(outRead.ReadConfig(out.WriteConfig()));
    EXPECT_EQ(outRead.WriteConfig(), out.WriteConfig());
    EXPECT_STREQ(outRead.GetStripText(), "C:\\game\\");
}

TEST(XsiOptions, ConfigReadsAnyNonZeroFlagAsOn) {
    Bytes b = CXsiImportOptions().WriteConfig();
    // Three four-byte integers take up offsets 0 to 11, so 14 is the third flag, which is 0 by
    // default.
    b[14] = 0x80;  // "Lights"
    CXsiImportOptions in;
    ASSERT_TRUE(in.ReadConfig(b));
    EXPECT_TRUE(in.m_lights);
    // The flag is written back as 1, so the 0x80 does not survive a load and save.
    EXPECT_EQ(in.WriteConfig()[14], 1);
}

TEST(XsiOptions, ExportConfigVersionsAndStripLengths) {
    CXsiExportOptions source;
    source.m_rescale = true;
    Bytes v3 = source.WriteConfig();

    // Version 2 has no rescale byte: it keeps its current value.
    Bytes v2 = v3;
    v2[0] = 2;
    // The rescale flag is the last byte of the layout, so dropping it and lowering the version
    // gives a complete version 2 file.
    v2.pop_back();
    // Both starting values are needed: with one alone, a reader that reset the flag to that same
    // value would pass.
    for (bool current : {false, true}) {
        CXsiExportOptions o;
        o.m_rescale = current;
        ASSERT_TRUE(o.ReadConfig(v2));
        EXPECT_EQ(o.m_rescale, current);
        EXPECT_STREQ(o.GetStripText(), "\\base\\");
    }

    // A length of 0 leaves no strip text.
    CXsiExportOptions empty;
    empty.SetStripText(nullptr);
    // This object starts with the default text, so the null below shows that reading cleared it.
    CXsiExportOptions o;
    ASSERT_TRUE(o.ReadConfig(empty.WriteConfig()));
    EXPECT_EQ(o.GetStripText(), nullptr);
}

TEST(XsiOptions, StripTextKeepsAtMostWhatTheFileHolds) {
    // 259 characters are cut to 255, the largest count the single length byte can hold, giving a
    // file of 27 + 255 = 282 bytes.
    const std::string longText(259, 'x');
    CXsiExportOptions o;
    o.SetStripText(longText.c_str());
    EXPECT_EQ(std::strlen(o.GetStripText()), kXsiMaxStripText);
    const Bytes b = o.WriteConfig();
    EXPECT_EQ(b.size(), 27 + kXsiMaxStripText);
    EXPECT_EQ(b[23], 255);
    CXsiExportOptions read;
    ASSERT_TRUE(read.ReadConfig(b));
    EXPECT_EQ(std::string(read.GetStripText()), std::string(255, 'x'));
}

// A file that is cut short, or of a later version, changes nothing.
TEST(XsiOptions, ShortOrLaterConfigKeepsTheCurrentValues) {
    CXsiImportOptions changedIn;
    changedIn.m_startFrame = 5;
    changedIn.m_meshes = false;
    changedIn.m_substitute = true;
    const Bytes inFile = changedIn.WriteConfig();
    // The cuts run from an empty file to 22 of 23 bytes. Comparing with the defaults catches a
    // reader that assigns fields before it knows the whole file is there.
    for (size_t n = 0; n < inFile.size(); ++n) {
        CXsiImportOptions o;
        EXPECT_FALSE(o.ReadConfig(Bytes(inFile.begin(), inFile.begin() + n))) << n;
        EXPECT_EQ(o.WriteConfig(), CXsiImportOptions().WriteConfig()) << n;
    }

    CXsiExportOptions changedOut;
    changedOut.m_endFrame = 40;
    changedOut.SetStripText("abc");
    const Bytes outFile = changedOut.WriteConfig();
    // With "abc" the file has 30 bytes, so some cuts fall inside the text. The cut at 29 lacks
    // only the rescale byte and is still refused, because the version byte says 3.
    for (size_t n = 0; n < outFile.size(); ++n) {
        CXsiExportOptions o;
        EXPECT_FALSE(o.ReadConfig(Bytes(outFile.begin(), outFile.begin() + n))) << n;
        EXPECT_EQ(o.WriteConfig(), CXsiExportOptions().WriteConfig()) << n;
    }

    Bytes later = inFile;
    later[0] = 4;
    CXsiImportOptions o;
    EXPECT_FALSE(o.ReadConfig(later));
    EXPECT_EQ(o.m_startFrame, 0);
    Bytes laterOut = outFile;
    laterOut[0] = 4;
    CXsiExportOptions e;
    EXPECT_FALSE(e.ReadConfig(laterOut));
    EXPECT_EQ(e.m_endFrame, 1);
}

TEST(XsiOptions, OverlongConfigReadsItsLayoutAndIgnoresTheRest) {
    CXsiImportOptions in;
    in.m_endFrame = 12;
    CXsiImportOptions inRead;
    ASSERT_TRUE(inRead.ReadConfig(Concat(in.WriteConfig(), Of({9, 9, 9}))));
    EXPECT_EQ(inRead.m_endFrame, 12);

    CXsiExportOptions out;
    out.m_endFrame = 13;
    out.m_rescale = true;
    CXsiExportOptions outRead;
    // The added zeros follow a rescale flag of 1, so a reader that took the flag from the end of
    // the file would turn it off.
    ASSERT_TRUE(outRead.ReadConfig(Concat(out.WriteConfig(), Of({0, 0}))));
    EXPECT_EQ(outRead.WriteConfig(), out.WriteConfig());
}

TEST(XsiOptions, ConfigFilesOnDisk) {
    testsupport::TempFolder folder;
    const std::string inPath = folder.File(kXsiImportConfigName);
    const std::string outPath = folder.File(kXsiExportConfigName);

    // Missing files and folders leave the options as they are.
    CXsiImportOptions in;
    in.m_endFrame = 30;
    EXPECT_FALSE(in.LoadConfig(inPath));
    EXPECT_FALSE(in.LoadConfig(folder.Path()));
    EXPECT_EQ(in.m_endFrame, 30);

    ASSERT_TRUE(in.SaveConfig(inPath));
    EXPECT_EQ(testsupport::ReadFileText(inPath).size(), 23u);
    CXsiImportOptions inRead;
    ASSERT_TRUE(inRead.LoadConfig(inPath));
    EXPECT_EQ(inRead.m_endFrame, 30);

    CXsiExportOptions out;
    out.SetStripText("\\data\\");
    ASSERT_TRUE(out.SaveConfig(outPath));
    EXPECT_EQ(testsupport::ReadFileText(outPath).size(), 27u + 6u);
    CXsiExportOptions outRead;
    // Clearing the default first makes sure the text compared below came from the file.
    outRead.SetStripText(nullptr);
    ASSERT_TRUE(outRead.LoadConfig(outPath));
    EXPECT_STREQ(outRead.GetStripText(), "\\data\\");

    // A folder in the file's place is not saved over.
    EXPECT_FALSE(out.SaveConfig(folder.Path()));
}

TEST(XsiOptions, ConfigPathJoinsTheHostFolder) {
    // The host's folder comes without a trailing separator, and exactly one backslash is expected
    // between it and the name.
    EXPECT_EQ(XsiConfigPath("C:\\3dsmax\\plugcfg", kXsiExportConfigName), "C:\\3dsmax\\plugcfg\\Corrie.cfg");
    EXPECT_EQ(XsiConfigPath("C:\\3dsmax\\plugcfg", kXsiImportConfigName), "C:\\3dsmax\\plugcfg\\Caldera.cfg");
}

}  // namespace
