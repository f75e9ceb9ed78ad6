// Reading the poses file and a skeleton file from disk.
#pragma once

#include <memory>
#include <string>

class Skeleton;
class SkeletonReporter;

// Where the studio keeps its data.
inline constexpr const char* kModelsFolder = "S:\\base\\";
inline constexpr const char* kSkeletonsFolder = "S:\\base\\skeletons\\";
inline constexpr const char* kPosesFile = "s:\\base\\ext_data\\KVT3.poses";

extern const char* const kNoPosesFileWarning;

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Reads and parses the poses file and fills the pose enumerations; when the
// file cannot be read, warns and keeps the enumerations as they are.
bool LoadPosesFile(const std::string& path, SkeletonReporter& reporter);

// Reads, parses and builds the skeleton of a .skl file. Nothing (after a
// warning) when the file cannot be read, so the caller keeps what it has.
std::unique_ptr<Skeleton> LoadSkeletonFile(const std::string& path, const std::string& modelsFolder,
                                           SkeletonReporter& reporter);
