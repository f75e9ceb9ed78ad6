// Reads a PXF rotating-object animation file and prints it as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PxfFrame {
    float dx, dy, dz, dAngle2, dAngle3, dAngle1;
    int32_t firstNote, noteCount;
};

struct PxfData {
    int32_t version = 0, frameCount = 0, frameTime = 0, noteCount = 0;
    std::vector<PxfFrame> frames;
    std::vector<std::string> notes;
};

// False with a message when the bytes are not a whole PXF file.
bool ParsePxf(const std::string& bytes, PxfData& out, std::string& error);
// Header, one line per frame with the absolute position and angles summed
// from the changes, and the notes.
std::string PxfText(const PxfData& data);
