// Reads arbitrary bytes as both config files; whatever is read writes back
// to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "XsiOptions.h"

template <class Options>
static void RoundTrip(const std::vector<unsigned char>& bytes) {
    Options o;
    if (!o.ReadConfig(bytes)) return;
    const std::vector<unsigned char> written = o.WriteConfig();
    Options again;
    if (!again.ReadConfig(written) || again.WriteConfig() != written) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    RoundTrip<CXsiImportOptions>(bytes);
    RoundTrip<CXsiExportOptions>(bytes);
    return 0;
}
