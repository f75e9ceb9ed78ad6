// File-system helpers of the package tools: folder listings, full paths,
// write protection.
#pragma once

#include <string>
#include <vector>

// A name that starts with a drive letter, '\' or '/' is taken as absolute;
// any other is put after the current folder.
std::string FullPath(const std::string& name);

bool FileExists(const std::string& path);
bool MakeWritable(const std::string& path);
bool RemoveFile(const std::string& path);

struct ListedFile {
    std::string name;  // lower-cased file name
    std::string path;  // path to open
    // Why the entry is no file to read ("a folder", "not a regular file"),
    // or "" for a regular file.
    std::string notAFile;
};
// Entries matching "folder\mask" (mask with * and ?, ignoring case), sorted
// by lower-cased name; entries that are no regular files say so.
std::vector<ListedFile> ListMatchingFiles(const std::string& pattern);
