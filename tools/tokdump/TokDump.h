// tokdump: what the tokenizer makes of a file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct DumpOptions {
    std::string file;
    uint32_t flags = 0;
    std::vector<std::string> symbols;   // ids 9, 10, ... in order
    std::vector<std::string> keywords;  // ids after the symbols
    char commentChar = 0;               // full variant only
};

// Prints each token as "line type text" and each reported error as
// "error code message"; returns false when the file cannot be read.
bool DumpFull(const DumpOptions& options, std::FILE* out);
bool DumpReduced(const DumpOptions& options, std::FILE* out);
