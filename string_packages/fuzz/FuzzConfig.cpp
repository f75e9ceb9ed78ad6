// Configuration reader: any input parses without fault and stays in its tables.
#include "ConfigTables.h"
#include "Messages.h"
#include "SourceSafe.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Messages messages;
    SourceSafe sourceSafe(messages);
    ConfigTables tables(messages, sourceSafe);
    tables.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < kLanguageTableSize; ++i) (void)tables.LanguageName(i).size();
    (void)tables.PackageFolder();
    return 0;
}
