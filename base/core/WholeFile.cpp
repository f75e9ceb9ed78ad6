/*
 * Reads a regular file into a string or a byte vector through one shared template. The path is
 * checked before it is opened, then read in 64 KB blocks with the limit applied again to each
 * block. The outcome and a message come back in a ReadResult.
 */
#include "WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace base {

namespace {

template <class Buffer>
ReadResult ReadInto(const std::string& path, Buffer& out, size_t limit) {
    namespace fs = std::filesystem;
    // Cleared before any check, so a refused read leaves no old content with the caller.
    out.clear();
    ReadResult r;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        r.status = ReadStatus::CannotOpen;
        r.error = path + ": " + (ec ? ec.message() : std::string("no such file"));
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.status = ReadStatus::NotAFile;
        r.error = path + (fs::is_directory(st) ? " is a folder" : " is not a regular file");
        return r;
    }
    // An early refusal only; if the size cannot be had, the loop below still enforces the limit.
    std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > limit) {
        r.status = ReadStatus::TooLarge;
        r.error = path + " is too large";
        return r;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        r.status = ReadStatus::CannotOpen;
        r.error = path + ": " + std::strerror(errno);
        return r;
    }
    if (!ec) out.reserve(static_cast<size_t>(size));
    char buf[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // The file may grow while it is read.
        if (out.size() + n > limit) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge) {
        // A partial read is never handed back.
        out.clear();
        r.status = ReadStatus::TooLarge;
        r.error = path + " is too large";
    } else if (failed) {
        out.clear();
        r.status = ReadStatus::ReadError;
        r.error = path + ": read error";
    } else {
        r.status = ReadStatus::Ok;
    }
    return r;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& out, size_t limit) {
    return ReadInto(path, out, limit);
}

ReadResult ReadWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t limit) {
    return ReadInto(path, out, limit);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace base
