// The writer's text layer: the float rule, the name rules, and what the reader
// reads back of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "XsiSceneTemplates.h"
#include "XsiTestSupport.h"
#include "XsiTextFile.h"
#include "XsiWriter.h"

namespace {

// Formats one value in a text file object of its own, so nothing written earlier can show up in
// the result.
std::string Float(double value, int decimals = 6) {
    CXsiTextFile f;
    f.WriteDouble(value, decimals);
    return f.Text();
}

TEST(XsiWriter, FloatRule) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Values that round to zero lose their sign, NaN becomes zero, and the infinities become plus
    // and minus 4294967295. 1.25 to one decimal is an exact tie and goes to the even digit, "1.2".
    // With 0 or 7 decimals the value comes out as "1.25", neither rounded nor padded to that
    // count.
    const Case cases[] = {
        {0.3, 6, "0.300000"},
        {-12.5, 6, "-12.500000"},
        {4.999999987376214e-07, 6, "0.000000"},
        {-4.999999987376214e-07, 6, "0.000000"},
        {5.1e-07, 6, "0.000001"},
        {-0.0, 6, "0.000000"},
        {std::nan(""), 6, "0.000000"},
        {inf, 6, "4294967295.000000"},
        {-inf, 6, "-4294967295.000000"},
        {1.25, 1, "1.2"},
        {1.25, 3, "1.250"},
        {1.25, 0, "1.25"},
        {1.25, 7, "1.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(Float(c.value, c.decimals), c.text) << c.value << " " << c.decimals;

    CXsiTextFile f;
    f.WriteFloat(0.1f, 6);
    EXPECT_EQ(f.Text(), "0.100000");
    EXPECT_FALSE(f.WroteNonFinite());
    // The flag stays set until ClearNonFinite, so it is cleared before the NaN to show that NaN
    // raises it too.
    f.WriteFloat(std::numeric_limits<float>::infinity(), 6);
    EXPECT_TRUE(f.WroteNonFinite());
    f.ClearNonFinite();
    f.WriteDouble(std::nan(""), 6);
    EXPECT_TRUE(f.WroteNonFinite());
}

// The writer's own six-decimal form agrees with the formatting routine
// wherever it answers: halves, neighbours of halves, powers of ten, random.
TEST(XsiWriter, SixDecimalsAsTheFormattingRoutinePrintsThem) {
    std::vector<double> values = {0.0000005,  0.0000015, 0.0000025, 0.1234565, 999999.9999995, 999999.4,
                                  -0.0000006, -12.5,     0.3,       1e-7,      123456.7890125, 2.675};
    // For each power of ten: both signs, its half, and the closest double below it, where a
    // rounding slip would change the number of digits.
    for (double p = 1e-6; p < 1e6; p *= 10) values.insert(values.end(), {p, -p, p * 0.5, std::nextafter(p, 0.0)});
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A fixed seed and unsigned arithmetic that wraps give the same values on each run, so a
        // failure can be repeated.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits fit a double exactly, which puts unit in the range from 0 up to but not
        // including 1.
        const double unit = double(state >> 11) / double(1ull << 53);
        // The exponent runs from -6 to 6, so both tiny and large magnitudes of either sign are
        // covered.
        values.push_back((unit - 0.5) * std::pow(10.0, double(i % 13) - 6));
        // Rounds to a multiple of 0.0000005, then moves it by -1e-12, 0 or 1e-12. An odd multiple
        // such as 0.0000015 lies midway between two six-decimal results, so the nudge decides
        // which way it goes.
        values.push_back(std::round(unit * 2e6) / 2e6 + (i % 3 - 1) * 1e-12);  // near halves of the last digit
    }
    int answered = 0;
    for (double v : values) {
        std::string fast;
        // XsiFixed6 returns false for a value it leaves to the general routine. Such values are
        // skipped, not counted as errors.
        if (!XsiFixed6(v, fast)) continue;
        ++answered;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.6f", v);
        ASSERT_EQ(fast, expected) << std::hexfloat << v;
    }
    // More than 400000 values were tried. Without this floor the test would also pass if XsiFixed6
    // declined nearly all of them.
    EXPECT_GT(answered, 250000);
}

TEST(XsiWriter, PlainValues) {
    CXsiTextFile f;
    f.WriteIndent(4);
    f.WriteInt(-7);
    f.WriteString(",");
    f.WriteBool(true);
    f.WriteBool(false);
    f.WriteQuoted("a b");
    // An indent of zero adds nothing, so the quoted text is followed directly by the line end. In
    // memory that is a single \n.
    f.WriteIndent(0);
    f.NewLine();
    EXPECT_EQ(f.Text(), "    -7,10\"a b\"\n");
}

TEST(XsiWriter, NameRules) {
    struct Case {
        const char* host;
        const char* name;
        const char* identifier;
    };
    // XsiName puts an underscore for a character it can't keep, and for a leading dash, dot or
    // slash. XsiIdentifier drops such characters instead, turns inner slashes into underscores and
    // removes leading ones: "maps\brick/wall" gives "maps_brick_wall", but "/root" gives "root".
    const Case cases[] = {
        {"Box 01", "Box_01", "Box_01"},
        {"Bip01 L Thigh", "Bip01_L_Thigh", "Bip01_L_Thigh"},
        {"maps\\brick/wall", "maps\\brick/wall", "maps_brick_wall"},
        {"  \\lead", "__\\lead", "lead"},
        {"ok.name-1", "ok.name-1", "okname-1"},
        {"m\xe4tal#2", "m_tal_2", "mtal2"},
        {"-lead", "_lead", "-lead"},
        {".dot", "_dot", "dot"},
        {"/root", "_root", "root"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XsiName(c.host), c.name) << c.host;
        EXPECT_EQ(XsiIdentifier(c.host), c.identifier) << c.host;
    }
    // Names are cut at 127 characters.
    EXPECT_EQ(XsiName(std::string(300, 'n')).size(), 127u);
}

TEST(XsiWriter, NameTableKeepsObjectsApart) {
    CXsiNameTable table("Material");
    // Only the addresses of these integers matter: the table tells objects apart by pointer.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    EXPECT_EQ(table.NameFor(&a, "Stone"), "Stone");
    EXPECT_EQ(table.NameFor(&b, "stone"), "stone_2");  // the reader folds A-Z
    // An object that already has a name keeps it, whatever name is passed later, so references
    // written at different times agree.
    EXPECT_EQ(table.NameFor(&a, "ignored"), "Stone");
    // An empty name falls back to the text given to the constructor, and is then numbered like any
    // other duplicate.
    EXPECT_EQ(table.NameFor(&c, ""), "Material");
    EXPECT_EQ(table.NameFor(&d, ""), "Material_2");
    const std::string longName(127, 'x');
    EXPECT_EQ(table.NameFor(&e, longName), longName);
    int f = 0;
    const std::string second = table.NameFor(&f, longName);
    EXPECT_EQ(second.size(), 127u);
    // The suffix has to fit within the 127 characters, so the name is shortened first: 125 of the
    // x's and "_2".
    EXPECT_EQ(second.substr(123), "xx_2");
}

// What the writer writes, the reader reads: names, materials, and values that
// were not finite.
TEST(XsiWriter, ReaderReadsBackWhatIsWritten) {
    const std::string hostNames[] = {
        "Box 01", "-lead", ".dot", "\\lead", "/root", "9lives", "a.b/c\\d", "m\xe4tal#2", std::string(300, 'n')};
    CXsiNameTable materials("Material");
    CXsiTextFile f;
    f.WriteString("SI_Ambience {");
    f.NewLine();
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")}) {
        f.WriteIndent(4);
        f.WriteDouble(v, 6);
        f.WriteString(",");
        f.NewLine();
    }
    f.WriteString("}");
    f.NewLine();
    f.WriteString("SI_MaterialLibrary MATLIB-Scene {");
    f.NewLine();
    f.WriteIndent(4);
    // The count must match the number of SI_Material blocks written below, so it is taken from the
    // array itself.
    f.WriteInt((int)std::size(hostNames));
    f.WriteString(",");
    f.NewLine();
    std::vector<std::string> written;
    // The loop must take a reference. The address of host is the key in the name table, and a copy
    // could have the same address on each pass, giving all the materials one name.
    for (const std::string& host : hostNames) {
        written.push_back(materials.NameFor(&host, XsiName(host)));
        f.WriteIndent(4);
        f.WriteString("SI_Material " + written.back() + " {");
        f.NewLine();
        // Each material gets fifteen values in a fixed order: 4 + 1 + 6 + 1 + 3.
        for (int i = 0; i < 4; ++i) f.WriteString("1.000000,\n");
        f.WriteString("5.000000,\n");
        for (int i = 0; i < 6; ++i) f.WriteString("0.000000,\n");
        f.WriteString("1,\n");
        for (int i = 0; i < 3; ++i) f.WriteString("0.300000,\n");
        f.WriteIndent(4);
        f.WriteString("}");
        f.NewLine();
    }
    f.WriteString("}");
    f.NewLine();

    CReadResult read = ReadXsi(f.Text());
    ASSERT_TRUE(read.result.ok) << read.result.text << " line " << read.result.line << "\n" << f.Text();
    // 4294967295 has no exact float; the nearest is 4294967296, hence the tolerance of 1.
    EXPECT_NEAR(read.scene->m_Ambience.m_dRed, kXsiLargestValue, 1.0);  // read through a float
    EXPECT_NEAR(read.scene->m_Ambience.m_dGreen, -kXsiLargestValue, 1.0);
    EXPECT_EQ(read.scene->m_Ambience.m_dBlue, 0.0);
    for (const std::string& name : written) {
        CSIMaterial* m = read.scene->GetMaterialLibrary()->FindMaterial(name.c_str());
        ASSERT_NE(m, nullptr) << name;
        // Finding the material is not enough, since lookup may fold case. The stored name must
        // equal the written one character for character.
        EXPECT_EQ(std::string(m->GetName()), name);
    }
}

TEST(XsiWriter, SavesWholeOrNotAtAll) {
    testsupport::TempFolder folder;
    CXsiTextFile f;
    f.WriteString("xsi 0300txt 0032");
    f.NewLine();
    std::string error;
    ASSERT_TRUE(f.Save(folder.File("out.xsi"), &error)) << error;
    // The \n held in memory becomes \r\n in the file.
    EXPECT_EQ(testsupport::ReadFileText(folder.File("out.xsi")), "xsi 0300txt 0032\r\n");

    // Save does not create a missing folder; it returns false and fills in the error.
    EXPECT_FALSE(f.Save(folder.File("missing/out.xsi"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(f.Save(folder.Path(), &error));  // a folder is not overwritten
}

}  // namespace

namespace {

// A streamed file is the text saved whole would be, appears only at the
// commit, and leaves nothing when it is not committed.
TEST(XsiWriter, StreamsToATemporaryFileRenamedAtTheEnd) {
    testsupport::TempFolder folder;
    const std::string path = folder.File("out.xsi");
    auto fill = [](CXsiTextFile& f) {
        for (int i = 0; i < 200000; ++i) {  // several pieces
            f.WriteInt(i);
            f.WriteString(",");
            f.NewLine();
        }
    };
    CXsiTextFile whole;
    fill(whole);
    ASSERT_TRUE(whole.Save(folder.File("whole.xsi"), nullptr));
    {
        CXsiTextFile f;
        std::string error;
        // Text written before OpenStream is not lost: it must come first in the file, ahead of
        // what is streamed.
        f.WriteString("0,");  // before the stream opens
        f.NewLine();
        ASSERT_TRUE(f.OpenStream(path, &error)) << error;
        fill(f);
        // While streaming, Text() holds only what has not gone to disk yet, so it can't be used to
        // get at the whole output.
        EXPECT_LT(f.Text().size(), whole.Text().size() / 2);  // not held whole
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(f.CommitStream(&error)) << error;
        EXPECT_EQ(testsupport::ReadFileText(path), "0,\r\n" + testsupport::ReadFileText(folder.File("whole.xsi")));
    }
    {
        // The block ends without a commit, so the destructor has to remove the temporary file
        // before the folder is listed below.
        CXsiTextFile abandoned;
        ASSERT_TRUE(abandoned.OpenStream(folder.File("abandoned.xsi"), nullptr));
        fill(abandoned);
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(e.path().filename().string());
    // The order of a directory listing is not specified, so the names are sorted before they are
    // compared. A leftover temporary file would show up as an extra name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"out.xsi", "whole.xsi"}));
    CXsiTextFile f;
    std::string error;
    EXPECT_FALSE(f.OpenStream(folder.File("missing/out.xsi"), &error));
    EXPECT_FALSE(error.empty());
    // With no stream open after the failed OpenStream, a commit reports failure too.
    EXPECT_FALSE(f.CommitStream(&error));
}

TEST(XsiWriter, PointsAndThePositionClamp) {
    struct Case {
        float x, y, z;
        const char* text;
    };
    // A point is written as x, z, -y, so (1, 2, 3) gives 1, 3, -2. A coordinate beyond 32000
    // either way becomes 0 by itself, without affecting the others, while exactly 32000 is kept.
    // In the last case -y is -4e-7, which rounds to zero without a sign.
    const Case cases[] = {
        {1, 2, 3, "1.000000,3.000000,-2.000000,"},
        {40000, 32000, -32000, "0.000000,-32000.000000,-32000.000000,"},
        {-32000.5f, 4e-7f, -40000, "0.000000,0.000000,0.000000,"},
    };
    for (const Case& c : cases) {
        CXsiWriter w;
        w.WritePoint(c.x, c.y, c.z);
        EXPECT_EQ(w.Text(), c.text);
    }
    CXsiWriter w;
    w.WriteIdentifier("/maps/Stone Wall.tga");
    w.WriteString(" ");
    w.WriteName("Stone Wall");
    EXPECT_EQ(w.Text(), "maps_Stone_Walltga Stone_Wall");
}

TEST(XsiWriter, FileTimeHasTwentyFourCharacters) {
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 18;
    when.tm_wday = 5;
    when.tm_hour = 8;
    when.tm_min = 17;
    when.tm_sec = 29;
    EXPECT_EQ(XsiFileTime(when), "Fri Dec 18 08:17:29 2026");
    // A one-digit day is padded with a space, which keeps the length at 24. The weekday is printed
    // from tm_wday and not worked out from the date, so it stays "Fri" here.
    when.tm_mday = 8;
    when.tm_hour = 23;
    EXPECT_EQ(XsiFileTime(when), "Fri Dec  8 23:17:29 2026");
}

// The scene-level templates, read back by the reader.
TEST(XsiWriter, SceneTemplatesReadBack) {
    std::tm when{};
    when.tm_year = 126;
    // Days of the month start at 1, so the zeroed structure needs this. tm_wday stays 0, which
    // gives the "Sun" expected below.
    when.tm_mday = 1;
    CXsiWriter w;
    w.WriteHeader(0);
    w.NewLine();
    w.WriteFileInfo(0, "artist", when);
    w.NewLine();
    // Times go in as ticks and come out as frames: 16000 / 160 ticks per frame = 100, the end
    // frame checked below.
    w.WriteScene(0, 0, 16000, 160, 30.0f);
    w.NewLine();
    w.WriteCoordinateSystem(0);
    w.NewLine();
    w.WriteAngle(0);
    w.NewLine();
    w.WriteAmbience(0);
    w.NewLine();
    EXPECT_NE(w.Text().find("SI_Scene Scene {\n    \"FRAMES\",\n    0.000000,\n    100,\n    30.000000,\n}\n"),
              std::string::npos)
        << w.Text();

    // The text already starts with the line from WriteHeader, so ReadXsi must not add a second
    // one.
    CReadResult read = ReadXsi(w.Text(), false);
    ASSERT_TRUE(read.result.ok) << read.result.text << " line " << read.result.line;
    CXsiScene& scene = *read.scene;
    EXPECT_STREQ(scene.m_FileInfo.GetProjectName(), "3D Max Export");
    EXPECT_STREQ(scene.m_FileInfo.m_UserName.Get(), "artist");
    EXPECT_STREQ(scene.m_FileInfo.m_SavedDateTime.Get(), "Sun Jan  1 00:00:00 2026");
    EXPECT_STREQ(scene.m_FileInfo.m_Originator.Get(), "3DMax Version 4.0 XSI Exporter");
    EXPECT_EQ(scene.GetSceneInfo()->m_dEnd, 100.0);
    EXPECT_EQ(scene.GetSceneInfo()->GetFrameRate(), 30.0);
    EXPECT_FALSE(scene.GetSceneInfo()->IsSeconds());
    const CSICoordinateSystem& cs = scene.m_CoordinateSystem;
    EXPECT_EQ(cs.m_nHandRotation, 1);
    EXPECT_EQ(cs.m_nYAxis, 2);
    EXPECT_EQ(cs.m_nZAxis, 5);
    EXPECT_EQ(scene.m_Angle.m_nUnit, 0);
    EXPECT_NEAR(scene.m_Ambience.m_dRed, 0.3, 1e-6);
    EXPECT_NEAR(scene.m_Ambience.m_dBlue, 0.3, 1e-6);
}

}  // namespace
