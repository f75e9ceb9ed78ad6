// Benchmark under wine: check-out and check-in of 1,000 files through the
// registered automation server ("SourceSafe"), as the editor calls it. The
// time per check-out/check-in pair should stay flat as the store grows.
#include "SaveFile.h"
#include "SourceSafeAutomation.h"
#include "Store.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Owns a BSTR made from ANSI text. A temporary passed as an argument lives until the end of the
// full expression, so the string outlasts the call that uses it.
class Bstr {
  public:
    explicit Bstr(const std::string& text) {
        // The first call only counts the wide characters. The length is explicit, so no terminator
        // is counted; SysAllocStringLen adds its own. Empty text gives size 0 and still an
        // allocated, zero-length BSTR rather than null.
        int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
        m_text = SysAllocStringLen(nullptr, size);
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), m_text, size);
    }
    ~Bstr() { SysFreeString(m_text); }
    // A copy would free the same string twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_text; }

  private:
    BSTR m_text;
};

std::string FileName(int i) {
    return "file" + std::to_string(i) + ".sp";
}

// Seeds files [from, to) into $/Game/skein through the store itself.
bool Seed(const std::string& ini, const fs::path& work, int from, int to) {
    // Opens a store object of its own, so the project must already exist in the store that ini
    // names.
    sourcesafe::Store store;
    sourcesafe::StoreItem project;
    if (store.Open(ini, "seed") != sourcesafe::Status::Ok ||
        store.GetItem("$/Game/skein", project) != sourcesafe::Status::Ok)
        return false;
    for (int i = from; i < to; ++i) {
        std::string local = (work / FileName(i)).string();
        if (!base::SaveBytes(local, "version 1 of " + std::to_string(i), nullptr, base::ReadOnlyTarget::Replace) ||
            store.Add(project, local) != sourcesafe::Status::Ok)
            return false;
    }
    return true;
}

// Check-out, an edit and check-in of count files from first through the
// server, in microseconds a pair; negative when a call failed.
double TimePairs(IVSSDatabase* database, const fs::path& work, int first, int count) {
    Bstr empty("");
    auto t0 = Clock::now();
    for (int i = first; i < first + count; ++i) {
        IVSSItem* item = nullptr;
        // The item is looked up by path for each pair, so the cost of finding it among the
        // project's files is part of the measured time.
        if (FAILED(database->get_VSSItem(Bstr("$/Game/skein/" + FileName(i)), VARIANT_FALSE, &item))) return -1;
        std::string local = (work / FileName(i)).string();
        // The chain stops at the first failure, and the item is released before the result is
        // tested, so neither outcome leaks the reference.
        bool ok = SUCCEEDED(item->Checkout(empty, Bstr(local), 0)) &&
                  base::SaveBytes(local, "changed " + std::to_string(i)) &&
                  SUCCEEDED(item->Checkin(empty, Bstr(local), 0));
        item->Release();
        if (!ok) return -1;
    }
    // Dividing by count makes runs of different length comparable: 100 pairs in 50,000
    // microseconds give 500.
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
}

}  // namespace

int main() {
    fs::path root = fs::temp_directory_path() / "bench_strings_sourcesafe";
    std::error_code ec;
    // Clears what an interrupted run may have left; the error_code form does not throw.
    fs::remove_all(root, ec);
    fs::create_directories(root / "work");
    std::string ini = (root / "srcsafe.ini").string();
    sourcesafe::Store seed;
    // Serves as both parent and result: it starts at "$", becomes $/Game after the first
    // NewSubProject and $/Game/skein after the second.
    sourcesafe::StoreItem project{"$", true};
    if (sourcesafe::Store::Create(ini, "data", false) != sourcesafe::Status::Ok ||
        seed.Open(ini, "seed") != sourcesafe::Status::Ok ||
        seed.NewSubProject(project, "Game", &project) != sourcesafe::Status::Ok ||
        seed.NewSubProject(project, "skein", &project) != sourcesafe::Status::Ok || !Seed(ini, root / "work", 0, 100)) {
        std::fprintf(stderr, "bench_strings_sourcesafe: cannot make the store in %s\n", root.string().c_str());
        return 1;
    }

    CoInitialize(nullptr);
    int rc = 1;
    CLSID clsid;
    IVSSDatabase* database = nullptr;
    // In-process activation loads the server's DLL into this program.
    if (FAILED(CLSIDFromProgID(kSourceSafeProgId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVSSDatabase,
                                reinterpret_cast<void**>(&database)))) {
        std::fprintf(stderr, "bench_strings_sourcesafe: the automation server \"SourceSafe\" is not registered\n");
    } else if (FAILED(database->Open(Bstr(ini), Bstr(""), Bstr(""))) ||
               FAILED(database->put_CurrentProject(Bstr("$/Game/")))) {
        std::fprintf(stderr, "bench_strings_sourcesafe: the server cannot open %s\n", ini.c_str());
    } else {
        // Files 0 to 99 while the store holds just those 100.
        double small = TimePairs(database, root / "work", 0, 100);
        // Negative until measured, so a failed Seed ends in the error branch below.
        double large = -1, all = -1;
        if (small > 0 && Seed(ini, root / "work", 100, 1000)) {
            // Again 100 files, 900 to 999, now with 1,000 in the store. Like the first batch they
            // have not been checked out before, so the ratio reflects the size of the store.
            large = TimePairs(database, root / "work", 900, 100);
            all = TimePairs(database, root / "work", 0, 1000);
        }
        if (small > 0 && large > 0 && all > 0) {
            std::printf(
                "RESULT strings_sourcesafe checkout_checkin_us_at_100=%.1f at_1000=%.1f ratio=%.2f "
                "all_1000_us=%.1f\n",
                small, large, large / small, all);
            rc = 0;
        } else {
            std::fprintf(stderr, "bench_strings_sourcesafe: a check-out or check-in through the server failed\n");
        }
    }
    // The interface must go before CoUninitialize, which unloads the server's DLL.
    if (database) database->Release();
    CoUninitialize();
    fs::remove_all(root, ec);
    return rc;
}
