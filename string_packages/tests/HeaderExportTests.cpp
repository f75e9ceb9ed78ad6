// C and DS header exports.
#include "HeaderExport.h"
#include "StringPackage.h"
#include "PackageTestFixture.h"

namespace {

// Slot 0 of the texts is English. The used mark is set in a step of its own, after the reference
// and the text.
void AddString(StringPackage& p, int slot, const std::string& reference, const std::string& english) {
    p.Entry(slot)->SetReference(reference);
    p.Entry(slot)->SetText(0, english);
    p.Entry(slot)->SetUsed(true);
}

// Slots 0 and 12 have references and slot 13 has none. The expected constants join the package ID
// as high byte and the slot as low byte, so ID 5 with slot 12 gives 0x050c.
StringPackage Hud(const PackageContext& context) {
    StringPackage p(context);
    p.SetID(5);
    p.SetReference("HUD");
    AddString(p, 0, "START", "Start");
    AddString(p, 12, "QUIT", "Quit");
    AddString(p, 13, "", "no reference");
    return p;
}

}  // namespace

TEST_F(PackageTest, CHeaderLayout) {
    StringPackage p = Hud(m_context);
    ASSERT_TRUE(ExportCHeader(p, Path("hud.h")));
    // The whole file is compared, so the missing line for slot 13 counts too: a string without a
    // reference is left out and does not make the export fail.
    EXPECT_EQ(ReadFile(Path("hud.h")),
              "#ifndef __hud_h\r\n#define __hud_h\r\n\r\n\r\n"
              "#define PACKAGE_HUD\t\t0x05\r\n\r\n"
              "enum\r\n{\r\n\tHUD_START = 0x0500,\r\n\tHUD_QUIT = 0x050c\r\n};\r\n\r\n\r\n#endif // __hud_h\r\n");
}

TEST_F(PackageTest, DsHeaderLayoutWithDescription) {
    StringPackage p = Hud(m_context);
    p.SetDescription("Head-up texts\r\nends */ here");
    ASSERT_TRUE(ExportDsHeader(p, Path("my hud.x.ds")));
    std::string block = "/" + std::string(80, '*') + "\r\n\r\nHead-up texts\r\nends * / here\r\n\r\n" +
                        std::string(80, '*') + "/\r\n\r\n\r\n";
    EXPECT_EQ(ReadFile(Path("my hud.x.ds")),
              "// __my_hud_x_ds\r\n//\r\n\r\n\r\n" + block +
                  "#define PACKAGE_HUD\t\t0x05\r\n\r\n"
                  "#define HUD_START\t\t\t0x0500\r\n#define HUD_QUIT\t\t\t0x050c\r\n\r\n\r\n// __my_hud_x_ds\r\n");
}

TEST_F(PackageTest, EmptyPackageGivesAnEmptyEnumeration) {
    StringPackage p(m_context);
    p.SetReference("EMPTY");
    // With no used strings the braces still follow each other directly; finding the text anywhere
    // in the header is enough here.
    EXPECT_NE(CHeaderText(p, "e.h").find("enum\r\n{\r\n};\r\n"), std::string::npos);
}

// Each refusal must come before a file is created, so the absence of the file is checked as well
// as the result.
TEST_F(PackageTest, HeadersRefuseBadReferences) {
    StringPackage p = Hud(m_context);
    p.SetReference("");
    EXPECT_FALSE(ExportCHeader(p, Path("a.h")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.h")));

    p = Hud(m_context);
    AddString(p, 40, "TWO WORDS", "x");
    AddString(p, 41, "9LIVES", "y");
    EXPECT_FALSE(ExportDsHeader(p, Path("b.ds")));
    EXPECT_FALSE(std::filesystem::exists(Path("b.ds")));
    // One box after two refused exports: the empty package reference gave none, and both bad
    // string references are listed together with their slots.
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_NE(m_ui.boxes[0].text.find("#40 \"TWO WORDS\"\n#41 \"9LIVES\"\n"), std::string::npos);

    p = Hud(m_context);
    p.SetReference("H-D");
    EXPECT_FALSE(ExportCHeader(p, Path("c.h")));
    // The package itself is good here; the export fails because the target folder does not exist.
    EXPECT_FALSE(ExportCHeader(Hud(m_context), Path("no_folder/d.h")));
}

TEST_F(PackageTest, GuardAndInitialHeaderNames) {
    struct {
        const char* in;
        const char* guard;
    } guards[] = {
        {"c:\\my dir\\my strings.h", "my_strings_h"}, {"/tmp/a-b+c.h", "a_b_c_h"}, {"strings.h", "strings_h"}};
    // The folder part is dropped for both kinds of slash, and the space, dot, minus and plus in
    // the file name become underscores.
    for (auto& g : guards) EXPECT_EQ(HeaderGuardName(g.in), g.guard) << g.in;

    // Just the last extension of the file name is replaced. The dot in the folder "base.v2" must
    // not be taken for one, or the second path would be cut inside its folder part.
    EXPECT_EQ(HeaderNameFor("s:\\base.v2\\skein\\menu.sp", ".h"), "s:\\base.v2\\skein\\menu.h");
    EXPECT_EQ(HeaderNameFor("s:\\base.v2\\skein\\menu", ".ds"), "s:\\base.v2\\skein\\menu.ds");
    EXPECT_EQ(HeaderNameFor("pack.old.sp", ".h"), "pack.old.h");
}
