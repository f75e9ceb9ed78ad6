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

    int Kind() const { return m_kind; }
    std::uint32_t PoseWord() const { return m_poseWord; }
    unsigned MoodValue() const { return (m_poseWord >> 5) & 0x1F; }
    unsigned ItemPoseValue() const { return (m_poseWord >> 10) & 0x1F; }
    unsigned HealthValue() const { return (m_poseWord >> 15) & 0x3; }
    float Param1() const { return m_params[0]; }
    float Param2() const { return m_params[1]; }
    // Key names of the two parameters of this kind.
    const char* Param1Name() const;
    const char* Param2Name() const;

  protected:
    int m_kind;
    std::uint32_t m_poseWord = 0;
    std::uint32_t m_savedPoseWord = 0;
    float m_params[2] = {0.0f, 0.0f};
};

class DamagePrimitive : public ActionPrimitive {
  public:
    DamagePrimitive();

    std::uint32_t PoseKey() const override;
    std::string PoseText(const PoseTables& poses) const override;
    void Fill(const TextGroup& actionGroup, const PoseTables& poses) override;

    std::uint32_t DamageWord() const { return m_damageWord; }
    unsigned DamageTypeValue() const { return m_damageWord & 0x1F; }
    unsigned DamageLevelValue() const { return (m_damageWord >> 5) & 0xF; }
    unsigned HitRegionValue() const { return (m_damageWord >> 9) & 0x3F; }

  private:
    std::uint32_t m_damageWord = 0;
    std::uint32_t m_savedDamageWord = 0;
};

// Reads the group's `Primitive` key; no object for kind 0.
std::unique_ptr<ActionPrimitive> CreatePrimitive(const TextGroup& actionGroup, const PoseTables& poses);
