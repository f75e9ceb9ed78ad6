// Small file helpers shared by the entity editor's readers and writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The path as the running system opens it: on systems whose separator is
// '/', '\' becomes '/' and components that do not exist as written are
// looked up ignoring case (stored paths are lower-cased).
std::string NativePath(const std::string& path);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);
