/*
 * Turns whole texts into script objects and scripts into files. Parser exceptions end here:
 * callers get false, with the message, line and offset filled in.
 */
#include "ScriptText.h"

#include "SaveFile.h"

int LineOfPosition(const char* text, const char* position) {
    int line = 1;
    for (const char* p = text; p < position && *p != '\0'; ++p) {
        if (*p == '\n')
            ++line;
        else if (*p == '\r' && p[1] != '\n')
            ++line;
    }
    return line;
}

namespace {

template <class Element>
bool ParseWhole(const std::string& text, Element& element, ScriptParseError& error) {
    const char* start = text.c_str();
    const char* cursor = start;
    try {
        element.Parse(&cursor);
    } catch (const SPSTParseException& e) {
        // An exception without a position falls back to the cursor, which stays where the parse
        // stopped.
        const char* where = e.position ? e.position : cursor;
        error.message = e.message;
        error.line = LineOfPosition(start, where);
        error.offset = static_cast<size_t>(where - start);
        return false;
    }
    return true;
}

}  // namespace

bool ParseScriptText(const std::string& text, ShaderScript& script, ScriptParseError& error) {
    if (!ParseWhole(text, script, error)) return false;
    // The parse stops at the first zero byte; one inside the text would
    // otherwise drop everything after it without a word.
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) return true;
    // The shaders before the zero byte stay in the script.
    script.MarkPartial();
    error.message = "Unexpected NUL character";
    error.offset = nul;
    error.line = LineOfPosition(text.c_str(), text.c_str() + nul);
    return false;
}

bool ParseEntryText(const std::string& text, ShaderEntry& entry, ScriptParseError& error) {
    return ParseWhole(text, entry, error);
}

std::string ToCrLf(const std::string& text) {
    std::string out;
    // Leaves room for one line end per 16 characters before the string must grow.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool SaveScript(const std::string& path, const ShaderScript& script, std::string& reason) {
    std::string text;
    script.Write(text);
    base::SaveFile file;
    // The first step that fails stops the chain, so Commit runs only after a complete write.
    if (file.Open(path) && file.WriteText(text) && file.Commit()) return true;
    reason = file.Error();
    return false;
}
