/*
 * Turns a skeleton and the pose tables into plain texts and nested items for display. The items
 * copy their texts but only point to the actions, which the skeleton's registry owns, so a tree
 * must not be used after its skeleton is gone or emptied.
 */
#include "SkeletonTree.h"

#include "PoseEnum.h"
#include "Skeleton.h"

std::vector<SkeletonTreeItem> BuildSkeletonTree(const Skeleton& skeleton, const PoseTables& poses) {
    std::vector<SkeletonTreeItem> tree;
    for (const auto& [elementName, element] : skeleton.elements) {
        SkeletonTreeItem elementItem{elementName, nullptr, {}};
        for (const auto& [setName, set] : element->sets) {
            SkeletonTreeItem setItem{setName, nullptr, {}};
            for (const auto& [poseKey, byName] : set->actions) {
                for (const auto& [actionName, action] : byName) {
                    // Each action filed in a set must have its primitive by now, as it is used
                    // without a check.
                    std::string poseText = action->primitive->PoseText(poses);
                    SkeletonTreeItem* poseItem = nullptr;
                    // Different pose keys can give the same text, so the items made so far are
                    // searched; the later key's actions then join the item of the first.
                    for (auto& child : setItem.children)
                        if (child.text == poseText) {
                            poseItem = &child;
                            break;
                        }
                    if (!poseItem) {
                        setItem.children.push_back({poseText, nullptr, {}});
                        // This pointer holds only until the next push_back on the same vector, so
                        // it is looked up anew for each action.
                        poseItem = &setItem.children.back();
                    }
                    poseItem->children.push_back({actionName, action, {}});
                }
            }
            elementItem.children.push_back(std::move(setItem));
        }
        tree.push_back(std::move(elementItem));
    }
    return tree;
}

std::string ActionDisplayKey(const Action& action, const PoseTables& poses) {
    // A missing part stays empty but keeps its bar: an action with only the name run gives |||run.
    std::string key = action.element ? action.element->name : std::string();
    key += "|";
    key += action.set ? PrimitiveName(action.set->kind) : std::string();
    key += "|";
    key += action.primitive ? action.primitive->PoseText(poses) : std::string();
    key += "|";
    key += action.name;
    return key;
}

std::vector<std::string> PoseListItems(const std::string& caption, const PoseEnum& poseEnum) {
    // The caption takes index 0, so value v stands at index v + 1.
    std::vector<std::string> items{caption};
    for (int v = 0; v < poseEnum.Count(); ++v) items.push_back(poseEnum.NameOf(v));
    return items;
}

std::vector<std::string> PrimitiveNames() {
    std::vector<std::string> names;
    for (int k = 0; k < kPrimitiveKindCount; ++k) names.push_back(PrimitiveName(k));
    return names;
}
