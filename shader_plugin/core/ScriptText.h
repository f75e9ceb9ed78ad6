// Helpers around whole script texts: parsing with a located error, line
// numbers of a position, the CR LF form written to disk and the save.
#pragma once

#include <cstddef>
#include <string>

#include "ShaderScript.h"

// 1-based line of a position inside a zero-terminated text; a line ends with
// LF, CR LF or a lone CR.
int LineOfPosition(const char* text, const char* position);

struct ScriptParseError {
    std::string message;
    int line = 0;       // 1-based
    size_t offset = 0;  // bytes from the start of the text
};

// Parses the whole text into the script. Returns false with the error filled
// in when the text does not parse (the script then holds the shaders read
// before the error and is marked partial). A zero byte inside the text is
// such an error too.
bool ParseScriptText(const std::string& text, ShaderScript& script, ScriptParseError& error);
bool ParseEntryText(const std::string& text, ShaderEntry& entry, ScriptParseError& error);

// Every "\n" turned into "\r\n" (the stored form of a written script).
std::string ToCrLf(const std::string& text);

// Saves the whole script as the editor stores it (its written text with CR LF
// line ends) through a temporary file renamed over the target; a
// write-protected target is refused. False with the reason (such as "it is
// write-protected") when it fails; the target is then unchanged.
bool SaveScript(const std::string& path, const ShaderScript& script, std::string& reason);
