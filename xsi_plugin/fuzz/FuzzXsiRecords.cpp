// Reads arbitrary bytes as parameter-set and null records, copied into a
// block of exactly their size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "XsiRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> block(data, data + size);
    XsiPSetRecord record;
    // Never more parameters than the count declares (none for a negative one).
    if (ReadPSetRecord(block.data(), block.size(), record) &&
        (long long)record.m_parameters.size() > (record.m_declaredCount > 0 ? record.m_declaredCount : 0))
        std::abort();
    std::string name;
    ReadNullRecord(block.data(), block.size(), name);
    return 0;
}
