// Poses file and .skl reader on any bytes: the part before the first NUL is
// read as a poses file (a fixed one when there is no NUL), the rest as .skl.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "GroupParser.h"
#include "PoseEnum.h"
#include "Skeleton.h"
#include "SkeletonReporter.h"
#include "SkeletonTree.h"

namespace {
const char* kPoses =
    "Stance { -1 x 0 Stand 1 Crouch } Mood { 0 Normal } Health { 0 Full 1 Hurt }\n"
    "ItemPose { a None b OneHand } DamageType { a none } DamageLevel { 0 none } HitRegions { 0 none }\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view posesText = kPoses, sklText = all;
    std::size_t nul = all.find('\0');
    if (nul != std::string_view::npos) {
        posesText = all.substr(0, nul);
        sklText = all.substr(nul + 1);
    }
    GroupParser parser;
    parser.Parse(posesText, true, false);
    PoseTables poses;
    LoadPoses(parser.Root(), poses);
    parser.Parse(sklText, true, false);
    SkeletonWarningList warnings;
    auto skeleton = ReadSkeleton(parser.Root(), "f.skl", "S:\\base\\", poses, warnings);
    for (const SkeletonTreeItem& element : BuildSkeletonTree(*skeleton, poses))
        for (const SkeletonTreeItem& set : element.children)
            for (const SkeletonTreeItem& pose : set.children)
                for (const SkeletonTreeItem& action : pose.children)
                    for (const Transition& t : action.action->transitions) ActionDisplayKey(*t.target, poses);
    return 0;
}
