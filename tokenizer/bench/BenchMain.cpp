// Tokenizer benchmark: dotXSI-like and entity-like inputs of 1, 16 and 128
// MiB (fixed seed), read through the reduced and the full variant, each as its
// reader reads it (typed reads) and as a plain GetToken loop, beside the
// baseline scanner over the same bytes read the same way (1 MiB blocks).
#include "BaselineScanner.h"
#include "BenchReaders.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
#include <string>
#include <vector>

// ---- heap accounting ----------------------------------------------------------
namespace {
// Plain counters, so the figures hold while one thread allocates. Sizes are those
// malloc_usable_size reports, which can exceed the request; Free can then subtract exactly what
// was added without storing a size beside the block.
size_t g_current = 0, g_peak = 0;
uint64_t g_allocs = 0;
void* Allocate(size_t n) {
    // malloc(0) may return null, which would be taken for a failure, so an empty request asks for
    // one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    g_current += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_current);
    ++g_allocs;
    return p;
}
void Free(void* p) {
    if (!p) return;
    g_current -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace
void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    // Allocate throws on failure, but the nothrow form must report it as null.
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}

// ---- inputs -------------------------------------------------------------------
namespace {

// Linear congruential generator modulo 2^64, the natural wrap of unsigned arithmetic. Next returns
// the top 31 bits, which vary better than the low ones, and Unit divides them by 2^31, giving a
// value from 0 up to but not including 1. A fixed seed repeats the same sequence.
struct Lcg {
    uint64_t s;
    uint32_t Next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(s >> 33);
    }
    double Unit() { return Next() / 2147483648.0; }
};

// Gathers output in memory and hands it to the stream once more than 1 MiB is waiting. Call Flush
// after the last Put: no destructor writes what is still in m_buf. Size counts bytes put, written
// or not, so callers can steer by it before a flush.
class Writer {
  public:
    explicit Writer(const std::string& path) : m_out(path, std::ios::binary) {}
    void Put(const char* s, size_t n) {
        m_buf.append(s, n);
        m_size += n;
        if (m_buf.size() > (1 << 20)) Flush();
    }
    void Put(const std::string& s) { Put(s.data(), s.size()); }
    void Flush() {
        m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
        m_buf.clear();
    }
    size_t Size() const { return m_size; }

  private:
    std::ofstream m_out;
    std::string m_buf;
    size_t m_size = 0;
};

// Writes whole objects until the target is reached, so the file may end a little past it but not
// in the middle of an object.
void MakeXsi(const std::string& path, size_t target) {
    Lcg r{12345};
    Writer w(path);
    w.Put(std::string("xsi 0300txt 0032\n\n"));
    char line[128];
    for (int obj = 0; w.Size() < target; ++obj) {
        // The remainders 0 to 56 give 8 to 64 lines of numbers.
        int n = 8 + int(r.Next() % 57);
        w.Put(line, size_t(std::snprintf(line, sizeof line,
                                         "SI_Mesh MSH-obj%d {\n\tSI_Shape SHP-obj%d-ORG {\n\t\t%d,\n\t\t\"%s\",\n", obj,
                                         obj, n, (obj % 3) ? "POSITION" : "NORMAL")));
        for (int i = 0; i < n; ++i) {
            // a and b lie in [-100, 100) and c in [-1, 1). The three draws happen in this order,
            // so the sequence is fixed.
            double a = r.Unit() * 200 - 100, b = r.Unit() * 200 - 100, c = r.Unit() * 2 - 1;
            w.Put(line, size_t(std::snprintf(line, sizeof line, "\t\t%.6f,%.6f,%.6f,\n", a, b, c)));
        }
        w.Put(std::string("\t}\n}\n\n"));
    }
    w.Flush();
}

void MakeEntity(const std::string& path, size_t target) {
    Lcg r{67890};
    Writer w(path);
    static const char* kNames[] = {"Barrel", "Crate", "Lamp", "Door", "Guard", "Torch"};
    static const char* kWords[] = {"A wooden barrel", "Heavy crate of supplies", "Flickering lamp",
                                   "Locked door",     "Patrolling guard",        "Wall torch"};
    char buf[512];
    for (int e = 0; w.Size() < target; ++e) {
        // One index picks the name, model and description together, while e makes each name
        // unique, such as Lamp_2.
        int k = int(r.Next() % 6);
        int n = std::snprintf(buf, sizeof buf,
                              "Entity\n{\n"
                              "    \"Name\"          \"%s_%d\"\n"
                              "    \"class\"         \"prop\"\n"
                              "    \"health\"        \"%d\"\n"
                              "    \"scale\"         \"%.6f\"\n"
                              "    \"model\"         \"models/props/%s.qmx\"\n"
                              "    \"solid\"         \"%s\"\n"
                              "    \"description\"   \"%s\"\n"
                              "}\n",
                              kNames[k], e, int(r.Next() % 500), 0.5 + r.Unit() * 2, kNames[k],
                              (r.Next() & 1) ? "yes" : "no", kWords[k]);
        w.Put(buf, size_t(n));
    }
    w.Flush();
}

size_t FileSize(const std::string& path) {
    return size_t(std::filesystem::file_size(path));
}

double Seconds(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// mibps, tokensPerS, allocsPerToken and peakMib come from the typed reader, tokenMibps and
// tokenLoopPerS from the plain token loop, and baseline and baselineTokensPerS from the scanner.
struct Figures {
    double mibps = 0, tokenMibps = 0, baseline = 0, tokensPerS = 0, tokenLoopPerS = 0, baselineTokensPerS = 0,
           allocsPerToken = 0, peakMib = 0, inputMib = 0;
};

constexpr double kMiB = 1048576.0;

// Runs the three readers in turn within each repetition, so that slow drifts of the machine touch
// them alike, and sums times and counts over the repetitions.
Figures Measure(const char* mix, ReadStats (*reader)(const char*), ReadStats (*tokenLoop)(const char*),
                const std::string& path) {
    const double mib = FileSize(path) / kMiB;
    // Each reader covers about 256 MiB in total: some 256 runs for a 1 MiB file, about 16 for 16
    // MiB, and the minimum of two for 128 MiB.
    const int reps = std::max(2, int(256 / mib));
    reader(path.c_str());  // warm up (free lists, code)
    tokenLoop(path.c_str());
    double tkTime = 0, loopTime = 0, baseTime = 0;
    uint64_t tokens = 0, loopTokens = 0, allocs = 0, baseTokens = 0;
    size_t peak = 0;
    double sink = 0;
    for (int i = 0; i < reps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        BaselineStats b = ScanBaselineFile(path.c_str());
        baseTime += Seconds(t0);
        sink += b.checksum;
        baseTokens += b.tokens;

        // Taken after the baseline has freed its block, so that block does not count. The peak
        // restarts at the present level: with 5 MiB in use before and a peak of 7, this run's
        // growth is 2 MiB.
        size_t before = g_current;
        g_peak = g_current;
        uint64_t a0 = g_allocs;
        t0 = std::chrono::steady_clock::now();
        ReadStats s = reader(path.c_str());
        tkTime += Seconds(t0);
        allocs += g_allocs - a0;
        peak = std::max(peak, g_peak - before);
        tokens += s.tokens;
        sink += s.checksum;
        if (!s.ok) std::fprintf(stderr, "%s: read failed\n", mix);

        t0 = std::chrono::steady_clock::now();
        ReadStats l = tokenLoop(path.c_str());
        loopTime += Seconds(t0);
        loopTokens += l.tokens;
        sink += l.checksum;
        if (!l.ok) std::fprintf(stderr, "%s: token loop failed\n", mix);
    }
    Figures f;
    f.inputMib = mib;
    f.mibps = mib * reps / tkTime;
    f.tokenMibps = mib * reps / loopTime;
    f.baseline = mib * reps / baseTime;
    f.tokensPerS = double(tokens) / tkTime;
    f.tokenLoopPerS = double(loopTokens) / loopTime;
    f.baselineTokensPerS = double(baseTokens) / baseTime;
    f.allocsPerToken = double(allocs) / double(tokens ? tokens : 1);
    f.peakMib = peak / kMiB;
    // Testing the summed checksums keeps the compiler from dropping the reads as unused work.
    if (sink == 1.2345) std::printf("#\n");
    return f;
}

}  // namespace

// Makes, measures and removes one input at a time, so the disk holds no more than one of them.
// Targets and limits are printed beside the figures, not checked: the exit status is 0 whatever
// they show.
int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tokbench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Mix {
        const char* name;
        void (*make)(const std::string&, size_t);
        ReadStats (*read)(const char*);
        ReadStats (*tokens)(const char*);
    } mixes[] = {{"xsi", MakeXsi, ReadXsiMix, ReadXsiTokens}, {"entity", MakeEntity, ReadEntityMix, ReadEntityTokens}};
    // TOKBENCH_MIX=xsi or entity runs one mix only.
    const char* only = std::getenv("TOKBENCH_MIX");
    for (const Mix& m : mixes) {
        // A name that matches neither mix skips both, and the program ends without results.
        if (only && std::string(only) != m.name) continue;
        double first = 0;
        for (int size : {1, 16, 128}) {
            std::string path = (dir / (std::string(m.name) + std::to_string(size) + ".txt")).string();
            m.make(path, size_t(size) << 20);
            Figures f = Measure(m.name, m.read, m.tokens, path);
            fs::remove(path);
            const char* n = m.name;
            std::printf("RESULT tokenizer %s_%dmib_mibps=%.1f baseline_mibps=%.1f ratio=%.3f\n", n, size, f.mibps,
                        f.baseline, f.mibps / f.baseline);
            std::printf("RESULT tokenizer %s_%dmib_gettoken_mibps=%.1f baseline_mibps=%.1f ratio=%.3f\n", n, size,
                        f.tokenMibps, f.baseline, f.tokenMibps / f.baseline);
            std::printf("RESULT tokenizer %s_%dmib_tokens_per_s=%.0f baseline_tokens_per_s=%.0f ratio=%.3f\n", n, size,
                        f.tokensPerS, f.baselineTokensPerS, f.tokensPerS / f.baselineTokensPerS);
            std::printf("RESULT tokenizer %s_%dmib_gettoken_tokens_per_s=%.0f baseline_tokens_per_s=%.0f ratio=%.3f\n",
                        n, size, f.tokenLoopPerS, f.baselineTokensPerS, f.tokenLoopPerS / f.baselineTokensPerS);
            std::printf("RESULT tokenizer %s_%dmib_allocs_per_token=%.5f target=0.1\n", n, size, f.allocsPerToken);
            std::printf("RESULT tokenizer %s_%dmib_peak_mib=%.2f input_mib=%.2f limit_mib=%.2f\n", n, size, f.peakMib,
                        f.inputMib, f.inputMib + 16);
            // The 1 MiB size must stay ahead of 128 in the list: the ratio below divides by the
            // speed kept here.
            if (size == 1) first = f.mibps;
            if (size == 128) std::printf("RESULT tokenizer %s_128mib_vs_1mib=%.3f target=0.8\n", n, f.mibps / first);
            std::fflush(stdout);
        }
    }
    fs::remove_all(dir);
    return 0;
}
