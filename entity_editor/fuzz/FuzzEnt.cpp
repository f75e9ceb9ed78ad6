// Feeds arbitrary bytes to the entity file reader, then saves what was read
// and reads that back.
#include "EntityFile.h"
#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = FuzzFolder() + "/in.ent";
    FuzzWrite(path, data, size);
    CEntityFile file(nullptr, path.c_str());
    std::string out = FuzzFolder() + "/out.ent";
    if (file.SaveAs(nullptr, out.c_str())) {
        CEntityFile again(nullptr, out.c_str());
        (void)again.GetFirstEntity();
    }
    return 0;
}
