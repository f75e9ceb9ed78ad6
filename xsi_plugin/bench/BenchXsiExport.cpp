// Exporter benchmarks: a scene of one large mesh and one of many animated
// nodes, each at two sizes (the time ratio of doubling), the written MB/s
// beside a plain buffered write of the same bytes, and the peak heap beside
// the scene's own size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "HeapCount.h"
#include "HostScene.h"
#include "TestFiles.h"
#include "XsiExportScene.h"
#include "XsiWriter.h"

namespace {

// A grid of about triangles / 2 vertices and the given number of triangles.
void MakeMeshScene(HostScene& scene, int triangles, size_t& sceneBytes) {
    // For 1,000,000 triangles this gives 500 rows, hence 1001 * 501 = 501,501 vertices and 2 *
    // 1000 * 500 faces. The division rounds down, so the count is exact only for multiples of
    // 2000.
    const int columns = 1000, rows = triangles / (2 * columns);
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    mesh.setNumVerts((columns + 1) * (rows + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            mesh.setVert(r * (columns + 1) + c, (float)c, (float)r, (float)((r + c) % 7));
    mesh.setNumFaces(2 * columns * rows);
    for (int r = 0, f = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // a and b are neighbours in row r, d and e the vertices above them in the next row.
            // The first cell has 0, 1, 1001 and 1002 and is split along a-e into (0, 1, 1002) and
            // (0, 1002, 1001), both wound the same way.
            const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            mesh.faces[(size_t)f++].setVerts(a, b, e);
            mesh.faces[(size_t)f++].setVerts(a, e, d);
        }
    HostNode* node = scene.CreateNode("Ground");
    node->SetObjectRef(tri);
    scene.SetAnimRange(Interval(0, 0));
    // Counts the vertex and face arrays only, as the measure the export's peak heap is set beside.
    sceneBytes = mesh.verts.size() * sizeof(Point3) + mesh.faces.size() * sizeof(Face);
}

// Nodes moving between two keys over the range.
void MakeAnimationScene(HostScene& scene, int nodes, int frames, size_t& sceneBytes) {
    const int tpf = scene.TicksPerFrame();
    scene.SetAnimRange(Interval(0, frames * tpf));
    for (int i = 0; i < nodes; ++i) {
        HostNode* node = scene.CreateNode(("Mover" + std::to_string(i)).c_str());
        node->SetObjectRef(new DummyObject);
        TransformKey a, b;
        a.hasParams = b.hasParams = true;
        a.t = 0;
        a.pos = Point3((float)i, 0, 0);
        // The second key lies on the last tick of the range, so every node moves and turns through
        // all of it, and doubling the frames doubles the animated span.
        b.t = frames * tpf;
        b.pos = Point3((float)i, 100, 10);
        b.rotDeg = Point3(0, 0, 360);
        node->AddKey(a);
        node->AddKey(b);
    }
    // Counts the node and its two keys, not the dummy object. It doesn't depend on the number of
    // frames.
    sceneBytes = (size_t)nodes * (sizeof(HostNode) + 2 * sizeof(TransformKey));
}

struct Figures {
    double seconds = 0;
    size_t bytes = 0, sceneBytes = 0, peak = 0;
};
// Filled by Export and read by main after the runs, under keys such as "mesh_1000000". The key of
// a benchmark that was filtered out yields zeros.
std::map<std::string, Figures> g_figures;
// The plain writes take their bytes from here, so the export with the same key has to run first;
// the order of registration sees to that.
std::map<std::string, std::string> g_texts;  // the bytes of each export, for the plain write

// Each iteration opens, writes and commits a whole file with a new writer, so the measured time
// covers the commit too. The host scene is built once by the caller, outside the timing.
void Export(benchmark::State& state, const std::string& key, HostScene& scene, size_t sceneBytes) {
    HostInterface ip(scene);
    CXsiExportOptions options;
    testsupport::TempFolder folder("xsibench");
    const std::string path = folder.File("out.xsi");
    size_t bytes = 0, peak = 0;
    for (auto _ : state) {
        const size_t before = StartHeapPeak();
        CXsiWriter writer;
        std::string error;
        if (!writer.OpenStream(path, &error)) state.SkipWithError(error.c_str());
        CXsiSceneExport exporter(writer, &ip, options);
        // A zeroed time in place of the current one keeps the clock out of what the exporter is
        // given, so every iteration gets the same input.
        std::tm when{};
        exporter.WriteScene(scene.Root(), "bench", when);
        if (!writer.CommitStream(&error)) state.SkipWithError(error.c_str());
        // Taken before the file is read back below, or the copy of its text would count as the
        // exporter's memory. The last iteration's value is the one reported.
        peak = HeapPeak() - before;
        // Reading the file back is no part of the export, so the timer stands still meanwhile.
        // Only the first iteration reads it; later ones find the text in the map.
        state.PauseTiming();
        if (g_texts[key].empty()) g_texts[key] = testsupport::ReadFileText(path);
        bytes = g_texts[key].size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
    state.counters["written_mb"] = bytes / 1048576.0;
    state.counters["peak_mb"] = peak / 1048576.0;
    state.counters["scene_mb"] = sceneBytes / 1048576.0;
    Figures& f = g_figures[key];
    f.bytes = bytes;
    f.sceneBytes = sceneBytes;
    f.peak = peak;
}

void BM_ExportMesh(benchmark::State& state) {
    HostScene scene;
    size_t sceneBytes = 0;
    MakeMeshScene(scene, (int)state.range(0), sceneBytes);
    Export(state, "mesh_" + std::to_string(state.range(0)), scene, sceneBytes);
}
// A fixed iteration count becomes part of the benchmark's name, as in
// "BM_ExportMesh/500000/iterations:3". main looks the times up by these names, so a change here
// has to be repeated in its table.
BENCHMARK(BM_ExportMesh)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAnimation(benchmark::State& state) {
    HostScene scene;
    size_t sceneBytes = 0;
    MakeAnimationScene(scene, 200, (int)state.range(0), sceneBytes);
    Export(state, "animation_" + std::to_string(state.range(0)), scene, sceneBytes);
}
BENCHMARK(BM_ExportAnimation)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bytes through a plain buffered write.
void PlainWrite(benchmark::State& state, const std::string& key) {
    const std::string& text = g_texts[key];
    testsupport::TempFolder folder("xsiplain");
    const std::string path = folder.File("plain.xsi");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot write");
            break;
        }
        // Opening and closing are timed along with the write, since fclose is what flushes the
        // last of the buffer.
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
void BM_PlainWriteMesh(benchmark::State& state) {
    PlainWrite(state, "mesh_1000000");
}
void BM_PlainWriteAnimation(benchmark::State& state) {
    PlainWrite(state, "animation_10000");
}
// Registered after the exports, whose texts these two write.
BENCHMARK(BM_PlainWriteMesh)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainWriteAnimation)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps each run's time for the ratios printed at the end.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted time is per iteration and in the benchmark's own unit. Dividing by 1000
        // gives seconds only because every registration here asks for milliseconds: 1500 becomes
        // 1.5.
        for (const Run& r : runs) m_seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1000.0;
        // The base class prints the usual table, which would be missing without this call.
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns 0 for a benchmark that didn't run; main tests for that before it divides.
    double Seconds(const std::string& name) const {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* what;
        const char* half;
        const char* full;
        const char* plain;
        const char* key;
    };
    // The names have to match the registered ones to the letter, with argument and iteration
    // count. A mismatch raises no error: the time is 0 and the ratios print as 0.
    const Pair pairs[] = {
        {"mesh", "BM_ExportMesh/500000/iterations:3", "BM_ExportMesh/1000000/iterations:3",
         "BM_PlainWriteMesh/iterations:2", "mesh_1000000"},
        {"animation", "BM_ExportAnimation/5000/iterations:1", "BM_ExportAnimation/10000/iterations:1",
         "BM_PlainWriteAnimation/iterations:1", "animation_10000"},
    };
    for (const Pair& p : pairs) {
        const double half = reporter.Seconds(p.half), full = reporter.Seconds(p.full),
                     plain = reporter.Seconds(p.plain);
        const Figures& f = g_figures[p.key];
        const double mb = f.bytes / 1048576.0;
        std::printf("RESULT xsi export_%s doubling_time_ratio=%.3f target=2.3\n", p.what, half > 0 ? full / half : 0);
        // share is the export's speed as a part of the plain write's: an export of 2 s beside a
        // write of 1 s gives 0.50, just the target.
        std::printf("RESULT xsi export_%s mbps=%.1f plain_write_mbps=%.1f share=%.2f target=0.5\n", p.what,
                    full > 0 ? mb / full : 0, plain > 0 ? mb / plain : 0, full > 0 ? plain / full : 0);
        std::printf("RESULT xsi export_%s peak_mb=%.1f scene_mb=%.1f written_mb=%.1f\n", p.what, f.peak / 1048576.0,
                    f.sceneBytes / 1048576.0, mb);
    }
    benchmark::Shutdown();
    return 0;
}
