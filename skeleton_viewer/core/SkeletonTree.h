// What the main dialog shows of a skeleton: the tree of elements, action
// sets, pose texts and actions, the key text of an action, and list items.
#pragma once

#include <string>
#include <vector>

class Action;
class PoseEnum;
class Skeleton;
struct PoseTables;

struct SkeletonTreeItem {
    std::string text;
    const Action* action = nullptr;  // set on action items only
    std::vector<SkeletonTreeItem> children;
};

// Elements by name; under each its sets by name; under each set one item
// per distinct pose text (in pose-key order) holding the actions by name.
std::vector<SkeletonTreeItem> BuildSkeletonTree(const Skeleton& skeleton, const PoseTables& poses);

// element|primitive kind name|pose text|action name
std::string ActionDisplayKey(const Action& action, const PoseTables& poses);

// The caption, then the names of value 0, 1, ... of the enumeration.
std::vector<std::string> PoseListItems(const std::string& caption, const PoseEnum& poseEnum);

// The eleven primitive names, kind 0 first.
std::vector<std::string> PrimitiveNames();
