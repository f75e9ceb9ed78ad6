// Load and write times of large entity files, and load time of a large
// model, each beside a baseline measured in the same run (reading the same
// bytes and counting lines); and the peak memory of reading a model of very
// many detail levels over the size of its file.
#include "EntityFile.h"
#include "EntityFixture.h"
#include "Model.h"
#include "ModelFixture.h"
#include "TestFiles.h"
#include "WholeFile.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#ifdef __linux__
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Reads the file and counts its lines: the least any reader must do.
double BaselineSeconds(const std::string& path, std::size_t& bytes) {
    auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> data;
    base::ReadWholeFile(path, data);
    std::size_t lines = 0;
    for (unsigned char c : data) lines += c == '\n';
    bytes = data.size();
    volatile std::size_t sink = lines;
    (void)sink;
    return Seconds(start);
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    testsupport::WriteFileText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct SEntTimes {
    double load = 0, write = 0, baseline = 0;
    std::size_t bytes = 0;
};

SEntTimes MeasureEnt(const std::string& dir, int scale) {
    const int entities = 20000 * scale;
    const int hooksPerEntity = 25;  // 500k hooks at 1x
    std::string path = dir + "/bench" + std::to_string(scale) + ".ent";
    SEntTimes t;
    {
        CEntityFile source;
        AddBulkEntities(source, entities, hooksPerEntity);
        source.SaveAs(nullptr, path.c_str());
    }
    t.baseline = BaselineSeconds(path, t.bytes);
    auto start = std::chrono::steady_clock::now();
    CEntityFile loaded(nullptr, path.c_str());
    t.load = Seconds(start);
    std::string out = dir + "/bench" + std::to_string(scale) + "_out.ent";
    start = std::chrono::steady_clock::now();
    loaded.SaveAs(nullptr, out.c_str());
    t.write = Seconds(start);
    std::filesystem::remove(path);
    std::filesystem::remove(out);
    return t;
}

#ifdef __linux__
// A figure of /proc/self/status, in kB (0 when it is missing).
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0 && line.size() > std::strlen(key) && line[std::strlen(key)] == ':')
            return std::atol(line.c_str() + std::strlen(key) + 1);
    }
    return 0;
}

// The memory a child process gains while it reads the model, in bytes (its
// peak resident size is reset first), or -1.
long long PeakGrowthOfLoading(const std::string& dir, const char* file) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // What the parent freed is given back first, so it is not reused.
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        long before = StatusKb("VmHWM");
        { CModel model(dir.c_str(), file); }
        long long growth = (StatusKb("VmHWM") - before) * 1024LL;
        ssize_t written = write(fds[1], &growth, sizeof growth);
        _exit(written == sizeof growth ? 0 : 1);
    }
    close(fds[1]);
    long long growth = -1;
    if (pid < 0 || read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return growth;
}
#endif

}  // namespace

int main() {
    testsupport::TempFolder folder("entity-bench");
    const std::string& dir = folder.Path();

    SEntTimes times[3];
    const int scales[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        times[i] = MeasureEnt(dir, scales[i]);
        const SEntTimes& t = times[i];
        double mb = static_cast<double>(t.bytes) / (1024.0 * 1024.0);
        std::printf("RESULT entity ent_load_%dx_ms=%.1f ent_load_%dx_mbps=%.1f baseline_ms=%.1f ratio=%.2f\n",
                    scales[i], t.load * 1000, scales[i], mb / t.load, t.baseline * 1000, t.load / t.baseline);
        std::printf("RESULT entity ent_write_%dx_ms=%.1f ent_write_%dx_mbps=%.1f baseline_ms=%.1f ratio=%.2f\n",
                    scales[i], t.write * 1000, scales[i], mb / t.write, t.baseline * 1000, t.write / t.baseline);
    }
    std::printf("RESULT entity ent_load_2x_over_1x=%.2f ent_load_4x_over_2x=%.2f target=2.3\n",
                times[1].load / times[0].load, times[2].load / times[1].load);
    std::printf("RESULT entity ent_write_2x_over_1x=%.2f ent_write_4x_over_2x=%.2f target=2.3\n",
                times[1].write / times[0].write, times[2].write / times[1].write);

    // A model of 100 bones x 20k frames with a pose pool of 1M entries.
    {
        std::filesystem::create_directories(dir + "/m");
        SFixtureModel m = MakeSoldierModel();
        m.skeletonName = "m/big";
        auto qmx = BuildModelFile(m);
        WriteBytes(dir + "/m/big.QMX", qmx);
        SFixtureSkeleton sk;
        sk.name = "big";
        for (int b = 0; b < 100; ++b) {
            SFixtureBone bone;
            bone.name = "bone" + std::to_string(b);
            bone.parent = b - 1;
            sk.bones.push_back(bone);
        }
        LinkBoneChildren(sk.bones);
        sk.frameCount = 20000;
        sk.poses.resize(1000000);
        auto qax = BuildSkeletonFile(sk);
        WriteBytes(dir + "/m/big.QAX", qax);
        std::size_t bytes = 0;
        double baseline = BaselineSeconds(dir + "/m/big.QAX", bytes);
        auto start = std::chrono::steady_clock::now();
        CModel model(dir.c_str(), "m/big.QMX");
        double load = Seconds(start);
        double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
        std::printf(
            "RESULT entity model_load_ms=%.1f model_load_mbps=%.1f baseline_ms=%.1f ratio=%.2f poses=%d frames=%d\n",
            load * 1000, mb / load, baseline * 1000, load / baseline, model.GetPoseCount(), model.GetFrameCount());
    }
#ifdef __linux__
    // A model of 4M detail levels of four bytes each and no skeleton.
    {
        std::filesystem::create_directories(dir + "/levels");
        SFixtureModel m = MakeManyLodModel(4000000);
        m.skeletonName = "levels/none";
        auto qmx = BuildModelFile(m);
        WriteBytes(dir + "/levels/levels.QMX", qmx);
        long long growth = PeakGrowthOfLoading(dir, "levels/levels.QMX");
        std::printf("RESULT entity model_levels_peak_over_file=%.2f file_mb=%.1f peak_mb=%.1f\n",
                    static_cast<double>(growth) / static_cast<double>(qmx.size()),
                    static_cast<double>(qmx.size()) / (1024.0 * 1024.0),
                    static_cast<double>(growth) / (1024.0 * 1024.0));
        std::filesystem::remove_all(dir + "/levels");
    }
#endif
    return 0;
}
