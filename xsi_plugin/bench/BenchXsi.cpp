// Reader benchmarks: large generated meshes (read time, MB/s, peak heap,
// the time ratio of doubling the size, and the baseline scanner over the
// same bytes), triangle fetches over a polygon list, envelope weights.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "BaselineScanner.h"
#include "XsiGenerator.h"
#include "XsiLoad.h"
#include "XsiScene.h"

namespace {

// Seconds on a clock that never steps back, so a change of the system time can't distort a
// difference of two calls.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Takes the fastest run, the one least disturbed by other work on the machine. The time includes
// the destructors of whatever f creates, and with no runs the result is the starting 1e30.
template <class F>
double Best(int runs, F f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        f();
        best = std::min(best, Now() - t0);
    }
    return best;
}

// Results are added to this volatile so that the compiler can't drop the measured work as unused.
volatile double g_sink = 0;

struct ReadFigures {
    double seconds = 0, baseline = 0, peakMb = 0, mb = 0;
};

// Times the reader and then the baseline scanner over the same text in memory, so no file access
// is included. A failed read ends the program, because figures from a partial scene would mean
// nothing.
ReadFigures MeasureRead(const std::string& text, int runs) {
    ReadFigures f;
    f.mb = text.size() / 1048576.0;
    const size_t before = StartHeapPeak();
    f.seconds = Best(runs, [&] {
        // Scene and tokenizer are made anew and destroyed in each run, so no run adds to a filled
        // scene and the peak isn't the sum of several scenes.
        CXsiScene scene;
        XsiImportTokenizer tokenizer;
        CXsiLoadResult r = XsiLoadText(scene, text.data(), text.size(), tokenizer.Get());
        if (!r.ok) {
            std::fprintf(stderr, "read failed: %s\n", XsiDescribe(r).c_str());
            std::exit(1);
        }
        g_sink = g_sink + scene.GetModels()->GetMeshes()->GetTriangleCount();
    });
    // Read before the baseline scan starts, so that nothing the scan allocates counts towards the
    // reader's peak.
    f.peakMb = (HeapPeak() - before) / 1048576.0;
    f.baseline = Best(runs, [&] {
        BaselineStats s = ScanBaseline(text.data(), text.size());
        g_sink = g_sink + s.checksum;
    });
    return f;
}

}  // namespace

int main() {
    // 1M vertices and 2M triangles, and the same at half size.
    std::string full = XsiGenerateMeshScene(1000000, 2000000);
    std::string half = XsiGenerateMeshScene(500000, 1000000);
    ReadFigures h = MeasureRead(half, 3);
    ReadFigures f = MeasureRead(full, 3);
    const ReadFigures* all[] = {&h, &f};
    const char* names[] = {"mesh_half", "mesh_full"};
    for (int i = 0; i < 2; ++i) {
        const ReadFigures& r = *all[i];
        // The ratio is the reader's time over the scanner's: 0.6 s against 0.2 s gives 3.00, just
        // the target. Targets are only printed; missing one doesn't change the exit code.
        std::printf("RESULT xsi %s_read_s=%.3f input_mb=%.1f mbps=%.1f baseline_mbps=%.1f ratio=%.2f target=3\n",
                    names[i], r.seconds, r.mb, r.mb / r.seconds, r.mb / r.baseline, r.seconds / r.baseline);
        std::printf("RESULT xsi %s_peak_mb=%.1f input_mb=%.1f\n", names[i], r.peakMb, r.mb);
    }
    // A reader whose time grows linearly gives about 2 here, while a quadratic one would give
    // about 4.
    std::printf("RESULT xsi doubling_time_ratio=%.3f target=2.3\n", f.seconds / h.seconds);
    full.clear();
    // clear alone keeps the buffer, so this asks for the memory back before the next scenes are
    // built.
    full.shrink_to_fit();
    half.clear();
    half.shrink_to_fit();

    // Every triangle (and its UV corners) of 500k quads.
    {
        std::string text = XsiGeneratePolygonScene(500000);
        CXsiScene scene;
        // The temporary tokenizer lives until the end of this full expression, which covers the
        // whole read.
        CXsiLoadResult r = XsiLoadText(scene, text.data(), text.size(), XsiImportTokenizer().Get());
        if (!r.ok) {
            std::fprintf(stderr, "read failed: %s\n", XsiDescribe(r).c_str());
            return 1;
        }
        const CSIMesh* mesh = scene.GetModels()->GetMeshes();
        int n = mesh->GetTriangleCount();
        std::vector<int> flat(static_cast<size_t>(n) * 3);
        // Copies the corners into one plain array, which serves as the baseline for the fetches
        // below.
        for (int j = 0; j < n; ++j) mesh->GetTriangle(j, flat[j * 3], flat[j * 3 + 1], flat[j * 3 + 2]);
        double fetch = Best(5, [&] {
            long long sum = 0;
            int a = 0, b = 0, c = 0;
            for (int j = 0; j < n; ++j) {
                mesh->GetTriangle(j, a, b, c);
                sum += a + b + c;
                mesh->GetTriangleUV(j, a, b, c);
                sum += a + b + c;
            }
            g_sink = g_sink + static_cast<double>(sum);
        });
        double copy = Best(5, [&] {
            long long sum = 0;
            // Two passes over three indices make six additions per triangle, as many as the corner
            // and UV fetches above, so the two times compare like with like.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t k = 0; k < flat.size(); ++k) sum += flat[k];
            g_sink = g_sink + static_cast<double>(sum);
        });
        // Seconds become nanoseconds per triangle: 0.01 s over 1,000,000 triangles is 10 ns.
        std::printf("RESULT xsi quads_500k_triangles=%d fetch_ns_per_triangle=%.1f baseline_ns=%.1f ratio=%.2f\n", n,
                    fetch * 1e9 / n, copy * 1e9 / n, fetch / copy);
    }

    // 200 envelopes of 50k weights.
    {
        std::string text = XsiGenerateEnvelopeScene(200, 50000);
        double mb = text.size() / 1048576.0;
        double read = Best(3, [&] {
            CXsiScene scene;
            XsiImportTokenizer tokenizer;
            CXsiLoadResult r = XsiLoadText(scene, text.data(), text.size(), tokenizer.Get());
            if (!r.ok) std::exit(1);
            double sum = 0;
            // The walk over all 10,000,000 weights lies inside the timed run, so the read time
            // printed below includes fetching them.
            for (const CSIEnvelope* e = scene.GetEnvelopeLists()->GetFirstEnvelope(); e; e = e->GetNext())
                for (int v = 0; v < e->GetWeightCount(); ++v) sum += e->GetWeight(v);
            g_sink = g_sink + sum;
        });
        double baseline = Best(3, [&] {
            BaselineStats s = ScanBaseline(text.data(), text.size());
            g_sink = g_sink + s.checksum;
        });
        std::printf("RESULT xsi envelopes_200x50k_read_s=%.3f input_mb=%.1f mbps=%.1f baseline_mbps=%.1f ratio=%.2f\n",
                    read, mb, mb / read, mb / baseline, read / baseline);
    }
    return 0;
}
