// Minimal baseline scanner for tokenizer benchmarks: the least a lexer has to
// do over dotXSI- or entity-like text. It finds the same token boundaries as
// the tokenizer under the dotXSI and entity flags (white space and control
// bytes skipped; quoted strings; numbers [-]digits[.digits] converted to
// double; words of letters, digits, '_', '-', '.', '/', '\'; any other byte a
// one-character symbol) and makes no token objects.
//
//   #include "BaselineScanner.h"            // link tokenizer_baseline
//   BaselineStats s = ScanBaseline(data, size);   // bytes in memory
//   BaselineStats f = ScanBaselineFile(path);     // reads the file in blocks
//   // s.tokens: tokens seen; s.checksum: sum of the numbers (keeps the work)
#ifndef TOKENIZER_BASELINESCANNER_H
#define TOKENIZER_BASELINESCANNER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

struct BaselineStats {
    uint64_t tokens = 0;
    uint64_t numbers = 0;
    double checksum = 0;
};

inline BaselineStats ScanBaseline(const char* data, size_t size) {
    static const double kNegPow10[19] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8, 1e-9,
                                         1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18};
    struct WordTable {
        bool word[256];
        WordTable() {
            for (int c = 0; c < 256; ++c)
                word[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.' || c == '/' || c == '\\';
        }
    };
    static const WordTable table;
    auto digit = [](unsigned c) { return c - '0' < 10u; };
    BaselineStats s;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* e = p + size;
    while (p < e) {
        unsigned c = *p;
        if (c <= ' ') {
            ++p;
            continue;
        }
        ++s.tokens;
        if (c == '"') {
            const void* q = std::memchr(p + 1, '"', size_t(e - p - 1));
            p = q ? static_cast<const unsigned char*>(q) + 1 : e;
            continue;
        }
        if (digit(c) || (c == '-' && p + 1 < e && digit(p[1]))) {
            bool negative = c == '-';
            p += negative;
            uint64_t whole = 0;
            while (p < e && digit(*p)) whole = whole * 10 + (*p++ - '0');
            double v = double(whole);
            if (p < e && *p == '.') {
                ++p;
                uint64_t frac = 0;
                int k = 0;
                while (p < e && digit(*p)) {
                    if (k < 18) {
                        frac = frac * 10 + (*p - '0');
                        ++k;
                    }
                    ++p;
                }
                v += double(frac) * kNegPow10[k];
            }
            s.checksum += negative ? -v : v;
            ++s.numbers;
            continue;
        }
        if ((c | 0x20) - 'a' < 26u || c == '_') {
            ++p;
            while (p < e && table.word[*p]) ++p;
            continue;
        }
        ++p;
    }
    return s;
}

// Blocks a file is read in, as the tokenizer reads a file pushed with buffer
// size 0.
constexpr size_t kBaselineBlock = size_t(1) << 20;

// The same over a file, read as the tokenizer reads it: in blocks of
// kBaselineBlock bytes through one buffer, each scanned up to its last line
// end (the unfinished line goes on in the next block).
inline BaselineStats ScanBaselineFile(const char* path) {
    BaselineStats s;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return s;
    char* block = new char[kBaselineBlock];
    size_t kept = 0;
    for (;;) {
        size_t got = std::fread(block + kept, 1, kBaselineBlock - kept, f);
        size_t filled = kept + got;
        if (filled == 0) break;
        size_t scan = filled;
        if (got > 0) {
            size_t end = filled;
            while (end > 0 && block[end - 1] != '\n') --end;
            if (end > 0) scan = end;
        }
        BaselineStats part = ScanBaseline(block, scan);
        s.tokens += part.tokens;
        s.numbers += part.numbers;
        s.checksum += part.checksum;
        kept = filled - scan;
        std::memmove(block, block + scan, kept);
        if (got == 0) break;
    }
    delete[] block;
    std::fclose(f);
    return s;
}

#endif
