// The pose enumerations filled from the poses file.
#pragma once

#include <map>
#include <string>
#include <vector>

class TextGroup;

class PoseEnum {
  public:
    // The value of a name, 0 when the name is unknown.
    int IndexOf(const std::string& name) const;
    // The name stored at a value; empty when none was given or the value
    // lies outside the table.
    const std::string& NameOf(int value) const;
    // The number of values.
    int Count() const { return static_cast<int>(names.size()); }

    // Group of pairs "number name"; a pair named "-1" declares 70 values.
    void LoadIndexed(const TextGroup& group);
    // Group of pairs "item label"; the distinct labels become the names.
    void LoadLabels(const TextGroup& group);

    std::vector<std::string> names;     // index = value
    std::map<std::string, int> values;  // never emptied by a load
};

// The twelve enumerations of the poses file, named as the system names them.
// The main dialog owns the one set the program uses and passes it to the
// skeleton reader and the pose words.
struct PoseTables {
    PoseEnum Stance;
    PoseEnum Mood;
    PoseEnum Health;
    PoseEnum Item;
    PoseEnum DamageType;
    PoseEnum ItemPose;
    PoseEnum DamageLevel;
    PoseEnum HitRegions;
    PoseEnum ActionGroup;
    PoseEnum InventoryGroup;
    PoseEnum InteractionGroup;
    PoseEnum CommunicationGroup;
};

// Fills all twelve enumerations from the parsed poses file; an enumeration
// whose group is missing keeps what it had.
void LoadPoses(const TextGroup& root, PoseTables& tables);
