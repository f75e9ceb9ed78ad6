// Small text and file helpers shared by the package code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

char ToLowerAscii(char c);
std::string ToLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);
std::string Trim(std::string_view s);  // blanks, tabs, CR and LF
// Parses an optionally signed decimal integer filling the whole text.
bool ParseDecimal(std::string_view s, long long& value);

// Position just after the last '\' or '/' (0 when there is none).
size_t FileNameStart(std::string_view path);
// A name that starts with a drive letter, '\' or '/' is taken as absolute;
// any other is put after the current folder.
std::string FullPath(const std::string& name);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes through a temporary file beside the target, renamed over it;
// false when any step fails or the target is write-protected (the target is
// then left as it was).
bool WriteFileReplacing(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
bool IsReadOnlyFile(const std::string& path);
bool MakeWritable(const std::string& path);
bool RemoveFile(const std::string& path);

struct ListedFile {
    std::string name;  // lower-cased file name
    std::string path;  // path to open
};
// Files matching "folder\mask" (mask with * and ?, ignoring case), sorted by
// lower-cased name.
std::vector<ListedFile> ListMatchingFiles(const std::string& pattern);
