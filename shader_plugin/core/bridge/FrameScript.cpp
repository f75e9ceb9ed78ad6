/*
 * Keeps an editor frame in step with the host's selected texture. Selection asks the host for the
 * texture and its script path, and Follow compares that path with the one held. The same script
 * keeps the model and its edits; another one replaces the model through Load, which fetches the
 * text from the host and parses it. The outcome tells the caller which of these happened.
 */
#include "FrameScript.h"

#include "ScriptText.h"
#include "StringFormat.h"
#include "TextCompare.h"

namespace {

std::string BackSlashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

HostSelection CFrameScript::Selection(CHostBridge& host) {
    HostSelection selection;
    selection.texture = host.CurrentTexture();
    if (host.HasShader(selection.texture)) {
        selection.hasShader = true;
        if (qtexture_t* record = host.TextureForName(selection.texture)) {
            // The name is a fixed array in the host's record; this ends it within its bounds
            // before it is read as a string.
            record->shadername[sizeof record->shadername - 1] = '\0';
            selection.scriptPath = BackSlashes(record->shadername);
        }
    }
    return selection;
}

bool CFrameScript::SameScript(const HostSelection& selection) const {
    // False without a shader, so Follow empties the model for such a selection.
    return selection.hasShader && base::EqualsNoCase(selection.scriptPath, m_scriptPath);
}

CFrameScript::Outcome CFrameScript::Follow(const HostSelection& selection, CHostBridge& host) {
    m_textureName = selection.texture;
    m_hasShader = selection.hasShader;
    if (SameScript(selection)) return Outcome::kReselected;
    m_scriptPath = selection.hasShader ? selection.scriptPath : std::string();
    // Unsaved edits go with the old model; a caller that wants them must test SameScript and
    // m_modified before Follow.
    m_script = ShaderScript();
    m_parseMessage.clear();
    Outcome outcome = Outcome::kReloaded;
    if (m_hasShader) outcome = Load(host);
    m_modified = false;
    return outcome;
}

std::string CFrameScript::RelativePath(const std::string& scriptPath) {
    const std::string lower = [&] {
        std::string s = scriptPath;
        for (char& c : s) c = base::ToLowerAscii(c);
        return s;
    }();
    // The lowered copy has the same length, so the position fits the original:
    // baseq3\Scripts\a.shader gives Scripts\a.shader.
    size_t at = lower.find("scripts");
    return at == std::string::npos ? scriptPath : scriptPath.substr(at);
}

CFrameScript::Outcome CFrameScript::Load(CHostBridge& host) {
    if (m_scriptPath.empty()) {
        // The host reported a shader but no path came with it, so the frame counts as having none.
        m_hasShader = false;
        return Outcome::kReloaded;
    }
    std::string text;
    if (!host.LoadFile(RelativePath(m_scriptPath), text)) {
        host.ConsolePrint("Tolva : Could not load %s\n", m_scriptPath.c_str());
        return Outcome::kLoadFailed;
    }
    host.ConsolePrint("Tolva : Loaded %s\n", m_scriptPath.c_str());
    ScriptParseError error;
    if (ParseScriptText(text, m_script, error)) return Outcome::kReloaded;
    // Counted as the line feeds before the error, less one.
    m_parseMessage = base::Format("Parsing Error in\n%s\n\nLine %d : %s", m_scriptPath.c_str(), error.line - 2,
                                  error.message.c_str());
    return Outcome::kParseError;
}

std::string CFrameScript::Title() const {
    return m_hasShader ? BackSlashes(m_scriptPath) : "Not a Shader";
}
