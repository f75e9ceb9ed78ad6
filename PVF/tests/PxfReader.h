// Reads a PXF file field by field, for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Read as one block: six 4-byte floats and two 4-byte integers make up the 32 bytes that ReadPxf
// takes, so the member order is the file's field order.
struct PxfRecord {
    float dx, dy, dz, da, db, dc;
    int32_t firstNote, noteCount;
};

struct PxfFile {
    bool ok = false;
    char magic[5] = {};
    int32_t version = 0, frameCount = 0, frameTime = 0, noteCount = 0;
    std::vector<PxfRecord> records;
    std::vector<std::string> notes;
};

inline PxfFile ReadPxf(const std::string& bytes) {
    PxfFile p;
    size_t pos = 0;
    // When fewer than n bytes remain, nothing is copied and pos stays where it is.
    auto take = [&](void* dst, size_t n) {
        if (pos + n > bytes.size()) return false;
        std::memcpy(dst, bytes.data() + pos, n);
        pos += n;
        return true;
    };
    if (!take(p.magic, 4) || !take(&p.version, 4) || !take(&p.frameCount, 4) || !take(&p.frameTime, 4) ||
        !take(&p.noteCount, 4))
        return p;
    for (int i = 0; i < p.frameCount; ++i) {
        PxfRecord r;
        if (!take(&r, 32)) return p;
        p.records.push_back(r);
    }
    for (int i = 0; i < p.noteCount; ++i) {
        size_t z = bytes.find('\0', pos);
        if (z == std::string::npos) return p;
        p.notes.push_back(bytes.substr(pos, z - pos));
        pos = z + 1;
    }
    // Bytes left over after the last note also make the read fail. The early returns above leave
    // ok false but keep what was read so far.
    p.ok = pos == bytes.size();
    return p;
}
