// Path names as the tools see them: both '\' and '/' separate folders.
#pragma once

#include <string>
#include <string_view>

namespace base {

// Position just after the last '\' or '/' (0 when there is none).
size_t FileNameStart(std::string_view path);
// "dir\name.ext" -> "name.ext".
std::string FilePart(std::string_view path);
// "dir\name.ext" -> "dir\" (with its separator; "" when there is none).
std::string FolderPart(std::string_view path);
// "dir\name.ext" -> "name": the file part without its last extension.
std::string BaseName(std::string_view path);
// "dir\name.ext" -> ".ext"; "" when the file part has no '.'.
std::string Extension(std::string_view path);
// Replaces the file part's own extension (a '.' in a folder name is not one);
// adds ext when there is none. ext holds its '.'.
std::string ReplaceExtension(std::string_view path, std::string_view ext);

// The path as the running system opens it: where the separator is '/', '\'
// becomes '/' and components that do not exist as written are looked up
// ignoring case (the studio's paths are stored lower-cased).
std::string NativePath(const std::string& path);

}  // namespace base
