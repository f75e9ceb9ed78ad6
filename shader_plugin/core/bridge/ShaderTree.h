// The shader tree's content and the text edit of one shader: what the tree
// pane shows of a script model and how an edited text goes back into it.
#pragma once

#include <string>
#include <vector>

#include "ShaderScript.h"

struct ShaderTreeItem {
    std::string text;
    std::vector<ShaderTreeItem> children;
};

// One root a shader in name order: its directives, then "Stage1".. with theirs.
std::vector<ShaderTreeItem> BuildShaderTree(const ShaderScript& script);
// Whether a root item is the shader of the texture (names compare ignoring case).
bool IsTextureItem(const std::string& itemText, const std::string& textureName);
// The texture a selected root item names, without "textures/"; false for
// other roots (models/...), which leave the texture as it is.
bool TextureOfItem(const std::string& itemText, std::string& textureName);

// The shader's text as the edit dialog shows it (CR LF line ends).
std::string ShaderEditText(const ShaderEntry& entry);

struct ShaderEdit {
    enum class Result { kApplied, kNotFound, kParseError, kRenameTaken };
    Result result = Result::kApplied;
    std::string message;  // for a message box; empty when applied
    int line = 0;         // 1-based line of a parse error
};
// Parses the edited text of the shader `key` back into the script. A parse
// error or a new name another shader has leaves the script as it was.
ShaderEdit ApplyShaderEdit(ShaderScript& script, const std::string& key, const std::string& text);
