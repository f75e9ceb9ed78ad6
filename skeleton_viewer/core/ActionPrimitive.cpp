/*
 * Packs the pose names of an action's text group into bit fields and derives from them the number
 * and the text that identify the pose. CreatePrimitive picks the class from the primitive's name,
 * and Fill then looks each name up in the pose tables. Keys and texts are computed from the packed
 * words on demand, so they mean something only after Fill. Damage actions carry a second word,
 * which extends both the key and the text.
 */
#include "ActionPrimitive.h"

#include "GroupParser.h"
#include "PoseEnum.h"
#include "TextCompare.h"
#include "TextValues.h"

namespace {

// Indexed by PrimitiveKindValue, so the order must follow that enum.
const std::string kKindNames[kPrimitiveKindCount] = {
    "None",  "Damage", "Attack", "Inventory",  "Communication", "Interaction",
    "DMove", "HMove",  "VMove",  "Stationary", "Script",
};

// An unknown name gives 0. The mask keeps a large value out of the neighbouring fields: 33 & 0x1F
// leaves 1.
std::uint32_t Field(const PoseEnum& e, const std::string& name, std::uint32_t mask) {
    return static_cast<std::uint32_t>(e.IndexOf(name)) & mask;
}

}  // namespace

int PrimitiveKind(const std::string& name) {
    for (int k = 1; k < kPrimitiveKindCount; ++k)
        if (base::EqualsNoCase(name, kKindNames[k])) return k;
    return kPrimitiveNone;
}

const std::string& PrimitiveName(int kind) {
    static const std::string kNoName;
    if (kind < 0 || kind >= kPrimitiveKindCount) return kNoName;
    return kKindNames[kind];
}

ActionPrimitive::ActionPrimitive(int kind) : m_kind(kind) {}

unsigned ActionPrimitive::Stance() const {
    return m_poseWord & 0x1F;
}

std::uint32_t ActionPrimitive::PoseKey() const {
    return (m_poseWord & 0x7FFF) + ((m_poseWord >> 3) & 0x3000);
}

std::string ActionPrimitive::PoseText(const PoseTables& poses) const {
    return poses.Health.NameOf(static_cast<int>(HealthValue())) + "+" +
           poses.ItemPose.NameOf(static_cast<int>(ItemPoseValue())) + "+" +
           poses.Mood.NameOf(static_cast<int>(MoodValue())) + "+" + poses.Stance.NameOf(static_cast<int>(Stance()));
}

const char* ActionPrimitive::Param1Name() const {
    switch (m_kind) {
    case kPrimitiveDamage:
    case kPrimitiveAttack: return "VAngle";
    case kPrimitiveDMove:
    case kPrimitiveHMove:
    case kPrimitiveVMove: return "Speed";
    default: return "X";
    }
}

const char* ActionPrimitive::Param2Name() const {
    switch (m_kind) {
    case kPrimitiveDamage:
    case kPrimitiveAttack: return "HAngle";
    case kPrimitiveDMove:
    case kPrimitiveHMove:
    case kPrimitiveVMove: return "Angle";
    default: return "Y";
    }
}

// Stance takes bits 0-4, mood 5-9, item pose 10-14 and health 15-16. Stance 3, mood 2, item pose 1
// and health 1 give 3 + 0x40 + 0x400 + 0x8000 = 0x8443. The accessors in the header rely on this
// layout.
void ActionPrimitive::Fill(const TextGroup& g, const PoseTables& poses) {
    std::uint32_t word = 0;
    word |= Field(poses.ItemPose, g.GetValue("Item", "None"), 0x1F) << 10;
    word |= Field(poses.Mood, g.GetValue("Mood", "Normal"), 0x1F) << 5;
    word |= Field(poses.Stance, g.GetValue("Stance", "Stand"), 0x1F);
    word |= Field(poses.Health, g.GetValue("Health", "Full"), 0x3) << 15;
    m_poseWord = m_savedPoseWord = word;
    // The key names depend on the kind, so an attack reads VAngle and HAngle here while a move
    // reads Speed and Angle.
    m_params[0] = static_cast<float>(DecimalInt(g.GetValue(Param1Name(), "0")));
    m_params[1] = static_cast<float>(DecimalInt(g.GetValue(Param2Name(), "0")));
}

DamagePrimitive::DamagePrimitive() : ActionPrimitive(kPrimitiveDamage) {}

std::uint32_t DamagePrimitive::PoseKey() const {
    // The 15-bit damage word moves to bits 17-31. The pose part is at most 0xAFFF, so the addition
    // cannot carry into it.
    return (m_poseWord & 0x7FFF) + (((m_poseWord >> 3) & 0x3000) | (m_damageWord << 17));
}

std::string DamagePrimitive::PoseText(const PoseTables& poses) const {
    return ActionPrimitive::PoseText(poses) + "+" + poses.DamageType.NameOf(static_cast<int>(DamageTypeValue())) + "+" +
           poses.DamageLevel.NameOf(static_cast<int>(DamageLevelValue())) + "+" +
           poses.HitRegions.NameOf(static_cast<int>(HitRegionValue()));
}

void DamagePrimitive::Fill(const TextGroup& g, const PoseTables& poses) {
    ActionPrimitive::Fill(g, poses);
    // Type takes bits 0-4, level 5-8 and hit region 9-14: type 2, level 3 and region 4 give 2 +
    // 0x60 + 0x800 = 0x862.
    std::uint32_t word = 0;
    word |= Field(poses.DamageType, g.GetValue("DamageType", "none"), 0x1F);
    word |= Field(poses.DamageLevel, g.GetValue("DamageLevel", "none"), 0xF) << 5;
    word |= Field(poses.HitRegions, g.GetValue("HitRegion", "none"), 0x3F) << 9;
    m_damageWord = m_savedDamageWord = word;
}

std::unique_ptr<ActionPrimitive> CreatePrimitive(const TextGroup& actionGroup, const PoseTables& poses) {
    // A missing key reads as "<NONE>", which matches no kind, so callers must be ready for a null
    // result.
    int kind = PrimitiveKind(actionGroup.GetValue("Primitive", "<NONE>"));
    if (kind == kPrimitiveNone) return nullptr;
    std::unique_ptr<ActionPrimitive> p;
    if (kind == kPrimitiveDamage)
        p = std::make_unique<DamagePrimitive>();
    else
        p = std::make_unique<ActionPrimitive>(kind);
    p->Fill(actionGroup, poses);
    return p;
}
