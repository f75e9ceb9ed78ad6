/*
 * Splits paths into folder, base name and extension, and turns a path with backslashes into one
 * the running platform can open. The splitting functions share two positions, the start of the
 * file name and the start of the extension, and accept both kinds of slash. Outside Windows,
 * NativePath also looks for existing names that differ only in case.
 */
#include "PathName.h"

#include "TextCompare.h"

#include <filesystem>
#include <system_error>

namespace base {

size_t FileNameStart(std::string_view path) {
    size_t pos = path.find_last_of("\\/");
    return pos == std::string_view::npos ? 0 : pos + 1;
}

std::string FilePart(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

static size_t ExtensionStart(std::string_view path) {
    size_t start = FileNameStart(path);
    size_t dot = path.rfind('.');
    // A dot before the file name belongs to a folder, so "My.Dir/scene" has no extension. The end
    // of the path is returned then, which makes Extension empty and lets ReplaceExtension simply
    // append.
    return (dot == std::string_view::npos || dot < start) ? path.size() : dot;
}

std::string BaseName(std::string_view path) {
    size_t start = FileNameStart(path);
    return std::string(path.substr(start, ExtensionStart(path) - start));
}

std::string Extension(std::string_view path) {
    return std::string(path.substr(ExtensionStart(path)));
}

// The new extension must bring its own dot.
std::string ReplaceExtension(std::string_view path, std::string_view ext) {
    std::string out(path.substr(0, ExtensionStart(path)));
    out += ext;
    return out;
}

#ifndef _WIN32
namespace {

// Each missing component is looked up ignoring case.
std::string ResolveCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An exact match wins, so the folders are searched only when the path does not exist as
    // written.
    if (path.empty() || fs::exists(path, ec)) return path;
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        std::string candidate = resolved + part;
        // Empty parts come from double or trailing slashes and, like "." and "..", have no name to
        // look up.
        if (!part.empty() && part != "." && part != ".." && !fs::exists(candidate, ec)) {
            fs::path dir = resolved.empty() ? fs::path(".") : fs::path(resolved);
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                // The first match in directory order is taken. With no match the part keeps its
                // spelling, so the path of a file yet to be created still comes out usable.
                if (EqualsNoCase(name, part)) {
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
    for (char& c : result)
        if (c == '\\') c = '/';
    return ResolveCase(result);
#endif
}

}  // namespace base
