// Benchmarks: check and ID scan over 1,000 and 2,000 packages, and the merge
// of as many returned exports (their ratios show how the batch tools scale),
// and load/save of a full package against reading and writing the same bytes.
#include "BatchTools.h"
#include "ConfigTables.h"
#include "Merge.h"
#include "Messages.h"
#include "PackageContext.h"
#include "SourceSafe.h"
#include "StringPackage.h"
#include "SaveFile.h"
#include "WholeFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The index is the language slot: 0 holds the English source text, and 1, French, is the language
// the merge benchmark imports.
const char* const kLanguages[] = {"english", "french",   "german", "italian", "spanish",
                                  "british", "japanese", "korean", "chinese", "taiwanese"};

// Builds the same package for the same arguments, so runs are comparable. The texts mix complete,
// missing and reordered translations to give the tools varied input.
StringPackage MakePackage(const PackageContext& context, int id, int strings, size_t textLength) {
    StringPackage p(context);
    // IDs wrap at 256, so a large folder holds duplicates: with 1,000 packages, IDs 0 to 231 occur
    // four times and the others three times.
    p.SetID(static_cast<uint8_t>(id % 256));
    p.SetReference("PK" + std::to_string(id));
    p.SetDescription("Generated package " + std::to_string(id));
    for (int s = 0; s < strings; ++s) {
        StringEntry* e = p.Entry(s);
        e->SetReference("STR_" + std::to_string(s));
        e->SetFlags(s % 7 == 0 ? SP_FLAG9 : 0);
        e->SetNotes("note for " + std::to_string(s));
        std::string english = "%d of %s: " + std::string(textLength, 'e') + std::to_string(s);
        e->SetText(0, english);
        // Leaves about a quarter of the translations out: string 0 lacks languages 4 and 8, string
        // 1 lacks 3 and 7. In language 3 every fifth string, if present, has %s before %d, the
        // reverse of the English; string 0 does, while string 5 is one of those left out.
        for (int lang = 1; lang < 10; ++lang)
            if ((s + lang) % 4 != 0)
                e->SetText(lang,
                           (lang == 3 && s % 5 == 0 ? "%s / %d " : "%d / %s ") + std::string(textLength, 'a' + lang));
        e->SetUsed(true);
    }
    return p;
}

void MakeFolder(const PackageContext& context, const fs::path& dir, int count) {
    // Files left from an earlier run would match *.sp and be counted in the timing.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        StringPackage p = MakePackage(context, i, 24, 40);
        base::SaveBytes((dir / ("pack" + std::to_string(i) + ".sp")).string(), p.FileText(ALL_LANGUAGES));
    }
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Returns the fastest round in seconds, which is least disturbed by other load on the machine.
// Check and scan are timed as one; rounds must be at least 1, or the starting 1e30 comes back.
double TimeBatch(const PackageContext& context, const fs::path& dir, int rounds) {
    std::string folder = dir.string() + "/";
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        CheckTranslations(folder + "*.sp", context);
        ScanPackageIds(folder, context);
        best = std::min(best, Seconds(t0, Clock::now()));
    }
    return best;
}

// count packages of 100 strings in ten languages and their returned French
// exports, in fresh folders.
void MakeMergeFolders(const PackageContext& context, const fs::path& dir, int count) {
    fs::remove_all(dir);
    fs::create_directories(dir / "local");
    fs::create_directories(dir / "foreign");
    for (int i = 0; i < count; ++i) {
        StringPackage p = MakePackage(context, i, 100, 10);
        std::string name = "pack" + std::to_string(i);
        base::SaveBytes((dir / "local" / (name + ".sp")).string(), p.FileText(ALL_LANGUAGES));
        // Both files come from the same p, so the returned export carries no edits against the
        // local package.
        p.Save((dir / "foreign" / (name + ".spe")).string(), 1, false, true);
    }
}

double TimeMerge(const PackageContext& context, const fs::path& dir, int count, int rounds) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        // The merge can save local packages, so each round starts from rebuilt folders and a new
        // decision. The rebuilding stays outside the timed part.
        MakeMergeFolders(context, dir, count);
        EnglishDiffersDecision decision;
        auto t0 = Clock::now();
        MergeTranslations((dir / "foreign").string() + "/*.spe", (dir / "local").string() + "/*.sp", 1, context,
                          decision);
        best = std::min(best, Seconds(t0, Clock::now()));
    }
    return best;
}

}  // namespace

int main() {
    Messages messages;
    SourceSafe sourceSafe(messages);
    ConfigTables config(messages, sourceSafe);
    PackageContext context{messages, config, sourceSafe};
    for (int i = 0; i < 10; ++i) config.SetLanguageName(i, kLanguages[i]);
    fs::path root = fs::temp_directory_path() / "bench_strings";
    MakeFolder(context, root / "n1000", 1000);
    MakeFolder(context, root / "n2000", 2000);

    // The second folder has twice the packages, so a ratio near 2 means linear growth and one near
    // 4 quadratic.
    double t1000 = TimeBatch(context, root / "n1000", 3);
    double t2000 = TimeBatch(context, root / "n2000", 3);
    std::printf("RESULT strings check_and_scan_1000_ms=%.1f check_and_scan_2000_ms=%.1f ratio=%.2f\n", t1000 * 1000,
                t2000 * 1000, t2000 / t1000);

    double m1000 = TimeMerge(context, root / "m1000", 1000, 2);
    double m2000 = TimeMerge(context, root / "m2000", 2000, 2);
    std::printf("RESULT strings merge_1000_ms=%.1f merge_2000_ms=%.1f ratio=%.2f\n", m1000 * 1000, m2000 * 1000,
                m2000 / m1000);

    // One full package: 256 strings, ten languages, long texts.
    StringPackage big = MakePackage(context, 7, 256, 2000);
    std::string path = (root / "big.sp").string();
    std::string copyPath = (root / "copy.bin").string();
    // Gives the first timed round a file to load. The bytes read back below serve only for the
    // size in the report.
    big.Save(path, ALL_LANGUAGES, false, false);
    std::string bytes;
    base::ReadWholeFile(path, bytes);
    const int rounds = 20;
    double best = 1e30, baseline = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        // Construction, load and save are timed; p is destroyed at the end of the round, after
        // both clocks have been read.
        auto p = std::make_unique<StringPackage>(context);
        p->LoadFile(path, ALL_LANGUAGES, true);
        p->Save(path, ALL_LANGUAGES, false, false);
        best = std::min(best, Seconds(t0, Clock::now()));

        // The baseline reads the same file and writes its bytes to another path, with no parsing.
        // The two minimums are kept separately and may come from different rounds.
        auto b0 = Clock::now();
        std::string raw;
        base::ReadWholeFile(path, raw);
        base::SaveBytes(copyPath, raw);
        baseline = std::min(baseline, Seconds(b0, Clock::now()));
    }
    std::printf("RESULT strings load_save_256x10_ms=%.2f file_copy_baseline_ms=%.2f ratio=%.2f bytes=%zu\n",
                best * 1000, baseline * 1000, best / baseline, bytes.size());
    fs::remove_all(root);
    return 0;
}
