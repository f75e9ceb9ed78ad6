// Configuration reader: any input parses without fault and stays in its tables.
#include "ConfigTables.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigTables tables;
    tables.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < kLanguageTableSize; ++i) (void)tables.LanguageName(i).size();
    (void)tables.PackageFolder();
    return 0;
}
