// The item record kept beside a file's versions: parsed records write back
// to text that parses to the same record.
#include "ItemRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<sourcesafe::ItemRecord> record = sourcesafe::ParseItemRecord(text);
    if (!record) return 0;
    std::optional<sourcesafe::ItemRecord> again = sourcesafe::ParseItemRecord(sourcesafe::WriteItemRecord(*record));
    if (!again || again->versions != record->versions || again->checkouts.size() != record->checkouts.size())
        std::abort();
    for (size_t i = 0; i < record->checkouts.size(); ++i)
        if (again->checkouts[i].user != record->checkouts[i].user ||
            again->checkouts[i].localPath != record->checkouts[i].localPath)
            std::abort();
    return 0;
}
