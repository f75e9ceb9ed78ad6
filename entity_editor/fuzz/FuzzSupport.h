// A private scratch folder for the fuzz targets, which feed files to the
// readers.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& FuzzFolder() {
    static const std::string folder = [] {
        std::string f = "/tmp/entity_fuzz_" + std::to_string(static_cast<long>(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

inline void FuzzWrite(const std::string& path, const unsigned char* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
