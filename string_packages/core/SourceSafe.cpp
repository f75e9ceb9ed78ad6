/*
 * Guards and forwards source control calls to the installed layer. The SS_* file operations first
 * ask SS_Available, which needs both settings and a layer that can connect, and return false
 * without reaching the operation otherwise. Changing a setting goes through SetSetting, which may
 * drop the layer's connection.
 */
#include "SourceSafe.h"

#include "Messages.h"

#include "TextCompare.h"

bool NoSourceSafe::ListCheckOuts(const std::string&, std::string& users, int& count) {
    users.clear();
    count = 0;
    return false;
}

void SourceSafe::SetSetting(std::string& setting, const std::string& value) {
    // The test comes before the assignment because it needs the old values: a connection is
    // dropped if both settings were present and this one changes in more than letter case.
    if (SS_Configured() && !base::EqualsNoCase(setting, value)) m_layer->DropConnection();
    setting = value;
}

void SourceSafe::SS_SetIniPath(const std::string& path) {
    SetSetting(m_iniPath, path);
}
void SourceSafe::SS_SetProjectRoot(const std::string& root) {
    SetSetting(m_projectRoot, root);
}

bool SourceSafe::SS_Available() {
    return SS_Configured() && m_layer->Available(true);
}
bool SourceSafe::SS_CanConnect() {
    return m_layer->Available(true);
}
void SourceSafe::SS_DropConnection() {
    m_layer->DropConnection();
}

std::string SourceSafe::FilenameToProjectName(const std::string& path, bool quiet) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    // The marker matches in any letter case; what follows keeps its spelling.
    size_t at = base::ToLower(p).find("/skein/");
    if (at == std::string::npos) {
        if (!quiet)
            m_messages.ErrorBox("SourceSafe: FilenameToProjectName(): Failed to convert \"" + path + "\" to SS path");
        return {};
    }
    // Skips the slash before "skein", so the root has to bring its own: "$/Game/" and
    // "C:\work\skein\strings\menu.sp" give "$/Game/skein/strings/menu.sp".
    return m_projectRoot + p.substr(at + 1);
}

bool SourceSafe::SS_IsUnderControl(const std::string& path) {
    return SS_Available() && m_layer->IsUnderControl(path);
}
bool SourceSafe::SS_IsCheckedOut(const std::string& path) {
    return SS_Available() && m_layer->IsCheckedOut(path);
}
bool SourceSafe::SS_IsCheckedOutByMe(const std::string& path) {
    return SS_Available() && m_layer->IsCheckedOutByMe(path);
}
bool SourceSafe::SS_ListCheckOuts(const std::string& path, std::string& users, int& count) {
    // Cleared first, so the caller gets no stale users when the layer is not asked.
    users.clear();
    count = 0;
    return SS_Available() && m_layer->ListCheckOuts(path, users, count);
}
bool SourceSafe::SS_CheckOutFile(const std::string& path) {
    return SS_Available() && m_layer->CheckOutFile(path);
}
bool SourceSafe::SS_CheckInFile(const std::string& path) {
    return SS_Available() && m_layer->CheckInFile(path);
}
bool SourceSafe::SS_UndoCheckOutFile(const std::string& path) {
    return SS_Available() && m_layer->UndoCheckOutFile(path);
}
bool SourceSafe::SS_AddToDatabase(const std::string& path) {
    return SS_Available() && m_layer->AddToDatabase(path);
}
