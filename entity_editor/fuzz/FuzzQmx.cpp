// Feeds arbitrary bytes to the model file reader.
#include "FuzzSupport.h"
#include "Model.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWrite(FuzzFolder() + "/m.QMX", data, size);
    CModel model(FuzzFolder().c_str(), "m.QMX");
    CVector3 mins, maxs;
    for (int lod = 0; lod < 2; ++lod) model.GetBounds(lod, 0, mins, maxs);
    return 0;
}
