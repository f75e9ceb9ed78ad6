// Action primitives: the kind of behaviour an action animates, its packed
// pose word and its two parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TextGroup;
struct PoseTables;

enum PrimitiveKindValue {
    kPrimitiveNone = 0,
    kPrimitiveDamage = 1,
    kPrimitiveAttack = 2,
    kPrimitiveInventory = 3,
    kPrimitiveCommunication = 4,
    kPrimitiveInteraction = 5,
    kPrimitiveDMove = 6,
    kPrimitiveHMove = 7,
    kPrimitiveVMove = 8,
    kPrimitiveStationary = 9,
    kPrimitiveScript = 10,
    kPrimitiveKindCount = 11,
};

// The kind of a primitive name (ignoring case); 0 when unknown.
int PrimitiveKind(const std::string& name);
// The name of a kind; empty outside 0..10.
const std::string& PrimitiveName(int kind);

class ActionPrimitive {
  public:
    explicit ActionPrimitive(int kind);
    virtual ~ActionPrimitive() = default;

    // Pose word bits 0-4.
    virtual unsigned Stance() const;
    // The key under which the action is filed in its set.
    virtual std::uint32_t PoseKey() const;
    // Health+ItemPose+Mood+Stance names.
    virtual std::string PoseText(const PoseTables& poses) const;

    // Reads the pose, the parameters and, for Damage, the damage word; names
    // are looked up in `poses`.
    virtual void Fill(const TextGroup& actionGroup, const PoseTables& poses);

    int Kind() const { return kind_; }
    std::uint32_t PoseWord() const { return poseWord_; }
    unsigned MoodValue() const { return (poseWord_ >> 5) & 0x1F; }
    unsigned ItemPoseValue() const { return (poseWord_ >> 10) & 0x1F; }
    unsigned HealthValue() const { return (poseWord_ >> 15) & 0x3; }
    float Param1() const { return params_[0]; }
    float Param2() const { return params_[1]; }
    // Key names of the two parameters of this kind.
    const char* Param1Name() const;
    const char* Param2Name() const;

  protected:
    int kind_;
    std::uint32_t poseWord_ = 0;
    std::uint32_t savedPoseWord_ = 0;
    float params_[2] = {0.0f, 0.0f};
};

class DamagePrimitive : public ActionPrimitive {
  public:
    DamagePrimitive();

    std::uint32_t PoseKey() const override;
    std::string PoseText(const PoseTables& poses) const override;
    void Fill(const TextGroup& actionGroup, const PoseTables& poses) override;

    std::uint32_t DamageWord() const { return damageWord_; }
    unsigned DamageTypeValue() const { return damageWord_ & 0x1F; }
    unsigned DamageLevelValue() const { return (damageWord_ >> 5) & 0xF; }
    unsigned HitRegionValue() const { return (damageWord_ >> 9) & 0x3F; }

  private:
    std::uint32_t damageWord_ = 0;
    std::uint32_t savedDamageWord_ = 0;
};

// Reads the group's `Primitive` key; no object for kind 0.
std::unique_ptr<ActionPrimitive> CreatePrimitive(const TextGroup& actionGroup, const PoseTables& poses);
