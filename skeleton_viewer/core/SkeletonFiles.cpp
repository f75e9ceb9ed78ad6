/*
 * Loads the two kinds of data file in the same steps: read the whole file into memory, parse it
 * with a parser made for that call, warn about refused values, then hand the root group to the
 * builder. A failed read gives one warning and ends the call before anything is parsed or built.
 * Building a skeleton takes pose names from the tables passed in, so the poses are to be loaded
 * first.
 */
#include "SkeletonFiles.h"

#include "GroupParser.h"
#include "PoseEnum.h"
#include "Skeleton.h"
#include "SkeletonReporter.h"

const char* const kNoPosesFileWarning = "Warning: Could Not Find Poses Data File";

namespace {

// Many refused values give a single warning, with their number and the first line; front() relies
// on the empty check.
void ReportRefusedValues(const GroupParser& parser, const std::string& path, SkeletonReporter& reporter) {
    const auto& lines = parser.RefusedValueLines();
    if (lines.empty()) return;
    reporter.Warning("Warning: Ignored " + std::to_string(lines.size()) + " Value(s) Holding Control Characters In " +
                     path + " (first on line " + std::to_string(lines.front()) + ")");
}

}  // namespace

base::ReadResult LoadPosesFile(const std::string& path, PoseTables& poses, SkeletonReporter& reporter) {
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    if (!read) {
        reporter.Warning(kNoPosesFileWarning);
        return read;
    }
    GroupParser parser;
    parser.Parse(text, true, false);
    ReportRefusedValues(parser, path, reporter);
    LoadPoses(parser.Root(), poses);
    return read;
}

std::unique_ptr<Skeleton> LoadSkeletonFile(const std::string& path, const std::string& modelsFolder,
                                           const PoseTables& poses, SkeletonReporter& reporter,
                                           base::ReadResult* readResult) {
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    // Stored before the failure check, so the caller gets the reason along with the null result.
    if (readResult) *readResult = read;
    if (!read) {
        reporter.Warning("Error: Could Not Read Skeleton File " + path);
        return nullptr;
    }
    GroupParser parser;
    parser.Parse(text, true, false);
    ReportRefusedValues(parser, path, reporter);
    return ReadSkeleton(parser.Root(), path, modelsFolder, poses, reporter);
}
