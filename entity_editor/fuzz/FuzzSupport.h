// A private scratch folder for the fuzz targets, which feed files to the
// readers.
#pragma once

#include "TestFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

inline const std::string& FuzzFolder() {
    static const testsupport::TempFolder folder("entity-fuzz");
    return folder.Path();
}

inline void FuzzWrite(const std::string& path, const unsigned char* data, std::size_t size) {
    testsupport::WriteFileText(path, std::string_view(reinterpret_cast<const char*>(data), size));
}
