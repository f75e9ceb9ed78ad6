/*
 * Checks the script model from text to entries and back. The helpers wrap ParseScriptText for the
 * two outcomes: one expects success and returns the rewritten text, the other expects failure and
 * returns the error while the caller's script keeps what was read. The tests then compare written
 * layout, name order, error positions and the effect of adding, erasing and copying entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ScriptText.h"
#include "ShaderScript.h"

namespace {

// Parses and writes back in one go, so an expected string covers both steps. The message and line
// of an unexpected error go into the test output.
std::string Format(const std::string& text) {
    ShaderScript script;
    ScriptParseError error;
    EXPECT_TRUE(ParseScriptText(text, script, error)) << error.message << " line " << error.line;
    std::string out;
    script.Write(out);
    return out;
}

// The script comes in by reference so that the caller can check which shaders survived the failed
// parse.
ScriptParseError FailParse(const std::string& text, ShaderScript& script) {
    ScriptParseError error;
    EXPECT_FALSE(ParseScriptText(text, script, error)) << text;
    return error;
}

TEST(ShaderScriptModel, WritesNormalisedLayout) {
    EXPECT_EQ(Format("textures/base/wall\n{\n  surfaceparm   nolightmap\n{\nmap $lightmap\n\trgbGen identity\n}\n}\n"),
              "\ntextures/base/wall\n{\n\tsurfaceparm nolightmap\n\n\t{\n\t\tmap $lightmap\n\t\trgbGen identity\n"
              "\t}\n}\n");
    // Stages without shader-level directives: the brace line, then an empty line.
    EXPECT_EQ(Format("a {\n{\nmap x\n}\n}"), "\na\n{\n\n\t{\n\t\tmap x\n\t}\n}\n");
    // Words end at whitespace only: a brace after a word on its line is a word.
    ShaderScript joined;
    // Everything after "map" up to the end of the line belongs to that directive, both braces
    // included. Nothing then closes the stage or the shader, and the parse runs into the end of
    // the text.
    ScriptParseError error;
    EXPECT_FALSE(ParseScriptText("a { { map x } }", joined, error));
    EXPECT_EQ(error.message, "Unexpected EOF");
    EXPECT_EQ(Format("b {\n}"), "\nb\n{\n\n}\n");
    EXPECT_EQ(Format(""), "");
    EXPECT_EQ(Format(" \r\n\t// only a comment\n"), "");
}

// Names are lower-cased before they are compared, so "Textures/A" and "textures/a" are one shader.
// The first in the text wins, which is why its "cull back" is expected and not "cull front". The
// duplicate is no error and does not mark the script partial.
TEST(ShaderScriptModel, SortsNamesAndKeepsFirstOfOneName) {
    const std::string text =
        "textures/b\n{\n\tcull none\n}\n"
        "Textures/A\n{\n\tcull back\n}\n"
        "textures/a\n{\n\tcull front\n}\n";
    ShaderScript script;
    ScriptParseError error;
    ASSERT_TRUE(ParseScriptText(text, script, error));
    ASSERT_EQ(script.Size(), 2u);
    EXPECT_EQ(script.Names().front().value, "textures/a");
    EXPECT_EQ(script.Find("textures/a").body.directives.directives.front().Text(), "cull back");
    EXPECT_FALSE(script.IsPartial());
    std::string out;
    script.Write(out);
    // Offset 1, not 0, because each shader is written with a line feed in front. It also proves
    // that textures/a comes before textures/b, although the text has them the other way round.
    EXPECT_EQ(out.find("textures/a"), 1u);
}

TEST(ShaderScriptModel, DropsCommentsKeepsCase) {
    EXPECT_EQ(Format("// header\ntextures/x // the shader\n{\n// note\n\tSurfaceParm\t\tNoMarks\n\t{\n"
                     "\t\tMAP textures/X/Y.TGA\n\t}\n}\n"),
              "\ntextures/x\n{\n\tSurfaceParm NoMarks\n\n\t{\n\t\tMAP textures/X/Y.TGA\n\t}\n}\n");
}

// A comment after a directive ends that directive; the next line stays its
// own directive and the closing brace still closes the shader.
TEST(ShaderScriptModel, TrailingCommentEndsDirective) {
    const std::string text =
        "textures/a\n{\n\tsurfaceparm trans // see through\n\tcull none\n\t{\n"
        "\t\tmap textures/a.tga // base\n\t\tblendFunc add // glow\n\t}\n}\n"
        "textures/b\n{\n\tqer_editorimage b.tga // last\n}\n";
    ShaderScript script;
    ScriptParseError error;
    ASSERT_TRUE(ParseScriptText(text, script, error)) << error.message;
    ASSERT_EQ(script.Size(), 2u);
    const ShaderBody& a = script.Find("textures/a").body;
    ASSERT_EQ(a.directives.directives.size(), 2u);
    EXPECT_EQ(a.directives.directives.back().Text(), "cull none");
    ASSERT_EQ(a.stages.stages.size(), 1u);
    ASSERT_EQ(a.stages.stages.front().directives.directives.size(), 2u);
    EXPECT_EQ(a.stages.stages.front().directives.directives.back().Text(), "blendFunc add");
    EXPECT_EQ(script.Find("textures/b").body.directives.directives.size(), 1u);
}

TEST(ShaderScriptModel, LineEndsOfEveryKind) {
    const std::string lf = "textures/a\n{\n\tcull none // c\n\t{\n\t\tmap $lightmap\n\t}\n}\n";
    std::string crlf, cr;
    // Builds the same script with CR LF and with lone CR. All three must format alike, which also
    // shows that a comment ends at a lone CR.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const std::string expected = Format(lf);
    EXPECT_EQ(Format(crlf), expected);
    EXPECT_EQ(Format(cr), expected);
}

TEST(ShaderScriptModel, ParseErrors) {
    struct Case {
        const char* text;
        const char* message;
        int line;
        size_t kept;
    } cases[] = {
        // A directive after the last stage: the cursor on its first character.
        {"a\n{\n{\nmap x\n}\nsort 3\n}\n", "Invalid Char : Expected }", 6, 0},
        {"a\n{\n\tcull none\n", "Unexpected EOF", 4, 0},
        {"a\n{\n}\nb\n{\n}\nc\r\nx {\r\n}\r\n", "Invalid Char : Expected {", 8, 2},
        {"a\r{\r{\rmap x\r", "Unexpected EOF", 5, 0},
        {"  x y {", "Invalid Char : Expected {", 1, 0},
        {"a { map x // no closing brace }", "Unexpected EOF", 1, 0},
        // A stage holds no nested block: a brace on a stage line of its own
        // is reported, not read as a directive.
        {"a\n{\n\t{ map x }\n\t{\n\t\tmap y\n\t}\n}\n", "Invalid Char : Expected }", 4, 0},
    };
    // Each case gets a fresh script, so the kept count cannot include shaders from the case
    // before. The partial mark is expected even when nothing was kept.
    for (const Case& k : cases) {
        ShaderScript script;
        ScriptParseError error = FailParse(k.text, script);
        EXPECT_EQ(error.message, k.message) << k.text;
        EXPECT_EQ(error.line, k.line) << k.text;
        EXPECT_EQ(script.Size(), k.kept) << k.text;
        EXPECT_TRUE(script.IsPartial()) << k.text;
    }
    // The directive after the stage: the error offset is its first character.
    ShaderScript script;
    // Here the offset is checked as well as the line, against a position searched for in the text
    // instead of a counted one.
    const std::string text = "a\n{\n{\nmap x\n}\nsort 3\n}\n";
    EXPECT_EQ(FailParse(text, script).offset, text.find("sort"));
    // A zero byte inside the text is an error, not a silent end.
    const std::string withNul = std::string("a { }\n\n") + std::string(1, '\0') + "b { }\n";
    ScriptParseError nulError = FailParse(withNul, script);
    EXPECT_EQ(nulError.message, "Unexpected NUL character");
    EXPECT_EQ(nulError.line, 3);
    EXPECT_EQ(nulError.offset, 7u);
    EXPECT_EQ(script.Size(), 1u);
    EXPECT_TRUE(script.IsPartial());
    // A good parse afterwards clears the partial mark.
    ScriptParseError error;
    // The same script object is used again after the failure, so this shows that a parse resets
    // the state left by the one before.
    EXPECT_TRUE(ParseScriptText("a { }", script, error));
    EXPECT_FALSE(script.IsPartial());
}

TEST(ShaderScriptModel, EntryOperations) {
    ShaderScript script;
    ScriptParseError error;
    ASSERT_TRUE(ParseScriptText("textures/a { cull none\n }\ntextures/b { }", script, error));
    EXPECT_TRUE(script.Contains("textures/a"));
    EXPECT_FALSE(script.Contains("textures/c"));
    EXPECT_EQ(script.Lookup("textures/c"), nullptr);
    // Two ways to ask for a missing name: Lookup gives a null pointer, while Find throws. Callers
    // that are not sure of the name need Lookup or Contains.
    EXPECT_THROW(script.Find("textures/c"), std::out_of_range);

    ShaderEntry edited;
    // Parses a single shader outside any script. Its name is lower-cased here too, so it can be
    // found under "textures/c" once added.
    ASSERT_TRUE(ParseEntryText("Textures/C\r\n{\r\n\tcull back\r\n}\r\n", edited, error));
    EXPECT_EQ(edited.Name().value, "textures/c");
    EXPECT_TRUE(script.Erase("textures/a"));
    EXPECT_FALSE(script.Erase("textures/a"));
    EXPECT_TRUE(script.Add(edited));
    // Same name but no directives, so the count of one afterwards tells which of the two entries
    // the script holds. Add returns true in both cases, so its result does not say whether the
    // entry went in.
    ShaderEntry other = edited;
    other.body.directives.directives.clear();
    EXPECT_TRUE(script.Add(other));  // existing entry stays
    EXPECT_EQ(script.Find("textures/c").body.directives.directives.size(), 1u);

    // The copy must own its entries: clearing the directives through the original may not reach
    // it.
    ShaderScript copy = script;
    script.Find("textures/c").body.directives.directives.clear();
    EXPECT_EQ(copy.Find("textures/c").body.directives.directives.size(), 1u);
    std::string names;
    for (const SPSTWord& w : copy.Names()) names += w.value + ";";
    // textures/a was erased and textures/c added only once, so two names remain, in sorted order.
    EXPECT_EQ(names, "textures/b;textures/c;");
}

}  // namespace
