// Load and write times of large entity files, and load time of a large
// model, each beside a baseline measured in the same run (reading the same
// bytes and counting lines).
#include "EntityFile.h"
#include "EntityFixture.h"
#include "Model.h"
#include "ModelFixture.h"
#include "TestFiles.h"
#include "WholeFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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
    return 0;
}
