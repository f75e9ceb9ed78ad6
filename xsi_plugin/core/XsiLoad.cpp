/*
 * Runs one read of a scene, from a file or from memory, and turns its failures into a result
 * value. Both entry points pass their read to Run, which catches thrown texts and tokenizer errors
 * and notes the line. XsiDescribe then makes one line of text from the result.
 */
#include "XsiLoad.h"

#include <limits>
#include <optional>

#include "TokenizerOwnership.h"
#include "XsiErrors.h"
#include "XsiRead.h"
#include "XsiScene.h"

namespace {

template <class Read>
CXsiLoadResult Run(CXsiScene& scene, CTokenizer* tokenizer, Read read) {
    CXsiLoadResult r;
    std::optional<TokenizerError> error;
    try {
        error = CatchTokenizerError([&] { r.ok = read(); });
        // The read returned false without throwing; only the file path can do this, as the memory
        // read returns true.
        if (!error && !r.ok) r.text = "No file name";
    } catch (const char* text) {
        r.text = text ? text : "";
        r.line = tokenizer->GetLine();
    }
    if (error) {
        r.ok = false;
        // A typed read that failed because the tokenizer dropped an
        // over-long text is told as such.
        if (xsiread::TextDropped(tokenizer, &scene)) {
            r.text = xsierr::kTextTooLong;
        } else {
            r.tokenizerError = true;
            r.text = error->text;
        }
        r.line = tokenizer->GetLine();
    }
    // Reached after success and after both kinds of caught error.
    scene.m_readState.End();
    return r;
}

}  // namespace

CXsiLoadResult XsiLoadFile(CXsiScene& scene, const char* fileName, CTokenizer* tokenizer) {
    scene.SetFileName(fileName);
    return Run(scene, tokenizer, [&] { return scene.Load(tokenizer); });
}

CXsiLoadResult XsiLoadText(CXsiScene& scene, const char* data, size_t size, CTokenizer* tokenizer) {
    // LoadMemory takes a 32-bit size; a larger one would be cut by the cast.
    if (size > std::numeric_limits<uint32_t>::max()) {
        CXsiLoadResult r;
        r.text = "Input too large";
        return r;
    }
    return Run(scene, tokenizer, [&] {
        scene.LoadMemory(tokenizer, data, static_cast<uint32_t>(size));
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
