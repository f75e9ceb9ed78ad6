/*
 * Feeds arbitrary bytes to the parser and formats whatever it accepts, so libFuzzer exercises
 * both.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "PxfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PxfData d;
    std::string err;
    if (ParsePxf(std::string(reinterpret_cast<const char*>(data), size), d, err)) PxfText(d);
    return 0;
}
