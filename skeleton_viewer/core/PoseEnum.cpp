/*
 * Builds two-way tables between pose names and small integers from the parsed poses groups.
 * LoadPoses matches each table to its group and to one of two layouts, numbered names or item
 * labels. Lookups do not fail: an unknown name gives 0 and an unknown value an empty name. Loading
 * again works on top of the old content, so name-to-value entries from an earlier file remain.
 */
#include "PoseEnum.h"

#include "GroupParser.h"
#include "TextValues.h"

namespace {

constexpr int kDeclaredTableSize = 70;

const std::string& EmptyName() {
    static const std::string kEmpty;
    return kEmpty;
}

}  // namespace

int PoseEnum::IndexOf(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
}

const std::string& PoseEnum::NameOf(int value) const {
    if (value < 0 || value >= Count()) return EmptyName();
    return names[static_cast<std::size_t>(value)];
}

void PoseEnum::LoadIndexed(const TextGroup& group) {
    auto declared = group.pairs.find("-1");
    // Any non-empty "-1" pair fixes the size at 70. Otherwise the pair count is the size, so with
    // numbers 0, 1 and 5 the table has 3 places and 5 is skipped.
    std::size_t size =
        (declared != group.pairs.end() && !declared->second.empty()) ? kDeclaredTableSize : group.pairs.size();
    names.resize(size);
    for (const auto& [number, name] : group.pairs) {
        std::optional<int> value = StrictDecimalInt(number);
        // Non-numbers, -1 (the size declaration), other negatives and
        // numbers past the table name no value.
        if (!value || *value < 0 || static_cast<std::size_t>(*value) >= size) continue;
        names[static_cast<std::size_t>(*value)] = name;
        // Pairs come in text order, "10" before "2", so a name given to both ends up with value 2.
        values[name] = *value;
    }
}

void PoseEnum::LoadLabels(const TextGroup& group) {
    std::vector<std::string> labels;
    std::map<std::string, int> seen;
    for (const auto& entry : group.pairs) {
        const std::string& label = entry.second;
        // Values follow the items' sorted order, counting a label at its first use: Axe=Heavy,
        // Bow=Light, Club=Heavy gives Heavy 0 and Light 1.
        if (seen.emplace(label, static_cast<int>(labels.size())).second) labels.push_back(label);
    }
    names.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        names[i] = labels[i];
        values[labels[i]] = static_cast<int>(i);
    }
}

void LoadPoses(const TextGroup& root, PoseTables& tables) {
    struct Entry {
        const char* group;
        PoseEnum* target;
        bool labels;
    };
    const Entry table[] = {
        {"Stance", &tables.Stance, false},
        {"Mood", &tables.Mood, false},
        {"Health", &tables.Health, false},
        {"Item", &tables.Item, false},
        {"DamageType", &tables.DamageType, true},
        {"ItemPose", &tables.ItemPose, true},
        {"DamageLevel", &tables.DamageLevel, false},
        {"HitRegions", &tables.HitRegions, false},
        {"ActionGroup", &tables.ActionGroup, false},
        {"InventoryGroup", &tables.InventoryGroup, false},
        {"InteractionGroup", &tables.InteractionGroup, false},
        {"CommunicationGroup", &tables.CommunicationGroup, false},
    };
    for (const Entry& e : table) {
        // Only top-level groups count; a nested group of the same name is not used.
        const TextGroup* g = root.FindGroup(e.group, false);
        if (!g) continue;
        if (e.labels)
            e.target->LoadLabels(*g);
        else
            e.target->LoadIndexed(*g);
    }
}
