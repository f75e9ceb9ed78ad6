// Group/pair parser on any bytes, with and without keep-order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GroupParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    GroupParser parser;
    // The lowest bit of the length sets the last flag, so odd and even inputs parse differently.
    parser.Parse(text, true, (size & 1) != 0);
    parser.Root().FindGroup("Action", true);
    for (const auto& entry : parser.Root().groups) entry.second->GetValue("Name", "");
    // Reusing the parser makes the second parse start from the first one's leftovers.
    parser.Parse(text.substr(0, size / 2), false, false);
    return 0;
}
