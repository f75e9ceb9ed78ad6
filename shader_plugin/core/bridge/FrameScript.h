// What an editor frame holds of the host's selection: the texture, the
// script file behind it and that file's model, loaded through the host.
#pragma once

#include <string>

#include "HostBridge.h"
#include "ShaderScript.h"

struct HostSelection {
    std::string texture;
    bool hasShader = false;
    std::string scriptPath;  // back slashes; empty without a script
};

class CFrameScript {
  public:
    enum class Outcome {
        kReselected,  // same script file: model, title and edits kept
        kReloaded,    // another file (or none): model replaced, title new
        kParseError,  // reloaded, but the file stopped parsing: ParseMessage() says where
        kLoadFailed,  // the host gave no text: the model is empty
    };

    // The host's current texture and its script file.
    static HostSelection Selection(CHostBridge& host);
    // Whether the selection's script is the one held (ignoring case).
    bool SameScript(const HostSelection& selection) const;
    // Follows the selection: a new script file is loaded, the same one kept.
    Outcome Follow(const HostSelection& selection, CHostBridge& host);
    // Follow of the host's current selection.
    Outcome Refresh(CHostBridge& host) { return Follow(Selection(host), host); }

    // The frame's title: the script path, or "Not a Shader".
    std::string Title() const;
    // The path below the game folder the host loads: from "scripts" on.
    static std::string RelativePath(const std::string& scriptPath);
    const std::string& ParseMessage() const { return m_parseMessage; }

    ShaderScript m_script;
    std::string m_textureName;
    std::string m_scriptPath;
    bool m_hasShader = false;
    bool m_modified = false;

  private:
    Outcome Load(CHostBridge& host);
    std::string m_parseMessage;
};
