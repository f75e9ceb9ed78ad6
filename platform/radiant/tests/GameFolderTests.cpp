/*
 * Checks how a TGA picture is decoded, how shader names are picked out of a script, and how a game
 * folder on disk becomes a list of textures. The first two tests work on bytes and text held in
 * memory, with Header building the first 18 bytes of each picture. The folder tests write real
 * files below a temporary folder, load it with a GameFolder, and then look at the problems
 * reported, the default picture and the textures found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "TestFiles.h"

namespace {

// A TGA header for a true-colour image.
std::string Header(int type, int width, int height, int bits, int descriptor = 0) {
    // Width and height go in low byte first: a width of 300, 0x12C, becomes 0x2C in byte 12 and
    // 0x01 in byte 13. Bytes left at zero include the identifier length, so the pixels follow the
    // header directly.
    std::string h(18, '\0');
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(bits);
    h[17] = static_cast<char>(descriptor);
    return h;
}

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(DecodeTgaTest, DecodesOrRefuses) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<unsigned char> firstPixel;  // RGBA of the bottom-left pixel
        const char* error;
    };
    // Pixels are stored blue, green, red, so these bytes must decode to red 0x30, green 0x20, blue
    // 0x10.
    const std::string bgr = "\x10\x20\x30";
    // In the run-length rows a packet byte with its high bit set repeats one pixel: 0x82 is 2 + 1
    // = 3 copies. Without that bit the pixels follow one by one: 0x01 announces 1 + 1 = 2 of them.
    // Descriptor 0x20 marks the top row as stored first, so the bottom-left pixel must come from
    // the second stored row.
    const Case cases[] = {
        {"24-bit", Header(2, 2, 1, 24) + bgr + bgr, true, {0x30, 0x20, 0x10, 255}, ""},
        {"32-bit keeps alpha", Header(2, 1, 1, 32) + std::string("\x01\x02\x03\x80", 4), true, {3, 2, 1, 0x80}, ""},
        {"run-length", Header(10, 3, 1, 24) + "\x82" + bgr, true, {0x30, 0x20, 0x10, 255}, ""},
        {"raw packet",
         Header(10, 2, 1, 24) + std::string("\x01", 1) + bgr + "\x01\x02\x03",
         true,
         {0x30, 0x20, 0x10, 255},
         ""},
        {"top row first is turned over",
         Header(2, 1, 2, 24, 0x20) + "\x01\x01\x01" + "\x02\x02\x02",
         true,
         {2, 2, 2, 255},
         ""},
        {"cut short", Header(2, 2, 2, 24) + bgr, false, {}, "is cut short"},
        {"run-length cut short", Header(10, 4, 1, 24) + "\x81" + bgr, false, {}, "is cut short"},
        {"header only", std::string(10, '\0'), false, {}, "too short for a TGA header"},
        {"colour-mapped", Header(1, 1, 1, 8) + "\x00", false, {}, "not a true-colour TGA of 24 or 32 bits"},
        {"16-bit", Header(2, 1, 1, 16) + "\x00\x00", false, {}, "not a true-colour TGA of 24 or 32 bits"},
        {"zero width", Header(2, 0, 1, 24), false, {}, "has an unusable size 0x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostTexture texture;
        std::string error;
        ASSERT_EQ(DecodeTga(Bytes(c.bytes), texture, error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        // The size is asserted first because the next line reads four bytes from the start of the
        // buffer.
        ASSERT_EQ(texture.rgba.size(), static_cast<size_t>(texture.width * texture.height * 4));
        EXPECT_EQ(std::vector<unsigned char>(texture.rgba.begin(), texture.rgba.begin() + 4), c.firstPixel);
    }
}

TEST(ScriptTextureNamesTest, TopLevelTextureShadersOnly) {
    // Expected names are lower-cased and lose their "textures/" prefix. The commented names, the
    // map line inside the braces and the models entry must not appear. The slime entry shows that
    // a brace ends a name even without a space before it.
    const std::string script =
        "// textures/commented\n"
        "textures/Base/Red\n{\n  { map textures/base/blue.tga }\n}\n"
        "/* textures/hidden { } */\n"
        "models/skin\n{\n}\n"
        "textures/liquids/slime{surfaceparm water}\n";
    EXPECT_EQ(ScriptTextureNames(script), (std::vector<std::string>{"base/red", "liquids/slime"}));
}

class GameFolderTest : public ::testing::Test {
  protected:
    // An ASSERT that fails here leaves only this helper, and the calling test runs on with the
    // failure recorded.
    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = std::filesystem::path(m_folder.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testsupport::WriteFileText(path.string(), bytes));
    }
    testsupport::TempFolder m_folder{"radiant_game"};
};

TEST_F(GameFolderTest, TexturesScriptsAndTheDefault) {
    // The length is given because the pixel starts with zero bytes, which would end a plain
    // literal. Blue 0, green 0, red 0xff is the red that rgba[0] is checked for below.
    Write("textures/base/red.tga", Header(2, 1, 1, 24) + std::string("\x00\x00\xff", 3));
    Write("textures/base/Plain.TGA", Header(2, 2, 2, 24) + std::string(12, '\x7f'));
    Write("textures/base/broken.tga", "nonsense");
    // This picture lies directly in textures and is 4 by 4, so a width of 4 further down shows
    // that it has replaced the built-in default of 8 by 8. Its pixels take 4 * 4 * 3 = 48 bytes.
    Write("textures/notexture.tga", Header(2, 4, 4, 24) + std::string(48, '\x10'));
    Write("scripts/base.shader", "textures/BASE/red\n{\n}\ntextures/base/noimage\n{\n}\n");
    // Not a .shader file, so the entry in it must leave the plain texture without a script path.
    Write("scripts/readme.txt", "textures/base/plain\n{\n}\n");
    std::vector<std::string> problems;
    GameFolder game;
    game.Load(m_folder.Path(), problems);

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken.tga too short for a TGA header"), std::string::npos) << problems[0];
    EXPECT_EQ(game.Default().width, 4);

    const HostTexture* red = game.Find("Base/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->scriptPath, "scripts/base.shader");
    EXPECT_EQ(red->rgba[0], 255);
    const HostTexture* plain = game.Find("base/plain");
    ASSERT_NE(plain, nullptr);
    // Lookup ignores case, but the name keeps the spelling of the file, without its extension.
    EXPECT_EQ(plain->name, "base/Plain");
    EXPECT_EQ(plain->scriptPath, "");
    // A shader without an image is listed with the default picture.
    const HostTexture* noImage = game.Find("base/noimage");
    ASSERT_NE(noImage, nullptr);
    EXPECT_EQ(noImage->width, 4);
    EXPECT_EQ(noImage->scriptPath, "scripts/base.shader");
    EXPECT_EQ(game.Find("notexture"), nullptr);
    EXPECT_EQ(game.Find("base/broken"), nullptr);

    std::string text;
    EXPECT_TRUE(game.ReadFile("scripts/base.shader", text));
    EXPECT_EQ(text.substr(0, 17), "textures/BASE/red");
    // A folder is not a readable file, and must fail just as a missing one does.
    EXPECT_FALSE(game.ReadFile("scripts", text));
    EXPECT_FALSE(game.ReadFile("scripts/missing.shader", text));
}

TEST_F(GameFolderTest, AFolderWithoutTexturesOrScripts) {
    std::vector<std::string> problems;
    GameFolder game;
    game.Load(m_folder.Path(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(game.Textures().empty());
    EXPECT_EQ(game.Default().name, "notexture");
    EXPECT_EQ(game.Default().rgba.size(), 8u * 8u * 4u);
}

}  // namespace
