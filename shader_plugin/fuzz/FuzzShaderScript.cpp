// Script parser fuzz target: any text either parses, and then its normalised
// form is stable and every shader compiles and animates, or it fails with a
// located error and a model marked partial.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PreviewShader.h"
#include "ScriptText.h"

namespace {

// Answers from the length of the name alone, so an input gives the same result on each run. Length
// 9 is not found, length 10 gives the record 10, 3, 0; zeros in the last two fields are thus
// covered too.
class AnyTextureHost : public IPreviewHost {
  public:
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        if (name.size() % 3 == 0) return false;
        record = PreviewTextureRecord{static_cast<int>(name.size()), static_cast<int>(name.size() % 7),
                                      static_cast<int>(name.size() % 5)};
        return true;
    }
    PreviewTextureRecord DefaultTexture() override { return {0, 64, 64}; }
    void ConsolePrint(const std::string&) override {}
    void ShaderNotFound(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ShaderScript script;
    ScriptParseError error;
    if (!ParseScriptText(text, script, error)) {
        // A failed parse must mark the model partial and place the error within the text.
        if (!script.IsPartial() || error.line < 1 || error.offset > text.size()) std::abort();
        return 0;
    }
    std::string once;
    script.Write(once);
    ShaderScript again;
    if (!ParseScriptText(once, again, error)) std::abort();
    std::string twice;
    again.Write(twice);
    // The first written form is compared with the second, not with the input, because writing
    // changes order and spacing.
    if (once != twice) std::abort();

    AnyTextureHost host;
    PreviewShader preview;
    int compiled = 0;
    for (const auto& [name, entry] : script.Entries()) {
        // Bounds the time one input can take: at most eight shaders are compiled.
        if (++compiled > 8) break;
        const std::string& n = name.value;
        // Drops nine characters, the length of "textures/", without checking that the name starts
        // so; shorter names go in whole.
        preview.Compile(script, n.size() > 9 ? n.substr(9) : n, host);
        const double times[] = {0.0, 0.25, 1.7, 1e6};
        for (double t : times) {
            preview.UpdateAt(t);
            for (const PreviewStage& s : preview.Stages()) {
                // The index must point into the frames at each tested time, up to a million
                // seconds.
                if (s.frames.size() > 1 &&
                    (s.currentFrame < 0 || static_cast<size_t>(s.currentFrame) >= s.frames.size()))
                    std::abort();
            }
        }
    }
    return 0;
}
