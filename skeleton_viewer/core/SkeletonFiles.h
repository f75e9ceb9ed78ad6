// Reading the poses file and a skeleton file from disk.
#pragma once

#include <memory>
#include <string>

#include "WholeFile.h"

class Skeleton;
class SkeletonReporter;
struct PoseTables;

// Where the studio keeps its data.
inline constexpr const char* kModelsFolder = "S:\\base\\";
inline constexpr const char* kSkeletonsFolder = "S:\\base\\skeletons\\";
inline constexpr const char* kPosesFile = "s:\\base\\ext_data\\KVT3.poses";

extern const char* const kNoPosesFileWarning;

// Reads and parses the poses file and fills the pose enumerations; when the
// file cannot be read (missing, a folder, a pipe, ...), warns and keeps the
// enumerations as they are. The result says whether it was read, or why not.
base::ReadResult LoadPosesFile(const std::string& path, PoseTables& poses, SkeletonReporter& reporter);

// Reads, parses and builds the skeleton of a .skl file. Nothing (after a
// warning) when the file cannot be read, so the caller keeps what it has;
// `readResult`, when given, then says why.
std::unique_ptr<Skeleton> LoadSkeletonFile(const std::string& path, const std::string& modelsFolder,
                                           const PoseTables& poses, SkeletonReporter& reporter,
                                           base::ReadResult* readResult = nullptr);
