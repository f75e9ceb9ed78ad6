/*
 * Opens files whose stored paths may differ from the disk in separator and letter case. On Windows
 * a path passes through unchanged; elsewhere backslashes become slashes and each component is then
 * matched against its directory. ReadWholeFile sends its path through the same conversion.
 */
#include "FileUtil.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
namespace {

// Folds ASCII letters only; other bytes must match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Stored paths are lower-cased, as on the studio's file system, where case
// does not matter; here each missing component is looked up ignoring case.
std::string ResolveCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;
    std::string resolved;
    std::size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        std::string candidate = resolved + part;
        // Empty parts, "." and ".." are kept as written, since no directory entry needs to be
        // looked up for them.
        if (!part.empty() && part != "." && part != ".." && !fs::exists(candidate, ec)) {
            fs::path dir = resolved.empty() ? fs::path(".") : fs::path(resolved);
            // The first matching entry wins, in whatever order the directory lists them. With no
            // match, or a directory that cannot be read, the part stays as written and the later
            // open fails.
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (SameIgnoringCase(name, part)) {
                    candidate = resolved + name;
                    break;
                }
            }
        }
        resolved = candidate;
        if (slash == std::string::npos) break;
        resolved += "/";
        pos = slash + 1;
    }
    return resolved;
}

}  // namespace
#endif

std::string NativePath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return ResolveCase(result);
#endif
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (!f) return false;
    bool ok = true;
    unsigned char chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read means either end of file or an error, and ferror tells them apart. After an
        // error the bytes read so far stay in the vector.
        if (n < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}
