/*
 * Turns the bytes of a PXF file into a PxfData, and a PxfData into a text report. ParsePxf reads a
 * 20-byte header, then frame records of 32 bytes, then notes that each end in a zero byte, and
 * accepts the data only if the last note ends exactly where the bytes do. PxfText needs nothing
 * but the parsed structure and adds up the frames' steps as it prints them.
 */
#include "PxfFile.h"

#include <cstdio>
#include <cstring>

namespace {
// Lowest byte first: 10 27 00 00 in hex gives 10000. The caller must have made sure that four
// bytes are there.
int32_t Int(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | (unsigned char)b[at + (size_t)i];
    return (int32_t)v;
}
float Float(const std::string& b, size_t at) {
    uint32_t v = (uint32_t)Int(b, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
}  // namespace

// The result is cleared first and filled along the way, so after a false return it may hold part
// of the data.
bool ParsePxf(const std::string& b, PxfData& out, std::string& error) {
    out = PxfData();
    if (b.size() < 20 || b.compare(0, 4, "PXFF") != 0) {
        error = "not a PXF file (no PXFF header)";
        return false;
    }
    out.version = Int(b, 4);
    out.frameCount = Int(b, 8);
    out.frameTime = Int(b, 12);
    out.noteCount = Int(b, 16);
    if (out.frameCount < 0 || out.noteCount < 0) {
        error = "negative frame or note count";
        return false;
    }
    size_t pos = 20;
    // Dividing avoids an overflow in count * 32, and a huge count fails here before memory is
    // reserved for it. 100 bytes after the header have room for 3 records.
    if ((b.size() - pos) / 32 < (size_t)out.frameCount) {
        error = "file ends inside the frame records";
        return false;
    }
    out.frames.reserve((size_t)out.frameCount);
    for (int32_t i = 0; i < out.frameCount; ++i, pos += 32)
        out.frames.push_back({Float(b, pos), Float(b, pos + 4), Float(b, pos + 8), Float(b, pos + 12),
                              Float(b, pos + 16), Float(b, pos + 20), Int(b, pos + 24), Int(b, pos + 28)});
    // The note count needs no check beforehand: each note uses at least its zero byte, so too
    // large a count runs out of bytes and fails.
    for (int32_t i = 0; i < out.noteCount; ++i) {
        size_t z = b.find('\0', pos);
        if (z == std::string::npos) {
            error = "file ends inside note " + std::to_string(i);
            return false;
        }
        out.notes.push_back(b.substr(pos, z - pos));
        pos = z + 1;
    }
    if (pos != b.size()) {
        error = std::to_string(b.size() - pos) + " bytes after the last note";
        return false;
    }
    return true;
}

std::string PxfText(const PxfData& d) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "version %d frames %d frametime %d notes %d\n", (int)d.version, (int)d.frameCount,
                  (int)d.frameTime, (int)d.noteCount);
    out += line;
    double x = 0, y = 0, z = 0, a2 = 0, a3 = 0, a1 = 0;
    for (size_t k = 0; k < d.frames.size(); ++k) {
        const PxfFrame& f = d.frames[k];
        x += f.dx;
        y += f.dy;
        z += f.dz;
        a2 += f.dAngle2;
        a3 += f.dAngle3;
        a1 += f.dAngle1;
        // Record k is printed as k + 1, as the totals count from frame 0.
        std::snprintf(line, sizeof line,
                      "%3d: move %g %g %g turn %g %g %g | since frame 0 %g %g %g turn %g %g %g (%d %d)\n", (int)k + 1,
                      f.dx, f.dy, f.dz, f.dAngle2, f.dAngle3, f.dAngle1, x, y, z, a2, a3, a1, (int)f.firstNote,
                      (int)f.noteCount);
        out += line;
    }
    // Notes can have any length, so they bypass the fixed line buffer.
    for (size_t n = 0; n < d.notes.size(); ++n) out += "note " + std::to_string(n) + ": " + d.notes[n] + "\n";
    return out;
}
