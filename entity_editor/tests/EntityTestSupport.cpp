/*
 * Provides a scratch folder that exists as long as its object, and helpers that read and write
 * whole files. Folder names combine a random number per process, the clock and a counter, so that
 * tests running side by side do not meet in one folder.
 */
#include "EntityTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

CTempFolder::CTempFolder() {
    static std::atomic<int> counter{0};
    static const unsigned salt = std::random_device{}();
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string name = "entity_t" + std::to_string(salt % 1000000) + "_" + std::to_string(stamp % 100000000) + "_" +
                       std::to_string(counter++);
    fs::path root = fs::temp_directory_path() / name;
    fs::create_directories(root);
    m_root = root.string();
    for (char& c : m_root) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

CTempFolder::~CTempFolder() {
    // With an error code remove_all does not throw for file system errors, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

std::string CTempFolder::Path(const std::string& name) const {
    return m_root + "/" + name;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps \r\n as it stands on each platform.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
