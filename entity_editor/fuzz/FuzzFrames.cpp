// Feeds arbitrary text to the animation list reader.
#include "FuzzSupport.h"
#include "Model.h"
#include "ModelFixture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initializer runs on the first call only, so f.QMX is written once and later inputs
    // replace just f.frames.
    static const bool ready = [] {
        SFixtureModel m = MakeSoldierModel();
        m.skeletonName = "f";
        auto bytes = BuildModelFile(m);
        FuzzWrite(FuzzFolder() + "/f.QMX", bytes.data(), bytes.size());
        return true;
    }();
    (void)ready;
    FuzzWrite(FuzzFolder() + "/f.frames", data, size);
    // The constructor reads the files at once, so f.frames must be written before it.
    CModel model(FuzzFolder().c_str(), "f.QMX");
    int n = 0;
    for (const CModelAnimation* a = model.GetAnimations(); a; a = a->GetNext()) ++n;
    (void)n;
    return 0;
}
