// Skeleton model read from a .skl file: skeleton elements, PCJ records,
// action sets, actions with animation files and transitions.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ActionPrimitive.h"

class TextGroup;
class SkeletonReporter;
struct PoseTables;
class Action;
class ActionSet;
class Skelement;

enum SyncValue { kSyncNone = 0, kSyncFirstFrame = 1, kSyncEqualPercent = 2 };

// "None", "First Frame", "Equal Percent" (exact); any other text counts as
// First Frame, the default.
int SyncFromText(const std::string& text);
const char* SyncText(int sync);

struct AnimationFile {
    std::string file;
    int chance = 100;
};

struct Transition {
    Action* target = nullptr;
    int sync = kSyncFirstFrame;
    int duration = 150;
    int randomDuration = 0;
    bool reverse = false;
    std::string animationFile;  // empty when none
};

class Action {
  public:
    // A placeholder stands for a transition target not read yet.
    bool IsPlaceholder() const { return !primitive; }

    std::string name;
    std::string key;  // registry key: element|primitive|pose text|name
    ActionSet* set = nullptr;
    Skelement* element = nullptr;
    std::unique_ptr<ActionPrimitive> primitive;
    std::vector<AnimationFile> animationFiles;
    std::deque<Transition> transitions;
    int newStance = -1;  // Stance value, -1 when none
    bool unsynchronised = false;
};

class ActionSet {
  public:
    std::string name;  // the Primitive text of the action that made the set
    int kind = kPrimitiveNone;
    // pose key -> action name -> action (owned by the registry)
    std::map<std::uint32_t, std::map<std::string, Action*>> actions;
};

class Skelement {
  public:
    ActionSet* SetOfKind(int kind) const;

    std::string name, parent, bone, bone1, bone2;
    std::map<std::string, std::unique_ptr<ActionSet>> sets;  // by set name
};

// +X +Y +Z -X -Y -Z are 1 to 6; any other text is 0.
int AxisFromText(const std::string& text);
const char* AxisText(int axis);

struct PCJBone {
    std::string name;
    int fwd = 1, up = 3, right = 2;
};

class PCJ {
  public:
    int h = 45, v = 45, vItem = 0, hCrouch = 0;
    std::string name, parent;
    PCJBone boneAim, boneExtra, boneSmooth, boneRelative;
};

// Every action of a skeleton, by key. It owns the actions, also those that
// were never filed in a set and the placeholders never filled.
class ActionRegistry {
  public:
    Action* Find(const std::string& key) const;
    // The action that stands for `action->key` (see the .skl reader).
    Action* RegisterAction(std::unique_ptr<Action> action);
    // Adds a transition to the action at `targetKey` (a placeholder when
    // that key is not known yet).
    void AddTransition(Action& action, const std::string& targetKey, const std::string& syncText, int duration,
                       int randomDuration, bool reverse, const std::string& animationFile);
    void Clear() { m_actions.clear(); }
    std::size_t Size() const { return m_actions.size(); }
    // Placeholders that no action filled, with their keys.
    std::vector<const Action*> UnfilledPlaceholders() const;

  private:
    std::map<std::string, std::unique_ptr<Action>> m_actions;
};

class Skeleton {
  public:
    std::string path;
    std::string modelsFolder;
    std::string qmxFile = "<NONE>";
    std::string framesFile = "<NONE>";
    int maxSpeed = 100;
    std::map<std::string, std::unique_ptr<Skelement>> elements;  // a repeated name keeps the first
    std::vector<std::string> elementNamesRead;                   // every element read, in file order, repeats included
    std::vector<PCJ> pcjs;
    ActionRegistry registry;  // emptied with the skeleton
};

// Builds a skeleton from a parsed .skl file, with the pose names of `poses`;
// never fails.
std::unique_ptr<Skeleton> ReadSkeleton(const TextGroup& root, const std::string& path, const std::string& modelsFolder,
                                       const PoseTables& poses, SkeletonReporter& reporter);
// Files one action group; false when its element is unknown, its primitive
// kind is 0 or no set can be made.
bool ReadAction(Skeleton& skeleton, const TextGroup& actionGroup, const PoseTables& poses);

extern const char* const kNoSkeletonInfoWarning;
extern const char* const kCouldNotAddActionWarning;
