// Readers driven by the tokenizer benchmark, one per variant (each compiled
// against its own library).
#pragma once
#include <cstdint>

struct ReadStats {
    uint64_t tokens = 0;
    double checksum = 0;
    bool ok = true;
};

// dotXSI-like file through the reduced variant, as the dotXSI reader reads it.
ReadStats ReadXsiMix(const char* path);
// Entity-like file through the full variant, as the entity reader reads it.
ReadStats ReadEntityMix(const char* path);
