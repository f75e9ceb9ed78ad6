// Readers driven by the tokenizer benchmark, one pair per variant (each
// compiled against its own library): the typed reads the suite's readers use,
// and a plain GetToken loop over the same file.
#pragma once
#include <cstdint>

struct ReadStats {
    uint64_t tokens = 0;
    double checksum = 0;
    bool ok = true;
};

// dotXSI-like file through the reduced variant, as the dotXSI reader reads it.
ReadStats ReadXsiMix(const char* path);
// The same file, every token read with GetToken under the dotXSI flags.
ReadStats ReadXsiTokens(const char* path);
// Entity-like file through the full variant, as the entity reader reads it.
ReadStats ReadEntityMix(const char* path);
// The same file, every token read with GetToken under the entity file flags.
ReadStats ReadEntityTokens(const char* path);
