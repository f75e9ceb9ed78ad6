#include "XsiLoad.h"

#include <limits>

#include "XsiScene.h"

namespace {

template <class Read>
CXsiLoadResult Run(Read read) {
    CXsiLoadResult r;
    try {
        r.ok = read();
        if (!r.ok) r.text = "No file name";
    } catch (CTokenizerExceptionError* e) {
        r.tokenizerError = true;
        r.text = e->GetErrorText();
        delete e;
        if (g_pTokenizer) r.line = g_pTokenizer->GetLine();
    } catch (const char* text) {
        r.text = text ? text : "";
        if (g_pTokenizer) r.line = g_pTokenizer->GetLine();
    }
    if (g_pTokenizer) {
        g_pTokenizer->Delete();
        g_pTokenizer = nullptr;
    }
    return r;
}

}  // namespace

CXsiLoadResult XsiLoadFile(CXsiScene& scene, const char* fileName) {
    scene.SetFileName(fileName);
    return Run([&] { return scene.Load(); });
}

CXsiLoadResult XsiLoadText(CXsiScene& scene, const char* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        CXsiLoadResult r;
        r.text = "Input too large";
        return r;
    }
    return Run([&] {
        scene.LoadMemory(data, static_cast<uint32_t>(size));
        return true;
    });
}

std::string XsiDescribe(const CXsiLoadResult& r) {
    if (r.ok) return "";
    std::string s = r.tokenizerError ? "tokenizer error" : r.text;
    if (r.tokenizerError && !r.text.empty()) s += ": " + r.text;
    if (r.line > 0) s += " (line " + std::to_string(r.line) + ")";
    return s;
}
