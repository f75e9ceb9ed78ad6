// One read of a dotXSI file or text as an import does it: the scene is
// loaded, both error kinds are caught, and the process-wide tokenizer is
// deleted afterwards so the next read starts with a fresh one.
#pragma once

#include <cstddef>
#include <string>

class CXsiScene;

struct CXsiLoadResult {
    bool ok = false;
    bool tokenizerError = false;  // a typed read failed (no text of its own)
    int line = 0;                 // line of the tokenizer when it failed
    std::string text;             // the reader's error text
};

CXsiLoadResult XsiLoadFile(CXsiScene& scene, const char* fileName);
CXsiLoadResult XsiLoadText(CXsiScene& scene, const char* data, size_t size);
// The error as one line of text ("" after success).
std::string XsiDescribe(const CXsiLoadResult& result);
