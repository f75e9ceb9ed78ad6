// The entity file model: entity files, entities, events and model
// references.
#pragma once

#include "EntityKeywords.h"
#include "Hook.h"
#include "ListEnds.h"
#include "MessageSink.h"

#include <optional>
#include <string>

class CEntity;

// The model's texts: a copy of the text, or none for null.
inline void AssignText(std::optional<std::string>& field, const char* text) {
    if (text)
        field = text;
    else
        field.reset();
}
inline const char* TextOf(const std::optional<std::string>& field) {
    return field ? field->c_str() : nullptr;
}

class CLoadModel {
  public:
    CLoadModel() = default;
    void SetName(const char* text) { AssignText(m_name, text); }
    void SetModelFile(const char* text) { AssignText(m_modelFile, text); }
    const char* GetName() const { return TextOf(m_name); }
    const char* GetModelFile() const { return TextOf(m_modelFile); }

  private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_modelFile;
};

class CEntityEvent {
  public:
    CEntityEvent() = default;
    ~CEntityEvent();
    CEntityEvent(const CEntityEvent&) = delete;
    CEntityEvent& operator=(const CEntityEvent&) = delete;

    void SetName(const char* text);
    const char* GetName() const { return TextOf(m_name); }
    CQuaverEdHook* GetFirstHook() const { return m_hooks.First(); }
    void AddHook(CQuaverEdHook* hook);
    // Unlinks the hook (the caller owns it). When the list becomes empty the
    // event removes itself from the owner and is destroyed.
    bool RemoveHook(CQuaverEdHook* hook, CEntity* owner, CMessageSink* messages = nullptr);

  private:
    std::optional<std::string> m_name;
    ListEnds<CQuaverEdHook> m_hooks;
};

class CEntity {
  public:
    CEntity();
    ~CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    CEntity* GetNext() const { return m_next; }
    void SetNext(CEntity* entity) { m_next = entity; }

    const char* GetClassname() const { return TextOf(m_className); }
    void SetClassname(const char* text) { AssignText(m_className, text); }
    int GetHealth() const { return m_health; }
    void SetHealth(int value) { m_health = value; }
    void GetBBoxMinExtent(float& x, float& y, float& z) const { Get(m_bboxMin, x, y, z); }
    void SetBBoxMinExtent(float x, float y, float z) { Set(m_bboxMin, x, y, z); }
    void GetBBoxMaxExtent(float& x, float& y, float& z) const { Get(m_bboxMax, x, y, z); }
    void SetBBoxMaxExtent(float x, float y, float z) { Set(m_bboxMax, x, y, z); }
    int GetPhysicsType() const { return m_physicsType; }
    void SetPhysicsType(int id) { m_physicsType = id; }
    const char* GetDesignerComment() const { return TextOf(m_designerComment); }
    void SetDesignerComment(const char* text) { AssignText(m_designerComment, text); }
    const char* GetSkinFile() const { return TextOf(m_skinFile); }
    void SetSkinFile(const char* text) { AssignText(m_skinFile, text); }
    int GetSkinVariations() const { return m_skinVariations; }
    void SetSkinVariations(int value) { m_skinVariations = value; }
    void GetBBoxMinShotAt(float& x, float& y, float& z) const { Get(m_shotMin, x, y, z); }
    void SetBBoxMinShotAt(float x, float y, float z) { Set(m_shotMin, x, y, z); }
    void GetBBoxMaxShotAt(float& x, float& y, float& z) const { Get(m_shotMax, x, y, z); }
    void SetBBoxMaxShotAt(float x, float y, float z) { Set(m_shotMax, x, y, z); }
    bool GetDefyGravity() const { return m_defyGravity; }
    void SetDefyGravity(bool value) { m_defyGravity = value; }
    int GetExplosionHealth() const { return m_explosionHealth; }
    void SetExplosionHealth(int value) { m_explosionHealth = value; }
    bool GetUseExplosionHealth() const { return m_useExplosionHealth; }
    void SetUseExplosionHealth(bool value) { m_useExplosionHealth = value; }
    bool GetNothingCollides() const { return m_nothingCollides; }
    void SetNothingCollides(bool value) { m_nothingCollides = value; }

    // Slots 0..8 (Blocked .. Use).
    CEntityEvent* GetEvent(int slot) const;
    CEntityEvent* GetBlockedEvent() const { return m_events[0]; }
    CEntityEvent* GetDieEvent() const { return m_events[1]; }
    CEntityEvent* GetInitEvent() const { return m_events[2]; }
    CEntityEvent* GetPainEvent() const { return m_events[3]; }
    CEntityEvent* GetPlUseEvent() const { return m_events[4]; }
    CEntityEvent* GetReachedEvent() const { return m_events[5]; }
    CEntityEvent* GetThinkEvent() const { return m_events[6]; }
    CEntityEvent* GetTouchEvent() const { return m_events[7]; }
    CEntityEvent* GetUseEvent() const { return m_events[8]; }
    // Puts the event into the slot its name selects (destroying the one
    // there); an unknown name shows "Unknown event type" and destroys it.
    void SetEvent(CEntityEvent* event, CMessageSink* messages = nullptr);
    // Clears the slot holding the event; "Event not found" when none does.
    void RemoveEvent(CEntityEvent* event, CMessageSink* messages = nullptr);

    CLoadModel* GetLoadModel() const { return m_loadModel; }
    void SetLoadModel(CLoadModel* loadModel);

  private:
    static void Get(const float (&v)[3], float& x, float& y, float& z) {
        x = v[0];
        y = v[1];
        z = v[2];
    }
    static void Set(float (&v)[3], float x, float y, float z) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }

    CEntity* m_next = nullptr;
    CLoadModel* m_loadModel = nullptr;
    CEntityEvent* m_events[kEventSlotCount] = {};
    std::optional<std::string> m_className;
    int m_health = 0;
    float m_bboxMin[3] = {0, 0, 0};
    float m_bboxMax[3] = {0, 0, 0};
    int m_physicsType = PHYSICS_TYPE_NONE;
    std::optional<std::string> m_designerComment;
    std::optional<std::string> m_skinFile;
    int m_skinVariations = 0;
    float m_shotMin[3] = {0, 0, 0};
    float m_shotMax[3] = {0, 0, 0};
    bool m_defyGravity = false;
    int m_explosionHealth = 0;
    bool m_useExplosionHealth = false;
    bool m_nothingCollides = false;
};

// How the last Load went.
enum class ELoadStatus {
    NotLoaded,   // no path, or Load not called
    Complete,    // everything read
    Incomplete,  // read in part: a message was shown, something was skipped
    NotOpened,   // the file could not be opened
};

// Deepest hook nesting the reader accepts and the writer produces.
constexpr int kMaxHookDepth = 64;

class CEntityFile {
  public:
    // Reading and saving show their messages through messages (nothing is
    // shown without one).
    explicit CEntityFile(CMessageSink* messages = nullptr);
    // Stores normalised copies of the parts and reads the file.
    CEntityFile(const char* directoryPart, const char* filePart, CMessageSink* messages = nullptr);
    ~CEntityFile();
    CEntityFile(const CEntityFile&) = delete;
    CEntityFile& operator=(const CEntityFile&) = delete;

    // Stores the new parts and writes the file; false (with a message) when
    // the file could not be written; the old file then stays as it was.
    bool SaveAs(const char* directoryPart, const char* filePart);
    bool Load();
    bool Write();

    void AddEntity(CEntity* entity);
    void RemoveEntity(CEntity* entity);
    CEntity* GetFirstEntity() const { return m_entities.First(); }
    const char* GetFilePart() const { return TextOf(m_filePart); }
    const char* GetDirectoryPart() const { return TextOf(m_directoryPart); }
    float GetVersion() const { return m_version; }
    void SetVersion(float version) { m_version = version; }

    ELoadStatus GetLoadStatus() const { return m_loadStatus; }
    bool IsIncomplete() const {
        return m_loadStatus == ELoadStatus::Incomplete || m_loadStatus == ELoadStatus::NotOpened;
    }

    // The path used for reading and writing ("" when none is set).
    std::string GetPath() const;

  private:
    // Reader steps.
    void ParseHeader(CTokenizer* tokenizer);
    CEntity* ParseEntity(CTokenizer* tokenizer);
    CLoadModel* ParseLoadModel(CTokenizer* tokenizer);
    CEntityEvent* ParseEvent(CTokenizer* tokenizer);
    CQuaverEdHook* ParseHook(CTokenizer* tokenizer, int depth);
    CQuaverEdHook* ParseHookBody(CTokenizer* tokenizer, int type, int depth);
    void Report(const std::string& message);
    template <class Handler>
    void ReadBlockKeys(CTokenizer* tokenizer, const KeywordEntry* table, unsigned set, const char* unknownMessage,
                       Handler&& handle);

    CMessageSink* m_messages = nullptr;
    std::optional<std::string> m_directoryPart;
    std::optional<std::string> m_filePart;
    ListEnds<CEntity> m_entities;
    float m_version = 2.0f;
    ELoadStatus m_loadStatus = ELoadStatus::NotLoaded;
};

// Lower case (ASCII), every '/' turned into '\'.
std::string NormalisePathPart(const char* part);

// Why a text cannot be written so that it reads back (a double quote, a
// line break, more than 2047 characters), or null.
const char* TextProblem(const char* text);

// Checks that every text of the model has a written form that reads back:
// no double quote or line break, at most 2047 characters, finite numbers.
// Returns "" when all is well, else a message naming the problem.
std::string CheckWritable(const CEntityFile& file);

// Deletes the process-wide tokenizer, so the next user starts afresh.
void ReleaseTokenizer();
