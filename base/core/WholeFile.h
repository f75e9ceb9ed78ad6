// Reading a whole file into memory: regular files only, never more than a
// limit, so a folder, a pipe or a device is refused instead of read forever.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace base {

enum class ReadStatus {
    Ok,
    CannotOpen,  // missing, no access, or the open failed
    NotAFile,    // a folder, pipe, device or other special file
    TooLarge,    // larger than the limit
    ReadError,   // the read itself failed
};

// Larger files are refused unless a caller gives its own limit.
constexpr size_t kDefaultReadLimit = size_t(1) << 30;

struct ReadResult {
    ReadStatus status = ReadStatus::CannotOpen;
    std::string error;  // why, for a message: "s:\x.skl is a folder"
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

ReadResult ReadWholeFile(const std::string& path, std::string& out, size_t limit = kDefaultReadLimit);
ReadResult ReadWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t limit = kDefaultReadLimit);

// Whether path names a regular file (links followed).
bool IsRegularFile(const std::string& path);

}  // namespace base
