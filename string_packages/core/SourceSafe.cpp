#include "SourceSafe.h"

#include "Messages.h"
#include "TextCompare.h"

namespace {

// Stand-in used until the editor installs its automation layer.
class NoSourceSafe final : public SourceSafeLayer {
  public:
    bool Available(bool) override { return false; }
    bool IsUnderControl(const std::string&) override { return false; }
    bool IsCheckedOut(const std::string&) override { return false; }
    bool IsCheckedOutByMe(const std::string&) override { return false; }
    bool ListCheckOuts(const std::string&, std::string& users, int& count) override {
        users.clear();
        count = 0;
        return false;
    }
    bool CheckOutFile(const std::string&) override { return false; }
    bool CheckInFile(const std::string&) override { return false; }
    bool UndoCheckOutFile(const std::string&) override { return false; }
    bool AddToDatabase(const std::string&) override { return false; }
    void DropConnection() override {}
};

NoSourceSafe g_none;
SourceSafeLayer* g_layer = &g_none;
std::string g_iniPath;
std::string g_projectRoot;

bool Configured() {
    return !g_iniPath.empty() && !g_projectRoot.empty();
}

void SetSetting(std::string& slot, const std::string& value) {
    if (Configured() && !base::EqualsNoCase(slot, value)) g_layer->DropConnection();
    slot = value;
}

}  // namespace

void SetSourceSafeLayer(SourceSafeLayer* layer) {
    g_layer = layer ? layer : &g_none;
}

void SS_SetIniPath(const std::string& path) {
    SetSetting(g_iniPath, path);
}
void SS_SetProjectRoot(const std::string& root) {
    SetSetting(g_projectRoot, root);
}
const std::string& SS_IniPath() {
    return g_iniPath;
}
const std::string& SS_ProjectRoot() {
    return g_projectRoot;
}
bool SS_Configured() {
    return Configured();
}

bool SS_Available() {
    return Configured() && g_layer->Available(true);
}
bool SS_CanConnect() {
    return g_layer->Available(true);
}
void SS_DropConnection() {
    g_layer->DropConnection();
}

std::string FilenameToProjectName(const std::string& path, bool quiet) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    size_t at = p.find("/skein/");
    if (at == std::string::npos) {
        if (!quiet) ErrorBox("SourceSafe: FilenameToProjectName(): Failed to convert \"" + path + "\" to SS path");
        return {};
    }
    return g_projectRoot + p.substr(at + 1);
}

bool SS_IsUnderControl(const std::string& path) {
    return SS_Available() && g_layer->IsUnderControl(path);
}
bool SS_IsCheckedOut(const std::string& path) {
    return SS_Available() && g_layer->IsCheckedOut(path);
}
bool SS_IsCheckedOutByMe(const std::string& path) {
    return SS_Available() && g_layer->IsCheckedOutByMe(path);
}
bool SS_ListCheckOuts(const std::string& path, std::string& users, int& count) {
    users.clear();
    count = 0;
    return SS_Available() && g_layer->ListCheckOuts(path, users, count);
}
bool SS_CheckOutFile(const std::string& path) {
    return SS_Available() && g_layer->CheckOutFile(path);
}
bool SS_CheckInFile(const std::string& path) {
    return SS_Available() && g_layer->CheckInFile(path);
}
bool SS_UndoCheckOutFile(const std::string& path) {
    return SS_Available() && g_layer->UndoCheckOutFile(path);
}
bool SS_AddToDatabase(const std::string& path) {
    return SS_Available() && g_layer->AddToDatabase(path);
}
