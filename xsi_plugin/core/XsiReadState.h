// What one read of a scene keeps while it runs: the input it reads (to tell
// a word the tokenizer dropped for its length from blanks), the nesting
// depth, the allowance for sparse indices, and the text value being read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "XsiLimits.h"

class XsiReadState {
  public:
    // Starts a read of text in memory (kept by the caller until the read and
    // its error report are done) or, with data null, of the named file.
    void Begin(const char* data, uint32_t size, const char* fileName);
    // Forgets the input once the read and its error report are done.
    void End();

    // The bytes a read consumed, between two counts of bytes left; false
    // when they are not known.
    bool Consumed(uint32_t before, uint32_t after, std::string& bytes);

    // Set while a text value is read: the bytes left when it began.
    std::optional<uint32_t> m_textStart;
    // Nesting depth of the template being read.
    int m_depth = 0;
    // Entries that sparse indices (INDEXED shape arrays, envelope vertices)
    // may still add beyond the counts written, over the whole file.
    int64_t m_sparseLeft = kXsiMaxSparseIndex;

  private:
    const char* m_data = nullptr;  // text in memory, or null
    std::string m_fileName;        // else the file read
    uint32_t m_size = 0;
    // The file's bytes, read when first needed.
    std::string m_fileBytes;
    bool m_fileRead = false;
};
