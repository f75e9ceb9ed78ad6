// Package reader: any input parses without fault, and what it writes reads
// back to the same text.
#include "ConfigTables.h"
#include "Messages.h"
#include "PackageFile.h"
#include "SourceSafe.h"
#include "StringPackage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Messages messages;
    SourceSafe sourceSafe(messages);
    ConfigTables config(messages, sourceSafe);
    PackageContext context{messages, config, sourceSafe};
    context.followConfigLines = false;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto round = [&context](const std::string& in, int filter) {
        // The 256 entries lie inside the package object itself, so the heap keeps them off the
        // stack.
        auto p = std::make_unique<StringPackage>(context);
        p->ParseText(in, ALL_LANGUAGES);
        return p->FileText(filter);
    };
    std::string once = round(text, ALL_LANGUAGES);
    std::string twice = round(once, ALL_LANGUAGES);
    std::string thrice = round(twice, ALL_LANGUAGES);
    // The first written text may still differ from the second; from the second on, reading and
    // writing must change nothing.
    if (twice != thrice) std::abort();
    // The first byte picks a filter from 0 to 9, so 86 gives 6, and empty input takes 3. This run
    // is not compared; it just exercises filtered writing.
    int filter = size ? data[0] % 10 : 3;
    round(text, filter);
    return 0;
}
