/*
 * Gives tests temporary folders, raw file reads and writes, the program's own folder and a cap on
 * file size. A temporary folder exists once its constructor returns, and paths inside it are
 * joined to the stored path. Folder and cap both undo their effect in their destructors. Without a
 * folder the process ends, while a failed read, write or cap shows as empty text, false or an
 * inactive object.
 */
#include "TestFiles.h"

#include "WholeFile.h"

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The process id separates running processes, the counter separates calls, and the seed guards
// against a reused process id. The seed is made once, on the first call, and cut to its low 40
// bits.
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned long long seed = [] {
        std::random_device device;
        return (static_cast<unsigned long long>(device()) << 32) ^ device() ^
               static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    char buf[64];
#ifdef _WIN32
    unsigned long pid = GetCurrentProcessId();
#else
    unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    std::snprintf(buf, sizeof buf, "%lu-%llx-%u", pid, seed & 0xffffffffffULL, counter++);
    return buf;
}

}  // namespace

TempFolder::TempFolder(std::string_view label) {
    std::error_code ec;
    fs::path root = fs::temp_directory_path(ec);
    if (ec) root = fs::current_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = root / ("suite-" + std::string(label) + "-" + UniqueSuffix());
        // create_directories returns false without an error for a folder that already exists, so
        // such a folder is not adopted and the next attempt takes a new suffix.
        if (fs::create_directories(p, ec) && !ec) {
            m_path = p.string();
            return;
        }
    }
    std::fprintf(stderr, "cannot create a temporary folder under %s\n", root.string().c_str());
    std::abort();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Write-protected files a test left behind must not keep the folder.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempFolder::File(std::string_view name) const {
    return (fs::path(m_path) / std::string(name)).string();
}

std::string ReadFileText(const std::string& path) {
    std::string bytes;
    base::ReadWholeFile(path, bytes);
    return bytes;
}

bool WriteFileText(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close runs even after a short write, and its result counts because buffered bytes may
    // fail only then.
    return (std::fclose(f) == 0) && ok;
}

std::string ProgramFolder() {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
#else
    std::error_code ec;
    std::string s = fs::read_symlink("/proc/self/exe", ec).string();
#endif
    size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

#ifdef _WIN32
FileSizeLimit::FileSizeLimit(unsigned long long) {}
FileSizeLimit::~FileSizeLimit() {}
#else
FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    rlimit old{};
    if (getrlimit(RLIMIT_FSIZE, &old) != 0) return;
    m_old = old.rlim_cur;
    // Ignored before the limit drops, so no write can meet the signal's default action, which ends
    // the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit moves; the hard one stays, so the destructor can raise it back without
    // privileges.
    small.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!m_active) std::signal(SIGXFSZ, m_oldHandler);
}

FileSizeLimit::~FileSizeLimit() {
    if (!m_active) return;
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    old.rlim_cur = static_cast<rlim_t>(m_old);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, m_oldHandler);
}
#endif

}  // namespace testsupport
