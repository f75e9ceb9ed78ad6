// Feeds arbitrary bytes to the skeleton reader, behind a sound model.
#include "FuzzSupport.h"
#include "Model.h"
#include "ModelFixture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Written once per process, since the model stays the same; its skeleton name s matches the
    // s.QAX written for each input.
    static const bool ready = [] {
        SFixtureModel m = MakeSoldierModel();
        m.skeletonName = "s";
        auto bytes = BuildModelFile(m);
        FuzzWrite(FuzzFolder() + "/s.QMX", bytes.data(), bytes.size());
        return true;
    }();
    (void)ready;
    FuzzWrite(FuzzFolder() + "/s.QAX", data, size);
    CModel model(FuzzFolder().c_str(), "s.QMX");
    CVector3 mins, maxs;
    model.GetBounds(0, 0, mins, maxs);
    // The caps keep this to 4 x 16 = 64 lookups, whatever counts the model reports; an index of -1
    // goes to GetPose too.
    for (int f = 0; f < model.GetFrameCount() && f < 4; ++f) {
        for (int b = 0; b < model.GetBoneCount() && b < 16; ++b) model.GetPose(model.GetFramePoseIndex(f, b));
    }
    return 0;
}
