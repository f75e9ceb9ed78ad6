/*
 * Gives the package tools small file operations on top of std::filesystem, asking for error codes
 * so that failures come back as plain return values. The listing splits its pattern into folder
 * and mask, filters the folder's entries with a wildcard matcher on lower-cased names and sorts
 * the result.
 */
#include "FileSystem.h"

#include "PathName.h"
#include "SaveFile.h"
#include "TextCompare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string FullPath(const std::string& name) {
    bool absolute = (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    // Even "C:name" counts as absolute, because only the colon in second place is tested.
    if (absolute) return name;
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    // Without a current folder the name goes back unchanged.
    if (ec || cwd.empty()) return name;
    char last = cwd.back();
    if (last != '\\' && last != '/') cwd += (cwd.find('\\') != std::string::npos ? '\\' : '/');
    return cwd + name;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool MakeWritable(const std::string& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    // Asks again after the change, so true means the file is really no longer write-protected.
    return !ec && !base::IsWriteProtected(path);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

// Remembers only the latest '*'. On a mismatch it returns there and lets the star swallow one more
// character: "*.sp" on "a.b.sp" fails at "b", then moves on until ".sp" fits. The whole name must
// be used up, so "x.spe" does not match.
static bool WildMatch(std::string_view mask, std::string_view name) {
    // Iterative '*' / '?' matcher on lower-cased text.
    size_t m = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            mark = n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

std::vector<ListedFile> ListMatchingFiles(const std::string& pattern) {
    std::vector<ListedFile> files;
    size_t cut = base::FileNameStart(pattern);
    std::string folder = pattern.substr(0, cut);
    std::string mask = base::ToLower(pattern.substr(cut));
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    // A folder that cannot be opened looks the same to the caller as one without matches.
    if (ec) return files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string real = it->path().filename().string();
        std::string lower = base::ToLower(real);
        if (!WildMatch(mask, lower)) continue;
        std::error_code fe;
        std::string notAFile;
        if (it->is_directory(fe))
            notAFile = "a folder";
        else if (!it->is_regular_file(fe))
            notAFile = "not a regular file";
        // The name is lower-cased for sorting and comparing; the path keeps the real spelling,
        // which case-sensitive file systems need.
        files.push_back({lower, folder + real, notAFile});
    }
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
    return files;
}
