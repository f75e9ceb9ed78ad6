// TGA reader fuzz target: any bytes decode to an image of the size the header
// gives or are refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GameFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    HostTexture texture;
    std::string error;
    if (DecodeTga(bytes, texture, error)) {
        if (texture.rgba.size() != static_cast<size_t>(texture.width) * texture.height * 4) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
