/*
 * Checks how shader script text becomes preview stages, against a FakeHost that supplies textures
 * and records lookups, console text and not-found reports. Most tests go through StageOf, which
 * feeds directive strings to InterpretStageDirective on a new stage, so no parser is involved. The
 * last test joins ParseScriptText and PreviewShader::Compile on a whole script. A texture must be
 * added to the host before the directive or compile that looks it up, and the host's records carry
 * over between calls within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "PreviewShader.h"
#include "ScriptText.h"

namespace {

// Interprets the directives of one stage on a fresh stage.
PreviewStage StageOf(std::initializer_list<const char*> directives, FakeHost& host, bool* skip = nullptr) {
    PreviewStage stage;
    // One flag is passed through all directives, so a texture missed early is still reported after
    // later directives have run.
    bool skipped = false;
    for (const char* d : directives) InterpretStageDirective(stage, d, host, skipped);
    if (skip) *skip = skipped;
    return stage;
}

TEST(ShaderPreviewCompiler, TextureDirectives) {
    FakeHost host;
    // Each texture has its own id, so the number in frames tells which one was found. The sizes
    // cover square, wide, tall and zero-width pictures.
    host.Add("tolva/tolva_lightmap", 5, 128, 128);
    host.Add("base/metal", 6, 256, 96);
    host.Add("base/grate", 7, 64, 256);
    host.Add("tolva/tolva_white", 8, 0, 16);
    host.Add("models/x", 9, 32, 32);
    host.Add("short", 10, 8, 8);

    PreviewStage s = StageOf({"map $LightMap"}, host);
    EXPECT_EQ(host.m_lookups.back(), "tolva/tolva_lightmap");
    EXPECT_EQ(s.frames, std::vector<int>{5});
    EXPECT_FALSE(s.clamp);

    s = StageOf({"clampMap textures/base/metal.JPG"}, host);
    EXPECT_EQ(host.m_lookups.back(), "base/metal");
    EXPECT_TRUE(s.clamp);
    ASSERT_EQ(s.ratios.size(), 1u);
    // The second number is width over height for a wide picture, with the fraction dropped: 256 /
    // 96 is 2.67 and gives 2. A tall picture fills the first number instead, as 256 / 64 = 4 does
    // below. The shorter side's number stays 1.
    EXPECT_EQ(s.ratios[0], std::make_pair(1.0f, 2.0f));

    s = StageOf({"map textures/base/grate.tga"}, host);
    EXPECT_EQ(s.ratios[0], std::make_pair(4.0f, 1.0f));

    s = StageOf({"map $whiteimage"}, host);  // zero width: no division
    // The default texture would give 1 and 2, so this pair also shows that $whiteimage reached the
    // zero-width entry.
    EXPECT_EQ(s.ratios[0], std::make_pair(1.0f, 1.0f));

    // Quoted names, short and extension-less names keep their characters.
    StageOf({"map \"models/x.tga\""}, host);
    EXPECT_EQ(host.m_lookups.back(), "models/x");
    StageOf({"map short"}, host);
    EXPECT_EQ(host.m_lookups.back(), "short");
    StageOf({"map textures/a.png"}, host);
    // The textures/ prefix goes but .png stays, unlike .tga and .jpg, which are cut in either
    // letter case.
    EXPECT_EQ(host.m_lookups.back(), "a.png");
}

TEST(ShaderPreviewCompiler, MissingTexture) {
    FakeHost host;
    bool skip = false;
    // The rgbGen after the failed map checks that a disabled stage still takes its remaining
    // directives.
    PreviewStage s = StageOf({"map textures/base/gone.tga", "rgbGen vertex"}, host, &skip);
    EXPECT_EQ(host.m_console, "Tolva: base/gone not found using default\n");
    EXPECT_TRUE(s.disabled);
    EXPECT_TRUE(skip);
    // Id 99 and the ratio below come from the host's default texture, which stands in for the
    // missing one.
    EXPECT_EQ(s.frames, std::vector<int>{99});
    EXPECT_EQ(s.ratios[0], std::make_pair(1.0f, 2.0f));
    EXPECT_EQ(s.colourGen.type, kColourVertex);

    // "map" alone looks up an empty name, not the keyword.
    host.m_console.clear();
    StageOf({"map"}, host);
    EXPECT_EQ(host.m_lookups.back(), "");
    EXPECT_EQ(host.m_console, "Tolva:  not found using default\n");
}

TEST(ShaderPreviewCompiler, AnimMap) {
    FakeHost host;
    host.Add("fx/fire1", 11, 64, 64);
    host.Add("fx/fire2", 12, 128, 64);
    host.Add("fx/f", 13, 64, 64);
    bool skip = false;
    // The first argument is the frequency and each later one a frame, with its ratio stored at the
    // same index.
    PreviewStage s = StageOf({"animMap 8 textures/fx/fire1.tga textures/fx/fire2.TGA"}, host, &skip);
    EXPECT_FLOAT_EQ(s.frequency, 8.0f);
    EXPECT_EQ(s.frames, (std::vector<int>{11, 12}));
    EXPECT_EQ(s.ratios[1], std::make_pair(1.0f, 2.0f));
    EXPECT_FALSE(skip);
    EXPECT_FALSE(s.disabled);

    s = StageOf({"AnimMap 2.5 fx/f fx/missing.jpg"}, host, &skip);
    EXPECT_EQ(host.m_lookups[host.m_lookups.size() - 2], "fx/f");  // short name not cut
    // A missing animation frame is stored as -1, not as the default texture's id, so the other
    // frames keep their positions. Unlike map, it raises the skip flag without disabling the stage
    // or printing to the console.
    EXPECT_EQ(s.frames, (std::vector<int>{13, -1}));
    EXPECT_EQ(s.ratios[1], std::make_pair(1.0f, 2.0f));  // from the default texture
    EXPECT_TRUE(skip);
    EXPECT_FALSE(s.disabled);
    EXPECT_EQ(host.m_console, "");

    s = StageOf({"animMap"}, host);
    EXPECT_EQ(s.frequency, 0.0f);
    // With no arguments there is no frame at all, so code that indexes frames must check for an
    // empty list first.
    EXPECT_TRUE(s.frames.empty());
}

TEST(ShaderPreviewCompiler, BlendAndAlpha) {
    FakeHost host;
    struct Case {
        const char* text;
        // Source and dest are OpenGL blend factors. The short forms expand to a pair: filter
        // becomes 0 and 0x0300, GL_ZERO and GL_SRC_COLOR, which multiplies the picture by what is
        // already drawn.
        int source;
        int dest;
    } blends[] = {
        {"blendFunc add", 1, 1},
        {"BLENDFUNC FILTER", 0, 0x0300},
        {"blendfunc blend", 0x0302, 0x0303},
        {"blendFunc GL_DST_COLOR GL_ZERO", 0x0306, 0},
        {"blendFunc gl_one_minus_dst_color gl_one_minus_src_color", 0x0307, 0x0301},
        {"blendFunc GL_SRC_ALPHA_SATURATE GL_ONE", 0, 1},
        {"blendFunc", 0, 0},
    };
    // Blending is switched on by the directive itself, even when an argument is absent and its
    // factor stays 0.
    for (const Case& k : blends) {
        PreviewStage s = StageOf({k.text}, host);
        EXPECT_TRUE(s.blendEnabled) << k.text;
        EXPECT_EQ(s.blendSource, k.source) << k.text;
        EXPECT_EQ(s.blendDest, k.dest) << k.text;
    }
    struct Alpha {
        const char* text;
        int function;
        // The reference is kept on the 0..255 scale of the script's keywords; AlphaReferenceGL
        // converts it.
        int reference;
    } alphas[] = {
        {"alphaFunc GT0", 0x0204, 0},
        {"alphaFunc lt128", 0x0201, 128},
        {"AlphaFunc GE128", 0x0206, 128},
        {"alphaFunc GE64", 0, 0},
        {"alphaFunc", 0, 0},
    };
    for (const Alpha& k : alphas) {
        PreviewStage s = StageOf({k.text}, host);
        EXPECT_TRUE(s.alphaEnabled) << k.text;
        EXPECT_EQ(s.alphaFunction, k.function) << k.text;
        EXPECT_EQ(s.alphaReference, k.reference) << k.text;
    }
    // OpenGL takes the reference in 0..1.
    EXPECT_FLOAT_EQ(StageOf({"alphaFunc GE128"}, host).AlphaReferenceGL(), 128.0f / 255.0f);
    // An unknown argument keeps what an earlier alphaFunc set.
    PreviewStage s = StageOf({"alphaFunc LT128", "alphaFunc other"}, host);
    EXPECT_EQ(s.alphaFunction, 0x0201);
}

TEST(ShaderPreviewCompiler, ModifierGeneratorAndColourRecords) {
    FakeHost host;
    // Each tcMod appends a record, even an empty or unknown one, so the indices below match the
    // order of the directives.
    PreviewStage s = StageOf({"tcMod scroll 0.5 -1", "tcMod stretch sin 1 0.2 0 0.5", "tcMod Rotate 30",
                              "tcMod turb 0 0.1 0 2 1 2 3 4 5 6 7 8", "tcMod", "tcMod wobble 1"},
                             host);
    ASSERT_EQ(s.tcMods.size(), 6u);
    const PreviewRecord& scroll = s.tcMods[0];
    EXPECT_EQ(scroll.type, kTcModScroll);
    EXPECT_FLOAT_EQ(scroll.slot[1], 0.5f);
    EXPECT_FLOAT_EQ(scroll.slot[2], -1.0f);
    EXPECT_EQ(scroll.wave, 0);
    const PreviewRecord& stretch = s.tcMods[1];
    EXPECT_EQ(stretch.type, kTcModStretch);
    EXPECT_EQ(stretch.wave, kWaveSin);
    // For tcMod, slot 1 holds the first word after the type. Here that word is "sin", which reads
    // as 0, so the wave's numbers 1, 0.2, 0 and 0.5 start at slot 2.
    const float expected[] = {0, 0, 1, 0.2f, 0, 0.5f, 0, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(stretch.slot[i], expected[i]) << i;
    EXPECT_EQ(s.tcMods[2].type, kTcModRotate);
    EXPECT_FLOAT_EQ(s.tcMods[2].slot[1], 30.0f);
    EXPECT_EQ(s.tcMods[3].type, kTcModTurb);
    EXPECT_FLOAT_EQ(s.tcMods[3].slot[10], 6.0f);  // ten values kept, the rest ignored
    EXPECT_EQ(s.tcMods[4].type, kTcModOther);
    EXPECT_FLOAT_EQ(s.tcMods[4].slot[1], 0.0f);
    EXPECT_EQ(s.tcMods[5].type, kTcModOther);

    s = StageOf({"tcGen environment", "tcGen vector ( 1 0 0 ) ( 0 1 0 )", "tcGen"}, host);
    ASSERT_EQ(s.tcGens.size(), 3u);
    EXPECT_EQ(s.tcGens[0].type, kTcGenEnvironment);
    EXPECT_EQ(s.tcGens[1].type, kTcGenVector);
    EXPECT_FLOAT_EQ(s.tcGens[1].slot[1], 0.0f);  // the type word itself
    // tcGen counts from the type word: "vector" is slot 1, the bracket slot 2 and the first number
    // slot 3.
    EXPECT_FLOAT_EQ(s.tcGens[1].slot[3], 1.0f);
    EXPECT_EQ(s.tcGens[2].type, kTcGenOther);

    s = StageOf({"rgbGen wave sin 0.5 0.5 0 1"}, host);
    EXPECT_EQ(s.colourGen.type, kColourWave);
    EXPECT_EQ(s.colourGen.wave, kWaveSin);
    // rgbGen wave counts differently again: the wave name takes no slot, so its first number is in
    // slot 1. Code reading the slots must know which directive filled them.
    EXPECT_FLOAT_EQ(s.colourGen.slot[1], 0.5f);
    EXPECT_FLOAT_EQ(s.colourGen.slot[2], 0.5f);
    EXPECT_FLOAT_EQ(s.colourGen.slot[3], 0.0f);
    EXPECT_FLOAT_EQ(s.colourGen.slot[4], 1.0f);

    s = StageOf({"rgbGen wave"}, host);  // no values: all zero
    EXPECT_EQ(s.colourGen.type, kColourWave);
    EXPECT_EQ(s.colourGen.wave, 0);
    EXPECT_FLOAT_EQ(s.colourGen.slot[1], 0.0f);

    struct Colour {
        const char* text;
        int type;
    } colours[] = {{"rgbGen entity", 2},         {"rgbGen OneMinusEntity", 3}, {"rgbGen vertex", 4},
                   {"rgbGen oneMinusVertex", 5}, {"rgbGen lightindiffuse", 6}, {"rgbGen lightingDiffuse", 0},
                   {"rgbGen identity", 0}};
    // Each text runs on a fresh stage, so type 0 is also what remains when the word is not
    // matched.
    for (const Colour& k : colours) EXPECT_EQ(StageOf({k.text}, host).colourGen.type, k.type) << k.text;
    // An unmatched word leaves the type set by an earlier rgbGen.
    EXPECT_EQ(StageOf({"rgbGen vertex", "rgbGen exactVertex"}, host).colourGen.type, kColourVertex);

    EXPECT_TRUE(StageOf({"clampTexCoords"}, host).clamp);
    // clampTexCoords counts only when it stands alone; with an argument it is ignored, like the
    // directives around it.
    PreviewStage ignored = StageOf({"depthWrite", "clampTexCoords x", "alphaGen vertex"}, host);
    EXPECT_FALSE(ignored.clamp);
    EXPECT_FALSE(ignored.blendEnabled);
}

TEST(ShaderPreviewCompiler, CompilesTheTextureShader) {
    const std::string text =
        "textures/base/wall\n{\n\tsurfaceparm nolightmap\n\tcull none\n"
        "\t{\n\t\tmap $lightmap\n\t\trgbGen identity\n\t}\n"
        "\t{\n\t\tmap textures/base/wall.tga // comment\n\t\tblendFunc filter\n\t\tfoo bar\n\t}\n}\n";
    ShaderScript script;
    ScriptParseError error;
    ASSERT_TRUE(ParseScriptText(text, script, error));
    FakeHost host;
    host.Add("tolva/tolva_lightmap", 1, 128, 128);
    host.Add("base/wall", 2, 256, 128);

    PreviewShader preview(1000);
    // The name matches without regard to case, without its textures/ prefix, and only up to the
    // first blank, so "Base/Wall extra" finds textures/base/wall.
    ASSERT_TRUE(preview.Compile(script, "Base/Wall extra", host));
    // Only the inner braces make stages; surfaceparm and cull add none, and the unknown "foo bar"
    // does not stop the compile.
    ASSERT_EQ(preview.StageCount(), 2u);
    EXPECT_FALSE(preview.SkipWarning());
    EXPECT_EQ(preview.Stage(0).frames, std::vector<int>{1});
    EXPECT_EQ(preview.Stage(1).frames, std::vector<int>{2});
    EXPECT_TRUE(preview.Stage(1).blendEnabled);
    EXPECT_EQ(preview.Stage(1).blendDest, 0x0300);
    EXPECT_EQ(preview.Stage(1).ratios[0], std::make_pair(1.0f, 2.0f));

    // A recompile replaces the stages; a missing shader leaves none, already
    // while its box is open (the pane's timer draws meanwhile).
    size_t stagesWhileOpen = 99;
    // The count starts at 99, so reading 0 afterwards proves both that the callback ran and that
    // the old stages were already gone. Clearing them only after the host call would leave the
    // previous shader's two stages visible here.
    host.m_whileNotFound = [&] { stagesWhileOpen = preview.StageCount(); };
    EXPECT_FALSE(preview.Compile(script, "base/other", host));
    EXPECT_EQ(stagesWhileOpen, 0u);
    host.m_whileNotFound = nullptr;
    EXPECT_EQ(preview.StageCount(), 0u);
    // The single entry shows that the earlier successful compile reported nothing, and that the
    // full name with its prefix is passed on.
    EXPECT_EQ(host.m_notFound, std::vector<std::string>{"textures/base/other"});

    host.m_textures.erase("base/wall");
    // A missing texture does not fail the compile; it only disables its stage and raises the
    // warning.
    ASSERT_TRUE(preview.Compile(script, "base/wall", host));
    EXPECT_TRUE(preview.SkipWarning());
    EXPECT_TRUE(preview.Stage(1).disabled);
    host.Add("base/wall", 2, 256, 128);
    ASSERT_TRUE(preview.Compile(script, "base/wall", host));
    // Every compile starts the warning afresh, so it clears once the texture is back.
    EXPECT_FALSE(preview.SkipWarning());
}

}  // namespace
