// Hooks: the actions and tests an entity's event runs. Every kind is
// described by one table of field descriptors that drives writing,
// reading and the property dialogs.
#pragma once

#include "EntityKeywords.h"
#include "ListEnds.h"

#include <memory>
#include <string>

// Declares one base class that holds the data and behaviour of an event's hooks, and thin
// subclasses that only name the parameters of a kind. The type id passed to the constructor ties a
// hook to a descriptor, and values sit in a fixed array whose indexes follow that descriptor's
// field order. Code that knows the kind uses the named accessors; generic code such as a dialog
// can walk the descriptors and use the indexed ones, reaching the same values. Hooks nest: each
// keeps a list of sub-hooks and carries the link to its own next sibling.
class CIndentWriter;
class CEntityFile;

// Decides which member of CHookValue a parameter uses: text for Text, f for Float and Vec3, i for
// Int, Bool and Enum.
enum class EHookField {
    Text,
    Float,
    Int,
    Bool,
    Enum,  // an id of the descriptor's table
    Vec3,  // three floats x, y, z under one key
};

// One row per parameter. The row's position is the index that the accessors take, so moving a row
// changes both the order in the file and which value a named accessor reaches.
struct SHookFieldDesc {
    const char* key;  // key text in the file
    int keyId;        // key id in the kind's key table
    EHookField type;
    const KeywordEntry* table;  // Enum: the enumeration's table
    // A Float uses the first element only; a Vec3 uses the three of them.
    float defFloat[3];          // Float, Vec3
    int defInt;                 // Int, Enum, Bool (0 / 1)
};

// Selects how the text shown for a hook is put together from its type name and text parameters.
enum class EHookDisplayRule {
    TypeName,    // the type name alone
    FirstText,   // type name, a space, the first text parameter
    // With "head" as text 0 and "neck" as text 1 the name ends in "head-neck", so a kind with this
    // rule needs Text fields at indexes 0 and 1.
    JointBones,  // type name, a space, text 0, "-", text 1
};

// Ties a type id to its parameters. A new parameter belongs in this table first; the accessor in
// the subclass only gives its index a name.
struct SHookKindDesc {
    int type;  // 33..54
    const char* className;
    const SHookFieldDesc* fields;  // in write order
    // Must not exceed the six slots of CQuaverEdHook::m_values.
    int fieldCount;
    EHookDisplayRule displayRule;
};

// The descriptor of a hook type id, or null.
const SHookKindDesc* FindHookKind(int type);
// The key table accepted inside a hook block of this kind ("hook",
// "comment", "execution condition", then the parameter keys), or null.
const KeywordEntry* HookKeyTable(int type);

// One parameter value.
struct CHookValue {
    // The unique_ptr makes the struct movable but not copyable.
    std::unique_ptr<char[]> text;  // null when unset
    // A Float lives in f[0]; a Vec3 fills x, y, z in this order.
    float f[3] = {0.0f, 0.0f, 0.0f};
    int i = 0;
};

// A heap copy of a text (null stays null).
std::unique_ptr<char[]> CopyHookText(const char* text);

// Base of the hook kinds. It owns its sub-hooks, comment, display name and parameter values, while
// m_next only points at a sibling. The destructor is virtual, so a hook may be deleted through a
// base pointer whatever its kind.
class CQuaverEdHook {
  public:
    // A copy would share the raw sub-hook and next pointers, and two hooks would then claim the
    // same sub-tree.
    CQuaverEdHook(const CQuaverEdHook&) = delete;
    CQuaverEdHook& operator=(const CQuaverEdHook&) = delete;

    // Destroys the whole sub-tree; the next hook of the list is untouched.
    virtual ~CQuaverEdHook();
    // Not const, unlike the other getters, so it needs a hook that may be modified.
    virtual const char* GetDisplayName();
    virtual int GetType() const;
    // Writes the hook block with its sub-hooks; the writer records failures.
    virtual void Write(CIndentWriter& writer, CEntityFile* file) const;
    virtual void UpdateDisplayName();

    CQuaverEdHook* GetNext() const { return m_next; }
    // Changes the bare link and nothing else: the ends kept by a list that holds this hook are not
    // adjusted. Use AddSubHook and RemoveSubHook for list membership.
    void SetNext(CQuaverEdHook* hook) { m_next = hook; }
    CQuaverEdHook* GetFirstSubHook() const { return m_subHooks.First(); }
    void AddSubHook(CQuaverEdHook* hook);
    bool RemoveSubHook(CQuaverEdHook* hook);

    void SetComment(const char* text);
    // Points into the hook's own storage and is null while no comment is set. The caller must not
    // free it or keep it beyond the hook's life.
    const char* GetComment() const { return m_comment.get(); }
    // Stores the id as given, without checking it against the known conditions.
    void SetCondition(int id) { m_condition = id; }
    int GetCondition() const { return m_condition; }
    // The display name depends on text parameters, so it has to be dropped when one of them
    // changes.
    void InvalidateDisplayName();

    // Generic access through the kind's descriptors.
    const SHookKindDesc* GetKind() const { return m_kind; }
    // Valid parameter indexes run from 0 to this count minus one; a hook without a descriptor has
    // none.
    int GetParamCount() const { return m_kind ? m_kind->fieldCount : 0; }
    const SHookFieldDesc* GetParamDesc(int index) const;
    int FindParamByKey(int keyId) const;
    const char* GetTextParam(int index) const;
    void SetTextParam(int index, const char* text);
    // component matters for a Vec3, where 0, 1, 2 mean x, y, z. A plain Float is component 0,
    // hence the default.
    float GetFloatParam(int index, int component = 0) const;
    void SetFloatParam(int index, float value, int component = 0);
    int GetIntParam(int index) const;  // Int, Enum
    void SetIntParam(int index, int value);
    bool GetBoolParam(int index) const;
    void SetBoolParam(int index, bool value);

  protected:
    // Protected, so outside code makes hooks through a subclass or CreateHook, and the type id
    // always comes with the class.
    explicit CQuaverEdHook(int type);

  private:
    // Shared descriptor, not owned. It can be null, which is why GetParamCount tests it.
    const SHookKindDesc* m_kind;
    // The single link field means a hook can be in only one list at a time.
    CQuaverEdHook* m_next = nullptr;
    ListEnds<CQuaverEdHook> m_subHooks;
    std::unique_ptr<char[]> m_comment;
    // Derived text, not part of the hook's data: it can be rebuilt from the kind and the
    // parameters.
    std::unique_ptr<char[]> m_displayName;
    int m_condition = HOOKEXEC_ALWAYS;
    // Indexed like the descriptor's fields. The jump hook uses all six slots, so a kind with a
    // seventh parameter needs a larger array here.
    CHookValue m_values[6];
};

// Creates a hook of the given type id with its defaults, or null.
CQuaverEdHook* CreateHook(int type);

// The 22 kinds, with named access to their parameters.
class CQuaverEdHookPlayAnimation : public CQuaverEdHook {
  public:
    CQuaverEdHookPlayAnimation() : CQuaverEdHook(HOOK_PLAY_ANIMATION) {}
    const char* GetAnimation() const { return GetTextParam(0); }
    void SetAnimation(const char* t) { SetTextParam(0, t); }
    float GetPlaybackSpeed() const { return GetFloatParam(1); }
    void SetPlaybackSpeed(float v) { SetFloatParam(1, v); }
    bool GetLooping() const { return GetBoolParam(2); }
    void SetLooping(bool v) { SetBoolParam(2, v); }
};

// Four parameters, not six: the three angles share index 1 as one Vec3, so the rotation type
// follows at index 2 and the time at 3.
class CQuaverEdHookRotate : public CQuaverEdHook {
  public:
    CQuaverEdHookRotate() : CQuaverEdHook(HOOK_ROTATE) {}
    const char* GetBone() const { return GetTextParam(0); }
    void SetBone(const char* t) { SetTextParam(0, t); }
    void GetAngles(float& x, float& y, float& z) const {
        x = GetFloatParam(1, 0);
        y = GetFloatParam(1, 1);
        z = GetFloatParam(1, 2);
    }
    // Writes the three components of the same parameter; the index stays 1 and only the last
    // argument changes.
    void SetAngles(float x, float y, float z) {
        SetFloatParam(1, x, 0);
        SetFloatParam(1, y, 1);
        SetFloatParam(1, z, 2);
    }
    int GetRotationType() const { return GetIntParam(2); }
    void SetRotationType(int id) { SetIntParam(2, id); }
    float GetRotationTime() const { return GetFloatParam(3); }
    void SetRotationTime(float v) { SetFloatParam(3, v); }
};

// Two bone names at 0 and 1, then the three axes at 2 to 4 as enumeration ids, not as vectors.
class CQuaverEdHookAddJoint : public CQuaverEdHook {
  public:
    CQuaverEdHookAddJoint() : CQuaverEdHook(HOOK_ADD_JOINT) {}
    const char* GetRotationBone() const { return GetTextParam(0); }
    void SetRotationBone(const char* t) { SetTextParam(0, t); }
    const char* GetParentBone() const { return GetTextParam(1); }
    void SetParentBone(const char* t) { SetTextParam(1, t); }
    int GetForwardAxis() const { return GetIntParam(2); }
    void SetForwardAxis(int id) { SetIntParam(2, id); }
    int GetRightAxis() const { return GetIntParam(3); }
    void SetRightAxis(int id) { SetIntParam(3, id); }
    int GetUpAxis() const { return GetIntParam(4); }
    void SetUpAxis(int id) { SetIntParam(4, id); }
};

// The effect comes before the bone, so text parameter 0 is the effect, which is what a FirstText
// display name would show.
class CQuaverEdHookPlayEffect : public CQuaverEdHook {
  public:
    CQuaverEdHookPlayEffect() : CQuaverEdHook(HOOK_PLAY_EFFECT) {}
    const char* GetEffect() const { return GetTextParam(0); }
    void SetEffect(const char* t) { SetTextParam(0, t); }
    const char* GetBone() const { return GetTextParam(1); }
    void SetBone(const char* t) { SetTextParam(1, t); }
    bool GetPlayAtImpact() const { return GetBoolParam(2); }
    void SetPlayAtImpact(bool v) { SetBoolParam(2, v); }
    bool GetPlayFromOriginFaceUp() const { return GetBoolParam(3); }
    void SetPlayFromOriginFaceUp(bool v) { SetBoolParam(3, v); }
};

class CQuaverEdHookJump : public CQuaverEdHook {
  public:
    CQuaverEdHookJump() : CQuaverEdHook(HOOK_JUMP) {}
    // Stored in write order: min/max forward, min/max right, min/max upward.
    float GetMinForward() const { return GetFloatParam(0); }
    void SetMinForward(float v) { SetFloatParam(0, v); }
    float GetMaxForward() const { return GetFloatParam(1); }
    void SetMaxForward(float v) { SetFloatParam(1, v); }
    float GetMinRight() const { return GetFloatParam(2); }
    void SetMinRight(float v) { SetFloatParam(2, v); }
    float GetMaxRight() const { return GetFloatParam(3); }
    void SetMaxRight(float v) { SetFloatParam(3, v); }
    float GetMinUpward() const { return GetFloatParam(4); }
    void SetMinUpward(float v) { SetFloatParam(4, v); }
    float GetMaxUpward() const { return GetFloatParam(5); }
    void SetMaxUpward(float v) { SetFloatParam(5, v); }
};

class CQuaverEdHookRunScript : public CQuaverEdHook {
  public:
    CQuaverEdHookRunScript() : CQuaverEdHook(HOOK_RUN_SCRIPT) {}
    const char* GetScript() const { return GetTextParam(0); }
    void SetScript(const char* t) { SetTextParam(0, t); }
};

class CQuaverEdHookPlaySound : public CQuaverEdHook {
  public:
    CQuaverEdHookPlaySound() : CQuaverEdHook(HOOK_PLAY_SOUND) {}
    const char* GetSoundFile() const { return GetTextParam(0); }
    void SetSoundFile(const char* t) { SetTextParam(0, t); }
    float GetVolume() const { return GetFloatParam(1); }
    void SetVolume(float v) { SetFloatParam(1, v); }
};

// The status is an enumeration id, so it goes through the Int accessor and not the Bool one.
class CQuaverEdHookToggleSurface : public CQuaverEdHook {
  public:
    CQuaverEdHookToggleSurface() : CQuaverEdHook(HOOK_TOGGLE_SURFACE) {}
    const char* GetSurface() const { return GetTextParam(0); }
    void SetSurface(const char* t) { SetTextParam(0, t); }
    int GetStatus() const { return GetIntParam(1); }
    void SetStatus(int id) { SetIntParam(1, id); }
};

class CQuaverEdHookWasSurfaceHit : public CQuaverEdHook {
  public:
    CQuaverEdHookWasSurfaceHit() : CQuaverEdHook(HOOK_WAS_SURFACE_HIT) {}
    const char* GetSurface() const { return GetTextParam(0); }
    void SetSurface(const char* t) { SetTextParam(0, t); }
};

class CQuaverEdHookSurfaceDamage : public CQuaverEdHook {
  public:
    CQuaverEdHookSurfaceDamage() : CQuaverEdHook(HOOK_SURFACE_DAMAGE) {}
    const char* GetSurface() const { return GetTextParam(0); }
    void SetSurface(const char* t) { SetTextParam(0, t); }
    int GetHealth() const { return GetIntParam(1); }
    void SetHealth(int v) { SetIntParam(1, v); }
};

// Adds no accessors: the type id alone sets this kind apart. Comment, condition and sub-hooks
// still come from the base.
class CQuaverEdHookEnableStandardPainFX : public CQuaverEdHook {
  public:
    CQuaverEdHookEnableStandardPainFX() : CQuaverEdHook(HOOK_ENABLE_STANDARD_PAIN_FX) {}
};

class CQuaverEdHookDisableStandardPainFX : public CQuaverEdHook {
  public:
    CQuaverEdHookDisableStandardPainFX() : CQuaverEdHook(HOOK_DISABLE_STANDARD_PAIN_FX) {}
};

class CQuaverEdHookDeactivate : public CQuaverEdHook {
  public:
    CQuaverEdHookDeactivate() : CQuaverEdHook(HOOK_DEACTIVATE) {}
};

class CQuaverEdHookActivate : public CQuaverEdHook {
  public:
    CQuaverEdHookActivate() : CQuaverEdHook(HOOK_ACTIVATE) {}
};

// Same single Bool layout as the total invulnerability hook below; only the type id differs.
class CQuaverEdHookToggleBulletInvulnerability : public CQuaverEdHook {
  public:
    CQuaverEdHookToggleBulletInvulnerability() : CQuaverEdHook(HOOK_TOGGLE_BULLET_INVULNERABILITY) {}
    bool GetInvulnerable() const { return GetBoolParam(0); }
    void SetInvulnerable(bool v) { SetBoolParam(0, v); }
};

class CQuaverEdHookToggleTotalInvulnerability : public CQuaverEdHook {
  public:
    CQuaverEdHookToggleTotalInvulnerability() : CQuaverEdHook(HOOK_TOGGLE_TOTAL_INVULNERABILITY) {}
    bool GetInvulnerable() const { return GetBoolParam(0); }
    void SetInvulnerable(bool v) { SetBoolParam(0, v); }
};

// Period, minimum and maximum are separate Float parameters at 0, 1 and 2, and the random flag is
// the Bool at 3. Each setter hands its value on without comparing it with the others.
class CQuaverEdHookTimer : public CQuaverEdHook {
  public:
    CQuaverEdHookTimer() : CQuaverEdHook(HOOK_TIMER) {}
    float GetPeriod() const { return GetFloatParam(0); }
    void SetPeriod(float v) { SetFloatParam(0, v); }
    float GetRangeMinimum() const { return GetFloatParam(1); }
    void SetRangeMinimum(float v) { SetFloatParam(1, v); }
    float GetRangeMaximum() const { return GetFloatParam(2); }
    void SetRangeMaximum(float v) { SetFloatParam(2, v); }
    bool GetRandom() const { return GetBoolParam(3); }
    void SetRandom(bool v) { SetBoolParam(3, v); }
};

// The percentage is a whole number, so fractions cannot be expressed.
class CQuaverEdHookRandom : public CQuaverEdHook {
  public:
    CQuaverEdHookRandom() : CQuaverEdHook(HOOK_RANDOM) {}
    int GetPercent() const { return GetIntParam(0); }
    void SetPercent(int v) { SetIntParam(0, v); }
};

class CQuaverEdHookRunMaxTimes : public CQuaverEdHook {
  public:
    CQuaverEdHookRunMaxTimes() : CQuaverEdHook(HOOK_RUN_MAX_TIMES) {}
    int GetMaxTimes() const { return GetIntParam(0); }
    void SetMaxTimes(int v) { SetIntParam(0, v); }
};

class CQuaverEdHookRemoveEntity : public CQuaverEdHook {
  public:
    CQuaverEdHookRemoveEntity() : CQuaverEdHook(HOOK_REMOVE_ENTITY) {}
};

class CQuaverEdHookHealthCheck : public CQuaverEdHook {
  public:
    CQuaverEdHookHealthCheck() : CQuaverEdHook(HOOK_HEALTH_CHECK) {}
    // Stored in write order: health value, then the comparison.
    int GetHealth() const { return GetIntParam(0); }
    void SetHealth(int v) { SetIntParam(0, v); }
    int GetComparison() const { return GetIntParam(1); }
    void SetComparison(int id) { SetIntParam(1, id); }
};

class CQuaverEdHookKillEntity : public CQuaverEdHook {
  public:
    CQuaverEdHookKillEntity() : CQuaverEdHook(HOOK_KILL_ENTITY) {}
};
