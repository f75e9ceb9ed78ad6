// Benchmark: check-out and check-in against the store as it grows to 1,000
// files in one project; the time per operation should stay flat.
#include "SaveFile.h"
#include "Store.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Check-out then check-in of count files starting at first, in microseconds per pair.
double TimePairs(sourcesafe::Store& store, const fs::path& work, int first, int count) {
    // The clock covers the item lookup and the rewriting of the local file as well as the two
    // store operations.
    auto t0 = Clock::now();
    for (int i = first; i < first + count; ++i) {
        std::string name = "file" + std::to_string(i) + ".sp";
        sourcesafe::StoreItem item;
        store.GetItem("$/Game/skein/" + name, item);
        std::string local = (work / name).string();
        store.CheckOut(item, local);
        base::SaveBytes(local, "changed " + std::to_string(i), nullptr, base::ReadOnlyTarget::Replace);
        store.CheckIn(item, local);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
}

}  // namespace

int main() {
    fs::path root = fs::temp_directory_path() / "bench_sourcesafe";
    fs::remove_all(root);
    fs::create_directories(root / "work");
    std::string ini = (root / "srcsafe.ini").string();
    sourcesafe::Store::Create(ini, "data", false);
    sourcesafe::Store store;
    store.Open(ini, "bench");
    // Passed as parent and overwritten with the new project, so after both calls it stands for
    // $/Game/skein, where add puts its files.
    sourcesafe::StoreItem project{"$", true};
    store.NewSubProject(project, "Game", &project);
    store.NewSubProject(project, "skein", &project);

    // Adds files from up to but not including to, so add(0, 100) and add(100, 1000) meet without
    // overlap.
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            std::string local = (root / "work" / ("file" + std::to_string(i) + ".sp")).string();
            base::SaveBytes(local, "version 1 of " + std::to_string(i), nullptr, base::ReadOnlyTarget::Replace);
            store.Add(project, local);
        }
    };
    add(0, 100);
    double small = TimePairs(store, root / "work", 0, 100);
    add(100, 1000);
    // The same number of pairs as the first timing, also on files not yet checked out, but with
    // ten times as many files in the project.
    double large = TimePairs(store, root / "work", 900, 100);
    double all = TimePairs(store, root / "work", 0, 1000);
    // A ratio near 1 means the time stayed flat: 500 at 100 files and 550 at 1,000 print 1.10.
    std::printf("RESULT sourcesafe checkout_checkin_us_at_100=%.1f at_1000=%.1f ratio=%.2f all_1000_us=%.1f\n", small,
                large, large / small, all);
    fs::remove_all(root);
    return 0;
}
