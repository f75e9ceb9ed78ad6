// Import benchmarks: the 100 MB mesh scene read and built apart (beside the
// baseline scanner over the same bytes), the 200-envelope skin at two sizes
// (the build must stay linear), and the peak heap of an import beside the
// file's size.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "HeapCount.h"
#include "BaselineScanner.h"
#include "CalderaTestShell.h"
#include "HostScene.h"
#include "SaveFile.h"
#include "StringFormat.h"
#include "XsiGenerator.h"
#include "XsiImport.h"
#include "XsiLoad.h"
#include "XsiScene.h"

namespace {

// Keeps the timed work observable, so that the compiler can't remove it.
volatile double g_sink = 0;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Returns the shortest of the runs. Measure calls it with a single run, just to time one step, and
// keeps the minimum itself.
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

// import covers reading and building together; main gets the build time by subtracting read.
struct ImportFigures {
    double read = 0, import = 0, baseline = 0, peakMb = 0, mb = 0;
    size_t nodes = 0;
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Reads the file alone, imports it whole (read and build) and scans it with
// the baseline, in turns, keeping the best time of each.
ImportFigures Measure(const std::string& folder, const std::string& name, const std::string& text, int runs) {
    ImportFigures f;
    f.mb = text.size() / 1048576.0;
    // The minimums need a large start value; from the default 0 they would never move.
    f.read = f.import = f.baseline = 1e30;
    const std::string path = folder + "/" + name + ".xsi";
    std::string error;
    if (!base::SaveBytes(path, text, &error)) Fail("cannot write " + path + ": " + error);
    // Taking the three measurements in turn spreads a slow spell of the machine over all of them,
    // where separate series could put it on just one and skew the ratios.
    for (int run = 0; run < runs; ++run) {
        f.read = std::min(f.read, Best(1, [&] {
                              CXsiScene scene;
                              XsiImportTokenizer tokenizer;
                              CXsiLoadResult r = XsiLoadFile(scene, path.c_str(), tokenizer.Get());
                              if (!r.ok) Fail("read failed: " + XsiDescribe(r));
                              g_sink = g_sink + (scene.GetModels() ? 1 : 0);
                          }));
        f.import = std::min(f.import, Best(1, [&] {
                                // Each run imports into a new, empty host scene, so nodes from an
                                // earlier run can't add to time or memory.
                                HostScene scene;
                                HostInterface ip(scene);
                                // Points the plug-in configuration folder at the benchmark's own
                                // temporary one.
                                ip.SetDir(APP_PLUGCFG_DIR, folder);
                                HostImpInterface ii(scene);
                                CalderaTestShell shell;
                                CXsiImport importer(shell);
                                // Starts once the host objects and the importer exist, so the peak
                                // concerns the import itself. Each run overwrites the figure, so
                                // the last one's is kept.
                                const size_t before = StartHeapPeak();
                                // TRUE suppresses prompts, so the import can run unattended; 1 is
                                // the return value for success.
                                if (importer.DoImport(path.c_str(), &ii, &ip, TRUE) != 1) Fail("import failed");
                                f.peakMb = (HeapPeak() - before) / 1048576.0;
                                f.nodes = scene.Nodes().size();
                            }));
        f.baseline = std::min(f.baseline, Best(1, [&] {
                                  // Scans the text in memory, whereas the two measurements above
                                  // also load the file from disk.
                                  BaselineStats s = ScanBaseline(text.data(), text.size());
                                  g_sink = g_sink + s.checksum;
                              }));
    }
    std::filesystem::remove(path);
    return f;
}

// A skinned mesh of `vertices` vertices, `bones` bone models and one
// envelope a bone over every vertex.
std::string SkinScene(int bones, int vertices) {
    std::string text = XsiGenerateMeshScene(vertices, vertices / 2);
    // Renames the first match, the mesh model, to MDL-Skin. Both names have eight characters, so
    // exactly the old name is replaced.
    const size_t model = text.find("MDL-Mesh");
    if (model != std::string::npos) text.replace(model, 8, "MDL-Skin");
    for (int b = 0; b < bones; ++b)
        text += base::Format("SI_Model MDL-Bone%d {\n    SI_Null Bone%d {\n    }\n}\n", b, b);
    std::string envelopes = XsiGenerateEnvelopeScene(bones, vertices);
    // Drops the first line of the envelope text, because the mesh text before it already opens the
    // file. Without a line break find returns npos, npos + 1 wraps to 0 and the whole text is
    // kept.
    text += envelopes.substr(envelopes.find('\n') + 1);
    return text;
}

}  // namespace

int main() {
    // The process id in the name keeps two benchmarks running at once out of each other's files.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("bench_xsi_import_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);

    {
        // 1M vertices and 2M triangles (about 100 MB).
        ImportFigures m = Measure(folder, "mesh", XsiGenerateMeshScene(1000000, 2000000), 4);
        // The difference of two best times, which may come from different runs: an import of 5 s
        // and a read of 3 s give a build of 2 s and a build_to_read of 0.67.
        const double build = m.import - m.read;
        std::printf("RESULT xsi_import mesh_read_s=%.3f build_s=%.3f build_to_read=%.2f target=1\n", m.read, build,
                    build / m.read);
        std::printf("RESULT xsi_import mesh_import_s=%.3f baseline_s=%.3f ratio=%.2f target=3 input_mb=%.1f\n",
                    m.import, m.baseline, m.import / m.baseline, m.mb);
        std::printf("RESULT xsi_import mesh_peak_mb=%.1f input_mb=%.1f peak_to_input=%.2f\n", m.peakMb, m.mb,
                    m.peakMb / m.mb);
    }
    {
        // 200 envelopes of 25k and of 50k weights.
        ImportFigures h = Measure(folder, "skin_half", SkinScene(200, 25000), 4);
        ImportFigures f = Measure(folder, "skin_full", SkinScene(200, 50000), 4);
        const double hb = h.import - h.read, fb = f.import - f.read;
        std::printf("RESULT xsi_import envelopes_200x25k_import_s=%.3f build_s=%.3f peak_mb=%.1f input_mb=%.1f\n",
                    h.import, hb, h.peakMb, h.mb);
        std::printf("RESULT xsi_import envelopes_200x50k_import_s=%.3f build_s=%.3f peak_mb=%.1f input_mb=%.1f\n",
                    f.import, fb, f.peakMb, f.mb);
        // Bones stay at 200 while the vertices double, so linear work gives about 2. A build that
        // searched all vertices for each weight would come closer to 4.
        std::printf("RESULT xsi_import envelopes_doubling_import_ratio=%.3f build_ratio=%.3f target=2.3\n",
                    f.import / h.import, fb / hb);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
