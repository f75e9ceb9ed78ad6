#include "RecordingShell.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TarponShell.h"

namespace test_shell {
std::vector<ShownMessage> messages;
std::deque<int> answers;
std::vector<std::string> debugLines;
void Reset() {
    messages.clear();
    answers.clear();
    debugLines.clear();
    SetDebugPrintSink([](const char* s) { debugLines.push_back(s); });
}
}  // namespace test_shell

const char* LoadResourceString(int id) {
    static char buffer[256];
    const char* t = TarponStringText(id);
    if (!t) return nullptr;
    std::strncpy(buffer, t, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

int TarponMessageBox(HWND, const char* text, const char* caption, unsigned type) {
    test_shell::messages.push_back({text ? text : "", caption ? caption : "", type});
    if (!test_shell::answers.empty()) {
        int a = test_shell::answers.front();
        test_shell::answers.pop_front();
        return a;
    }
    return (type & 0xf) == kMbYesNo ? kIdNo : 1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tarpon_test_" + name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}
