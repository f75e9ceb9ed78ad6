/*
 * Turns a script model into tree items and puts one shader's edited text back into the model. The
 * tree is a copy made of strings, so it must be built again after an edit. An edit finds the
 * shader by key, parses the text into a copy and changes the script only when every check has
 * passed.
 */
#include "ShaderTree.h"

#include "ScriptText.h"
#include "StringFormat.h"
#include "TextCompare.h"

namespace {

constexpr const char kTexturesPrefix[] = "textures/";
// Less the terminating null, so 9.
constexpr size_t kTexturesPrefixLength = sizeof kTexturesPrefix - 1;

}  // namespace

std::vector<ShaderTreeItem> BuildShaderTree(const ShaderScript& script) {
    std::vector<ShaderTreeItem> roots;
    for (const auto& [name, entry] : script.Entries()) {
        ShaderTreeItem root{name.value, {}};
        for (const ShaderDirective& directive : entry.body.directives.directives)
            root.children.push_back({directive.Text(), {}});
        // Stage numbers are positions, starting at 1 in each shader, and are not stored in the
        // model.
        int number = 1;
        for (const StageBlock& stage : entry.body.stages.stages) {
            ShaderTreeItem item{base::Format("Stage%d", number++), {}};
            for (const ShaderDirective& directive : stage.directives.directives)
                item.children.push_back({directive.Text(), {}});
            root.children.push_back(std::move(item));
        }
        roots.push_back(std::move(root));
    }
    return roots;
}

bool IsTextureItem(const std::string& itemText, const std::string& textureName) {
    // The texture name comes without the prefix: base/wall matches the item textures/base/wall.
    return base::EqualsNoCase(itemText, kTexturesPrefix + textureName);
}

bool TextureOfItem(const std::string& itemText, std::string& textureName) {
    // On false textureName is not written, so the caller's value stays.
    if (!base::StartsWithNoCase(itemText, kTexturesPrefix)) return false;
    textureName = itemText.substr(kTexturesPrefixLength);
    return true;
}

std::string ShaderEditText(const ShaderEntry& entry) {
    std::string text;
    entry.Write(text);
    return ToCrLf(text);
}

ShaderEdit ApplyShaderEdit(ShaderScript& script, const std::string& key, const std::string& text) {
    ShaderEdit edit;
    if (!script.Contains(key)) {
        edit.result = ShaderEdit::Result::kNotFound;
        edit.message = "Shader not found";
        return edit;
    }
    // A copy, because a failed parse may leave it half changed while the script must stay as it
    // was.
    ShaderEntry entry = script.Find(key);
    ScriptParseError error;
    if (!ParseEntryText(text, entry, error)) {
        edit.result = ShaderEdit::Result::kParseError;
        edit.line = error.line;
        edit.message = base::Format("Parsing error at Line %d : %s", error.line, error.message.c_str());
        return edit;
    }
    // An unchanged name is found in the script too, as the shader being edited, so only a
    // differing name is a clash.
    if (entry.name.value != key && script.Contains(entry.name.value)) {
        edit.result = ShaderEdit::Result::kRenameTaken;
        edit.message = "The script already has a shader named " + entry.name.value + ".";
        return edit;
    }
    // Add keeps an entry that already has the name, so without this erase an edit under the same
    // name would be lost. It also removes the old key after a rename.
    script.Erase(key);
    script.Add(entry);
    return edit;
}
