/*
 * Wraps the host's function tables in calls that check an entry before using it. Init clears and
 * stamps the main table, which the host fills; RequestTables then uses its request entry to obtain
 * the other tables. Console output, the current texture and file loading go through the main
 * table, while the two texture lookups need the tables granted later and return null until their
 * entries are filled.
 */
#include "HostBridge.h"

#include <cstdarg>

#include "StringFormat.h"

const char* CHostBridge::Init(void* mainWindow) {
    // Wipes any entries filled earlier, so this must run before the host fills the table.
    m_funcTable = QERFuncTable{};
    m_funcTable.m_slots[0].m_float = kQERVersion;
    m_funcTable.m_slots[1].m_int = static_cast<int>(sizeof m_funcTable);
    m_mainWindow = mainWindow;
    return "Tolva plugin for Q3Radiant";
}

bool CHostBridge::Request(const QERGuid& id, void* table, const char* name) {
    auto request = m_funcTable.Entry<PFN_QERRequestInterface>(kQERRequestInterfaceOffset);
    // A missing request entry and a refusal by the host end the same way, in a console message and
    // false.
    if (request && request(&id, table)) return true;
    ConsolePrint("Tolva plugin: %s interface request failed\n", name);
    return false;
}

bool CHostBridge::RequestTables(IHostListener& listener) {
    // Set only after the last table is granted. After a refusal the next call starts again from
    // the first table, including those already granted.
    if (m_tablesGranted) return true;
    PresetSize(m_qgl);
    if (!Request(kQERQglTableId, &m_qgl, "_QERQglTable")) return false;
    PresetSize(m_selectedFace);
    if (!Request(kQERSelectedFaceTableId, &m_selectedFace, "_QERSelectedFaceTable")) return false;
    PresetSize(m_messaging);
    if (!Request(kQERMessagingTableId, &m_messaging, "_QERMessagingTable")) return false;
    // Has its own flag because a refused shaders table brings later calls through here again, and
    // the listener must not be hooked twice.
    if (!m_listenerRegistered) {
        // Counted before the hook call, so the reference exists by the time the host holds the
        // pointer.
        listener.IncRef();
        if (auto hook = m_messaging.Entry<PFN_QERHookListener>(kQERHookListenerOffset))
            hook(&listener, kQERSelectionChangedMessage);
        m_listenerRegistered = true;
    }
    PresetSize(m_shaders);
    if (!Request(kQERShadersTableId, &m_shaders, "_QERShadersTable")) return false;
    m_tablesGranted = true;
    return true;
}

std::string CHostBridge::ToHostText(const std::string& text) {
    const std::size_t limit = kConsoleBufferSize - 1;
    std::string out;
    for (char c : text.substr(0, limit)) {
        std::size_t need = c == '\n' ? 2 : 1;
        // A line feed needs room for both characters, so the cut never falls between CR and LF:
        // with 32766 characters out and a limit of 32767, a line feed ends the text.
        if (out.size() + need > limit) break;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void CHostBridge::ConsoleWrite(const std::string& text) {
    auto print = m_funcTable.Entry<PFN_QERPrint>(kQERPrintOffset);
    if (print) print(ToHostText(text).c_str());
}

void CHostBridge::ConsolePrint(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = base::FormatV(fmt, args);
    va_end(args);
    ConsoleWrite(text);
}

std::string CHostBridge::CurrentTexture() {
    auto get = m_funcTable.Entry<PFN_QERGetCurrentTexture>(kQERGetCurrentTextureOffset);
    const char* name = get ? get() : nullptr;
    return name ? name : "";
}

bool CHostBridge::HasShader(const std::string& textureName) {
    auto has = m_funcTable.Entry<PFN_QERHasShader>(kQERHasShaderOffset);
    return has && has(textureName.c_str()) != 0;
}

bool CHostBridge::LoadFile(const std::string& path, std::string& text) {
    text.clear();
    auto load = m_funcTable.Entry<PFN_QERLoadFile>(kQERLoadFileOffset);
    if (!load) return false;
    void* buffer = nullptr;
    load(path.c_str(), &buffer);
    // Success is judged by the buffer alone; an empty file with a buffer still returns true.
    if (!buffer) return false;
    // Copies up to the first null byte, and must come before the buffer goes back to the host.
    text = static_cast<const char*>(buffer);
    if (auto freeFile = m_funcTable.Entry<PFN_QERFreeFile>(kQERFreeFileOffset)) freeFile(buffer);
    return true;
}

qtexture_t* CHostBridge::TextureForName(const std::string& name) {
    auto get = m_selectedFace.Entry<PFN_QERTextureForName>(kQERTextureForNameOffset);
    return get ? get(name.c_str()) : nullptr;
}

qtexture_t* CHostBridge::TryTextureForName(const std::string& name) {
    auto get = m_shaders.Entry<PFN_QERTryTextureForName>(kQERTryTextureForNameOffset);
    return get ? get(name.c_str()) : nullptr;
}
