/*
 * Checks the tree shown for a script, the texture names derived from its items, and edits of one
 * shader as text. Most checks start from the same small script, parsed anew wherever an edit could
 * change it. The edit cases compare the result code, the start of the message and the names left
 * in the script, so that a refused edit is also shown to have changed no name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptText.h"
#include "ShaderTree.h"

namespace {

ShaderScript Parse(const std::string& text) {
    ShaderScript script;
    ScriptParseError error;
    EXPECT_TRUE(ParseScriptText(text, script, error)) << error.message;
    return script;
}

// The shaders are out of name order and one has a capital letter, so sorting and lower-casing both
// show in the tree. Between them they cover directives with a stage, a stage alone and directives
// alone.
const char kScript[] =
    "textures/demo/Zeta\n{\n\tsurfaceparm trans\n\t{\n\t\tmap textures/demo/z.tga\n\t\tblendFunc add\n\t}\n}\n"
    "models/skin\n{\n\t{\n\t\tmap models/skin.tga\n\t}\n}\n"
    "textures/demo/alpha\n{\n\tcull none\n}\n";

TEST(ShaderTreeTest, RootsInNameOrderWithDirectivesThenNumberedStages) {
    std::vector<ShaderTreeItem> roots = BuildShaderTree(Parse(kScript));
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].text, "models/skin");
    EXPECT_EQ(roots[1].text, "textures/demo/alpha");
    EXPECT_EQ(roots[2].text, "textures/demo/zeta");
    const ShaderTreeItem& zeta = roots[2];
    ASSERT_EQ(zeta.children.size(), 2u);
    EXPECT_EQ(zeta.children[0].text, "surfaceparm trans");
    // Stage numbers start at 1, and a stage follows the shader's own directives. Its directives
    // become its children, in script order.
    EXPECT_EQ(zeta.children[1].text, "Stage1");
    ASSERT_EQ(zeta.children[1].children.size(), 2u);
    EXPECT_EQ(zeta.children[1].children[1].text, "blendFunc add");
}

TEST(ShaderTreeTest, TextureItemsCompareIgnoringCaseAndOtherRootsNameNoTexture) {
    EXPECT_TRUE(IsTextureItem("textures/demo/zeta", "demo/Zeta"));
    EXPECT_FALSE(IsTextureItem("textures/demo/zeta", "demo/zet"));
    EXPECT_FALSE(IsTextureItem("models/demo/zeta", "demo/zeta"));
    // Given a value beforehand, so that the failed call can be seen to leave it alone. A root
    // outside "textures/" yields no texture.
    std::string texture = "demo/red";
    EXPECT_FALSE(TextureOfItem("models/skin", texture));
    EXPECT_EQ(texture, "demo/red");
    EXPECT_TRUE(TextureOfItem("textures/demo/alpha", texture));
    EXPECT_EQ(texture, "demo/alpha");
}

// In the missing-brace case the only closing brace ends the stage, so the shader is still open
// when the text ends. The rename case writes "Zeta", yet it collides with "zeta" because names are
// compared in lower case.
TEST(ShaderEditTest, EditsRenamesAndRefusals) {
    struct Case {
        const char* what;
        std::string text;
        ShaderEdit::Result result;
        std::vector<std::string> names;
        const char* message;
    };
    const std::vector<std::string> unchanged = {"models/skin", "textures/demo/alpha", "textures/demo/zeta"};
    const Case cases[] = {
        {"edit in place", "textures/demo/alpha\r\n{\r\n\tcull back\r\n}\r\n", ShaderEdit::Result::kApplied, unchanged,
         ""},
        {"rename to a free name",
         "textures/demo/beta\n{\n}\n",
         ShaderEdit::Result::kApplied,
         {"models/skin", "textures/demo/beta", "textures/demo/zeta"},
         ""},
        {"rename onto another shader", "textures/demo/Zeta\n{\n}\n", ShaderEdit::Result::kRenameTaken, unchanged,
         "The script already has a shader named textures/demo/zeta."},
        {"missing closing brace", "textures/demo/alpha\n{\n\t{\n\t\tmap x.tga\n}\n", ShaderEdit::Result::kParseError,
         unchanged, "Parsing error at Line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed again for each case, since an applied edit changes the script.
        ShaderScript script = Parse(kScript);
        ShaderEdit edit = ApplyShaderEdit(script, "textures/demo/alpha", c.text);
        EXPECT_EQ(edit.result, c.result);
        // Only the start of the message is compared, so whatever follows "Parsing error at Line "
        // is left open.
        EXPECT_EQ(edit.message.substr(0, std::string(c.message).size()), c.message);
        std::vector<std::string> names;
        for (const SPSTWord& name : script.Names()) names.push_back(name.value);
        EXPECT_EQ(names, c.names);
        if (c.result == ShaderEdit::Result::kParseError) {
            EXPECT_GE(edit.line, 1);
        }
    }
    ShaderScript script = Parse(kScript);
    // The text itself is valid, so the result comes from the unknown name of the shader to edit.
    EXPECT_EQ(ApplyShaderEdit(script, "textures/none", "x\n{\n}\n").result, ShaderEdit::Result::kNotFound);
    // The edited text is kept: the shader's own text, CR LF.
    const std::string text = ShaderEditText(script.Find("textures/demo/alpha"));
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(text.rfind("textures/demo/alpha\r\n", 0), 0u) << text;
    // An empty line in CR LF text reads CR LF CR LF and never has two LF side by side. A match
    // would mean that a bare LF slipped through.
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

}  // namespace
