/*
 * Writes a file by way of a randomly named temporary file in the target's own folder, then renames
 * it into place. Open resolves links, checks the target and creates the temporary file; Write and
 * WriteText append to it; Commit flushes, closes and renames; Discard throws it away. A failure is
 * recorded through Fail, which makes later writes and the commit answer false until the next Open.
 * SaveBytes runs the whole sequence for one block of bytes.
 */
#include "SaveFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace base {

namespace {

#ifndef O_BINARY
// A flag the platform lacks becomes 0, so it can be OR-ed into the open call with no effect.
#define O_BINARY 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

// Gives 16 characters from 0-9 and a-z. The engine is seeded once, on the first call, and each
// later call carries on its sequence.
std::string RandomSuffix() {
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }();
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Both bounds are inclusive, so 0 to 35 covers the 36 digits and never reaches the terminating
    // NUL.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string s;
    for (int i = 0; i < 16; ++i) s += digits[pick(engine)];
    return s;
}

// Follows a chain of links to the file they name (which may not exist yet).
std::string ResolveLinks(const std::string& target) {
    fs::path p(target);
    std::error_code ec;
    // The hop limit ends a chain of links that loops; the path reached by then is returned. A
    // missing path is not a link and ends the loop too.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the folder that holds it: /a/link naming real.txt gives
        // /a/real.txt.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

std::string SystemError(int err) {
    return std::strerror(err);
}

}  // namespace

// A path whose status cannot be read, or that does not exist, counts as not protected.
bool IsWriteProtected(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Keeps the first reason, since later failures are usually consequences of it. The constant false
// lets callers fail and return in one statement.
bool SaveFile::Fail(const std::string& why) {
    if (m_error.empty()) m_error = why;
    m_failed = true;
    return false;
}

bool SaveFile::Open(const std::string& target) {
    // An object opened twice drops its earlier temporary file here, before the paths are
    // overwritten.
    Discard();
    m_target = target;
    m_resolved = ResolveLinks(target);
    m_error.clear();
    m_failed = false;

    std::error_code ec;
    fs::file_status st = fs::status(m_resolved, ec);
    // A target that does not exist yet skips these checks and is simply created.
    if (!ec && fs::exists(st)) {
        if (fs::is_directory(st)) return Fail("it is a folder");
        if (!fs::is_regular_file(st)) return Fail("it is not a regular file");
        if (m_readOnly == ReadOnlyTarget::Refuse && IsWriteProtected(m_resolved)) return Fail("it is write-protected");
    }

    fs::path resolved(m_resolved);
    fs::path folder = resolved.parent_path();
    std::string name = resolved.filename().string();
    for (int attempt = 0; attempt < 32; ++attempt) {
        // Staying in the target's folder keeps the final rename within one folder; saving f.txt
        // uses a name like .f.txt.<16 characters>.tmp.
        fs::path temp = folder / ("." + name + "." + RandomSuffix() + ".tmp");
        std::string tempName = temp.string();
        // O_EXCL makes the call fail if the name exists in any form, so an existing file is never
        // opened or truncated.
        int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a name collision is worth another suffix; other errors, such as a missing
            // folder, would repeat.
            if (errno == EEXIST) continue;
            return Fail(SystemError(errno));
        }
        m_file = ::fdopen(fd, "wb");
        if (!m_file) {
            // Saved first, because close and remove may change errno.
            int err = errno;
            ::close(fd);
            fs::remove(temp, ec);
            return Fail(SystemError(err));
        }
        // Set only once the stream exists, so Discard and Commit remove nothing but a file this
        // object made.
        m_temp = tempName;
        return true;
    }
    return Fail("no temporary file could be created");
}

bool SaveFile::Write(const void* data, size_t size) {
    if (!m_file || m_failed) return false;
    // An empty write succeeds without touching data, which may then be null.
    if (size && std::fwrite(data, 1, size, m_file) != size) return Fail(SystemError(errno));
    return true;
}

bool SaveFile::WriteText(std::string_view text) {
    // Expects bare newlines: each one gains a CR whatever precedes it, so "a\nb" goes out as 4
    // bytes.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return Write(out);
}

bool SaveFile::Commit() {
    // When Open failed, its own reason is kept; otherwise the missing Open is reported.
    if (!m_file) return m_failed ? false : Fail("the file was not opened");
    bool ok = !m_failed;
    if (ok && std::fflush(m_file) != 0) ok = Fail(SystemError(errno));
    // The stream is closed even after a failure, and fclose ends its life whatever it returns, so
    // the pointer is cleared next.
    if (std::fclose(m_file) != 0 && ok) ok = Fail(SystemError(errno));
    m_file = nullptr;
    std::error_code ec;
    if (ok) {
        bool restoreProtection = false;
        if (m_readOnly == ReadOnlyTarget::Replace && IsWriteProtected(m_resolved)) {
            // Some systems refuse to rename over a read-only file.
            fs::permissions(m_resolved, fs::perms::owner_write, fs::perm_options::add, ec);
            restoreProtection = true;
        }
        fs::rename(m_temp, m_resolved, ec);
        if (ec) ok = Fail(ec.message());
        // Runs after a failed rename as well, so the old file gets its protection back.
        if (restoreProtection) {
            std::error_code pe;
            fs::permissions(m_resolved, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove, pe);
        }
    }
    if (!ok) fs::remove(m_temp, ec);
    m_temp.clear();
    return ok;
}

void SaveFile::Discard() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        std::error_code ec;
        fs::remove(m_temp, ec);
        m_temp.clear();
    }
}

bool SaveBytes(const std::string& target, std::string_view bytes, std::string* error, ReadOnlyTarget readOnly) {
    SaveFile file(readOnly);
    // Stops at the first failing step; the destructor then removes a temporary file left by a
    // failed Write.
    bool ok = file.Open(target) && file.Write(bytes) && file.Commit();
    if (!ok && error) *error = file.Error();
    return ok;
}

}  // namespace base
