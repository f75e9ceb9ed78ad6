/*
 * Collects output in a temporary file next to the target and swaps it in on Commit, so the old
 * target survives a failed export. The order is Open, any number of writes, then Commit or
 * Discard; a write error is remembered and makes Commit fail. Format is a separate helper that
 * builds strings.
 */
#include "SafeFile.h"

#include <cstdarg>
#include <filesystem>
#include <system_error>

bool SafeFile::Open(const std::string& target) {
    // Must run before temp_ changes, because Discard removes the file that temp_ names.
    Discard();
    target_ = target;
    temp_ = target + ".tmp~";
    failed_ = false;
    f_ = std::fopen(temp_.c_str(), "wb");
    return f_ != nullptr;
}

bool SafeFile::Write(const void* data, size_t size) {
    if (!f_ || failed_) return false;
    if (size && std::fwrite(data, 1, size, f_) != size) failed_ = true;
    return !failed_;
}

bool SafeFile::WriteText(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (char c : s) {
        // The file is opened in binary mode, so no runtime adds a second CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    return Write(out);
}

bool SafeFile::Commit() {
    if (!f_) return false;
    bool ok = !failed_ && std::fflush(f_) == 0;
    // fclose stands first so that the file is closed even after an earlier error.
    ok = (std::fclose(f_) == 0) && ok;
    f_ = nullptr;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec && fs::is_regular_file(target_)) {
        // Some systems refuse to rename over an existing file: move the old
        // one aside first and put it back if the new one cannot take its place.
        std::string backup = target_ + ".old~";
        std::error_code e1, e2;
        fs::remove(backup, e1);
        fs::rename(target_, backup, e1);
        fs::rename(temp_, target_, e2);
        if (e2) {
            if (!e1) fs::rename(backup, target_, e1);
            fs::remove(temp_, e1);
            return false;
        }
        fs::remove(backup, e1);
    } else if (ec) {
        fs::remove(temp_, ec);
        return false;
    }
    return true;
}

void SafeFile::Discard() {
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

std::string Format(const char* fmt, ...) {
    char small[256];
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The first vsnprintf uses up ap; the second pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string s;
    // n leaves out the terminating zero: 255 characters fit in small, 256 need the second pass.
    if (n > 0 && (size_t)n < sizeof small) {
        s.assign(small, (size_t)n);
    } else if (n > 0) {
        s.resize((size_t)n + 1);
        std::vsnprintf(s.data(), s.size(), fmt, ap2);
        s.resize((size_t)n);
    }
    va_end(ap2);
    return s;
}
