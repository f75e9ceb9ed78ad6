// Command texts from the channel, against a loaded model.
#include <cstddef>
#include <cstdint>
#include <string>

#include "OrbiterCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrbiterCommands commands([](const std::string&, OrbiterModel& model, std::string&) {
        // The links are broken on purpose: children 5 and -3 do not exist, "b" lists its own
        // parent as a child, the parent of "c" is out of range and "d" is absent from its parent's
        // list.
        model.bones = {{"a", -1, {1, 5, -3}}, {"b", 0, {0, 2}}, {"c", 7, {}}, {"d", 1, {2}}};
        model.sequences = {"idle", "walk"};
        return true;
    });
    std::string reply;
    commands.Execute("model_loadprimary m.qmx", reply);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    // With <= an empty input still runs one empty command.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        commands.Execute(text.substr(pos, end - pos), reply);
        pos = end + 1;
    }
    return 0;
}
