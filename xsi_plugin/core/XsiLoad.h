// One read of a dotXSI file or text as an import does it: the scene is
// loaded with the tokenizer given and both error kinds are caught.
#pragma once

#include <cstddef>
#include <string>

#include "Tokenizer.h"

class CXsiScene;

struct CXsiLoadResult {
    bool ok = false;
    bool tokenizerError = false;  // a typed read failed (no text of its own)
    int line = 0;                 // line of the tokenizer when it failed
    std::string text;             // the reader's error text
};

// The process-wide tokenizer for one import, taken from GetTokenizer() and
// deleted at the end, so that the next import starts with a fresh one.
class XsiImportTokenizer {
  public:
    XsiImportTokenizer() : m_tokenizer(GetTokenizer()) {}
    ~XsiImportTokenizer() { m_tokenizer->Delete(); }
    XsiImportTokenizer(const XsiImportTokenizer&) = delete;
    XsiImportTokenizer& operator=(const XsiImportTokenizer&) = delete;
    CTokenizer* Get() const { return m_tokenizer; }

  private:
    CTokenizer* m_tokenizer;
};

CXsiLoadResult XsiLoadFile(CXsiScene& scene, const char* fileName, CTokenizer* tokenizer);
CXsiLoadResult XsiLoadText(CXsiScene& scene, const char* data, size_t size, CTokenizer* tokenizer);
// The error as one line of text ("" after success).
std::string XsiDescribe(const CXsiLoadResult& result);
