// Speed figures of the shader core: parse and write of generated scripts of
// 1 MB and 8 MB, compiling one shader of a large script, and Update.
#include <chrono>
#include <cstdio>
#include <string>

#include "PreviewShader.h"
#include "ScriptText.h"

namespace {

using Clock = std::chrono::steady_clock;

// One numbered shader with a lightmap stage and a blended, animated stage. The "//" comments after
// the name and after one map line make the parser skip comments as well.
std::string ShaderText(int i) {
    std::string n = std::to_string(i);
    return "textures/gen/shader_" + n + "  // generated\n{\n\tqer_editorimage textures/gen/shader_" + n +
           ".tga\n\tsurfaceparm nolightmap\n\t{\n\t\tmap $lightmap\n\t\trgbGen identity\n\t}\n"
           "\t{\n\t\tmap textures/gen/shader_" +
           n +
           ".tga // base\n\t\tblendFunc GL_DST_COLOR GL_ZERO\n\t\ttcMod scroll 0.5 -0.25\n"
           "\t\ttcMod stretch sin 1 0.2 0 0.5\n\t\trgbGen wave sin 0.5 0.5 0 1\n\t}\n}\n\n";
}

// Adds whole shaders until the text holds at least the wanted bytes, so it never ends inside a
// shader and overshoots by less than one. The number of shaders goes to count when it is given.
std::string Script(size_t bytes, int* count = nullptr) {
    std::string text;
    int i = 0;
    while (text.size() < bytes) text += ShaderText(i++);
    if (count) *count = i;
    return text;
}

// Shaders numbered 0 to shaders - 1, so a loop over the same range can look up each one by name.
std::string ScriptOfShaders(int shaders) {
    std::string text;
    for (int i = 0; i < shaders; ++i) text += ShaderText(i);
    return text;
}

// Runs f the given number of times and returns the shortest run in seconds, which leaves out
// rounds slowed by other load. Whatever f captures by reference keeps its state between rounds.
template <class F>
double BestSeconds(int rounds, F&& f) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        f();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// Collects results of the timed work and is printed at the end, so the compiler can't drop that
// work as unused.
size_t g_sink = 0;

// Each round starts with an empty script and output string, so the time covers building, writing
// and freeing them.
double ParseWrite(const std::string& text) {
    return BestSeconds(5, [&] {
        ShaderScript script;
        ScriptParseError error;
        if (!ParseScriptText(text, script, error)) std::printf("parse error: %s\n", error.message.c_str());
        std::string out;
        script.Write(out);
        g_sink += out.size();
    });
}

// Finds each texture it is asked for, so no compile takes the path for missing textures, and
// prints nothing that would disturb the timing.
class BenchHost : public IPreviewHost {
  public:
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        // The name's length serves as the number and costs no lookup. A size of 256 by 128 gives
        // the ratio pair (1, 2).
        record = PreviewTextureRecord{static_cast<int>(name.size()), 256, 128};
        return true;
    }
    PreviewTextureRecord DefaultTexture() override { return {0, 64, 64}; }
    void ConsolePrint(const std::string&) override {}
    void ShaderNotFound(const std::string&) override {}
};

}  // namespace

int main() {
    const std::string small = Script(1u << 20);
    const std::string large = Script(8u << 20);
    const double t1 = ParseWrite(small);
    const double t8 = ParseWrite(large);
    // Linear work gives a ratio of about 8 for eight times the text; the target of 9 leaves some
    // room for noise.
    std::printf("RESULT shader parse_write_1mb_ms=%.3f parse_write_8mb_ms=%.3f ratio=%.2f target<=9\n", t1 * 1e3,
                t8 * 1e3, t8 / t1);

    ShaderScript script;
    ScriptParseError error;
    ParseScriptText(ScriptOfShaders(2000), script, error);
    BenchHost host;
    PreviewShader preview;
    const int compiles = 2000;
    // One round compiles all 2000 shaders, so the division gives seconds per compile. The script
    // is parsed before the clock starts, and Compile puts "textures/" before the name itself.
    const double compile = BestSeconds(5,
                                       [&] {
                                           for (int i = 0; i < compiles; ++i)
                                               preview.Compile(script, "gen/shader_" + std::to_string(i), host);
                                       }) /
                           compiles;
    const double copy = BestSeconds(5, [&] {
        ShaderScript c = script;
        g_sink += c.Size();
    });
    std::printf("RESULT shader compile_one_of_2000_us=%.3f baseline_copy_script_us=%.3f ratio=%.4f\n", compile * 1e6,
                copy * 1e6, compile / copy);

    // Update of 8 animated stages, beside copying those 8 stage records (what
    // the pane does per paint).
    std::string eight = "textures/gen/eight\n{\n";
    for (int i = 0; i < 8; ++i)
        eight +=
            "\t{\n\t\tanimMap 4 a.tga b.tga c.tga\n\t\ttcMod rotate 30\n\t\ttcMod scroll 0.5 0.25\n"
            "\t\ttcMod stretch sin 1 0.2 0 0.5\n\t\ttcMod turb 0 0.1 0 1\n\t\trgbGen wave triangle 0.5 0.5 0 1\n\t}\n";
    eight += "}\n";
    ShaderScript eightScript;
    ParseScriptText(eight, eightScript, error);
    preview.Compile(eightScript, "gen/eight", host);
    const int updates = 100000;
    // Lives outside the timed function, so time runs on between rounds: 100000 steps of 0.005 are
    // 500 seconds of animation per round.
    double t = 0.0;
    const double update = BestSeconds(5,
                                      [&] {
                                          for (int i = 0; i < updates; ++i) {
                                              t += 0.005;
                                              preview.UpdateAt(t);
                                          }
                                      }) /
                          updates;
    // Stage returns its record by value, so each call copies the stage with its vectors.
    const double stageCopy = BestSeconds(5,
                                         [&] {
                                             for (int i = 0; i < updates; ++i)
                                                 for (size_t s = 0; s < preview.StageCount(); ++s)
                                                     g_sink += preview.Stage(s).frames.size();
                                         }) /
                             updates;
    std::printf("RESULT shader update_8_stages_ns=%.1f baseline_copy_8_stages_ns=%.1f ratio=%.2f\n", update * 1e9,
                stageCopy * 1e9, update / stageCopy);
    std::printf("(sink %zu)\n", g_sink % 10);
    return 0;
}
