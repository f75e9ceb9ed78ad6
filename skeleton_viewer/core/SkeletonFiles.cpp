#include "SkeletonFiles.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "GroupParser.h"
#include "PoseEnum.h"
#include "Skeleton.h"
#include "SkeletonReporter.h"

const char* const kNoPosesFileWarning = "Warning: Could Not Find Poses Data File";

namespace {

void ReportRefusedValues(const GroupParser& parser, const std::string& path, SkeletonReporter& reporter) {
    const auto& lines = parser.RefusedValueLines();
    if (lines.empty()) return;
    reporter.Warning("Warning: Ignored " + std::to_string(lines.size()) + " Value(s) Holding Control Characters In " +
                     path + " (first on line " + std::to_string(lines.front()) + ")");
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out) {
    // A read error (a folder opened as a file, say) may throw from the
    // stream buffer; it counts as a file that cannot be read.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return false;
        out = std::move(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadPosesFile(const std::string& path, SkeletonReporter& reporter) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        reporter.Warning(kNoPosesFileWarning);
        return false;
    }
    GroupParser parser;
    parser.Parse(text, true, false);
    ReportRefusedValues(parser, path, reporter);
    LoadPoses(parser.Root());
    return true;
}

std::unique_ptr<Skeleton> LoadSkeletonFile(const std::string& path, const std::string& modelsFolder,
                                           SkeletonReporter& reporter) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        reporter.Warning("Error: Could Not Read Skeleton File " + path);
        return nullptr;
    }
    GroupParser parser;
    parser.Parse(text, true, false);
    ReportRefusedValues(parser, path, reporter);
    return ReadSkeleton(parser.Root(), path, modelsFolder, reporter);
}
