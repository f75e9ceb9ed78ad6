// Reading entity files through the tokenizer.
#include "EntityFile.h"

#include "PathName.h"
#include "MessageSink.h"
#include "TokenizerUse.h"

namespace {

constexpr unsigned kEntityFileFlags = 0xDC140;
constexpr unsigned kKeywordStrings = 0x10000;
constexpr int kTokenEnd = -1;
constexpr int kTokenString = 4;

// A value that the reader refuses (for example a quoted triple that does
// not hold three numbers); handled like a tokenizer error.
struct SValueError {
    std::string text;
};

// Reads a three-number value: a quoted text holding exactly three numbers,
// or three bare numbers. A quoted empty text gives false (nothing read).
bool ReadTriple(CTokenizer* tk, float& x, float& y, float& z) {
    CToken* t = tk->GetToken(0, 0);
    if (t->GetType() == kTokenString) {
        std::string text = t->GetString();
        t->Release();
        if (text.empty()) return false;
        if (!ParseNumberTriple(text, x, y, z)) throw SValueError{text};
        return true;
    }
    tk->PutBackToken(t, false, nullptr);
    x = tk->GetFloat(0, 0);
    y = tk->GetFloat(0, 0);
    z = tk->GetFloat(0, 0);
    return true;
}

std::string TokenText(CTokenizer* tk) {
    CToken* t = tk->GetToken(0, 0);
    std::string text = t->GetString() ? t->GetString() : "";
    t->Release();
    return text;
}

// Drops one brace block (the "{" must come next) without recursion.
void SkipBracedBlock(CTokenizer* tk) {
    CToken* t = tk->GetToken(0, 0);
    if (t->GetType() != ENT_SYM_OPEN) {
        tk->PutBackToken(t, false, nullptr);
        return;
    }
    t->Release();
    SkipBlockRest(tk, ENT_SYM_OPEN, ENT_SYM_CLOSE);
}

// Reads one token of the given key table and returns its type.
int ReadKey(CTokenizer* tk, const KeywordEntry* table, unsigned set) {
    CToken* t = tk->GetToken(table, set, 0);
    int type = t->GetType();
    t->Release();
    return type;
}

}  // namespace

// Reads the keys of a block up to its closing brace, handing each to
// handle; a key that handle refuses gives the block's message and skips the
// rest of the file. An unclosed block marks the file as read in part.
template <class Handler>
void CEntityFile::ReadBlockKeys(CTokenizer* tk, const KeywordEntry* table, unsigned set, const char* unknownMessage,
                                Handler&& handle) {
    for (;;) {
        int key = ReadKey(tk, table, set);
        if (key == ENT_SYM_CLOSE) return;
        if (key == kTokenEnd) {
            m_loadStatus = ELoadStatus::Incomplete;
            return;
        }
        if (!handle(key)) {
            Report(unknownMessage);
            tk->SkipToToken(-1);
        }
    }
}

void CEntityFile::Report(const std::string& message) {
    m_loadStatus = ELoadStatus::Incomplete;
    ShowMessage(m_messages, message);
}

bool CEntityFile::Load() {
    std::string path = GetPath();
    if (path.empty()) return false;
    CTokenizer* tk = GetFreshTokenizer();
    tk->CleanUp();
    tk->SetSymbols(g_EntSymbolTable);
    tk->SetFlags(kEntityFileFlags);
    if (!tk->AddParseFile(base::NativePath(path).c_str(), 0)) {
        m_loadStatus = ELoadStatus::NotOpened;
        return false;
    }
    m_loadStatus = ELoadStatus::Complete;

    for (;;) {
        int type = ReadKey(tk, g_EntTopLevelTable, 0);
        if (type == kTokenEnd) break;
        if (type == ENT_KEY_QUAVERED) {
            ParseHeader(tk);
        } else if (type == ENT_KEY_ENTITY) {
            if (CEntity* e = ParseEntity(tk)) AddEntity(e);
        } else {
            Report("Error parsing quaverEdfile->");
            tk->SkipToToken(-1);
        }
    }
    // Text the tokenizer had to skip (it reports such errors and reads on).
    if (ReportedTokenizerErrors(tk) > 0) m_loadStatus = ELoadStatus::Incomplete;
    return m_loadStatus == ELoadStatus::Complete;
}

void CEntityFile::ParseHeader(CTokenizer* tk) {
    const KeywordEntry* previous = tk->SetKeywords(g_EntHeaderKeyTable);
    try {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        tk->ExpectToken(ENT_KEY_VERSION, 0, 0);
        m_version = tk->GetFloat(0, 0);
        tk->ExpectToken(ENT_SYM_CLOSE, 0, 0);
    } catch (CTokenizerExceptionError* e) {
        Report("Error parsing QuaverEd header -- " + TakeErrorText(e));
    }
    tk->SetKeywords(previous);
}

CEntity* CEntityFile::ParseEntity(CTokenizer* tk) {
    CEntity* entity = new CEntity;
    std::string errorText;
    try {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntEntityKeyTable, kKeywordStrings, "Error parsing quaverEdfile entity.", [&](int key) {
            float x = 0, y = 0, z = 0;
            switch (key) {
            case ENT_KEY_CLASSNAME: entity->SetClassname(TokenText(tk).c_str()); break;
            case ENT_KEY_DESIGNER_COMMENT: entity->SetDesignerComment(TokenText(tk).c_str()); break;
            case ENT_KEY_SKINFILE: entity->SetSkinFile(TokenText(tk).c_str()); break;
            case ENT_KEY_HEALTH: entity->SetHealth(LeadingInteger(TokenText(tk).c_str())); break;
            case ENT_KEY_EXPLOSION_HEALTH: entity->SetExplosionHealth(LeadingInteger(TokenText(tk).c_str())); break;
            case ENT_KEY_BBOX_MIN_EXTENT:
                if (ReadTriple(tk, x, y, z)) entity->SetBBoxMinExtent(x, y, z);
                break;
            case ENT_KEY_BBOX_MAX_EXTENT:
                if (ReadTriple(tk, x, y, z)) entity->SetBBoxMaxExtent(x, y, z);
                break;
            case ENT_KEY_BBOX_MIN_SHOT:
                if (ReadTriple(tk, x, y, z)) entity->SetBBoxMinShotAt(x, y, z);
                break;
            case ENT_KEY_BBOX_MAX_SHOT:
                if (ReadTriple(tk, x, y, z)) entity->SetBBoxMaxShotAt(x, y, z);
                break;
            case ENT_KEY_PHYSICS_TYPE: entity->SetPhysicsType(tk->GetKeyword(g_PhysicsTypeTable, 0, 0)); break;
            case ENT_KEY_SKIN: entity->SetSkinVariations(tk->GetInteger(0, 0)); break;
            case ENT_KEY_DEFY_GRAVITY: entity->SetDefyGravity(TokenText(tk) != "0"); break;
            case ENT_KEY_USE_EXPLOSION_HEALTH: entity->SetUseExplosionHealth(TokenText(tk) != "0"); break;
            case ENT_KEY_NOTHING_COLLIDES: entity->SetNothingCollides(TokenText(tk) != "0"); break;
            case ENT_KEY_LOADMODEL: entity->SetLoadModel(ParseLoadModel(tk)); break;
            case ENT_KEY_EVENT:
                if (CEntityEvent* ev = ParseEvent(tk)) {
                    if (EventSlotForId(KeywordIdByName(g_EventNameTable, ev->GetName())) < 0)
                        m_loadStatus = ELoadStatus::Incomplete;
                    entity->SetEvent(ev, m_messages);
                }
                break;
            default: return false;
            }
            return true;
        });
        return entity;
    } catch (CTokenizerExceptionError* e) {
        errorText = TakeErrorText(e);
    } catch (const SValueError& e) {
        errorText = e.text;
    }
    Report("Error parsing entity -- " + errorText);
    delete entity;
    return nullptr;
}

CLoadModel* CEntityFile::ParseLoadModel(CTokenizer* tk) {
    CLoadModel* lm = new CLoadModel;
    try {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntLoadModelKeyTable, 0, "Error parsing quaverEdfile loadmodel.", [&](int key) {
            if (key == ENT_KEY_NAME)
                lm->SetName(TakeTokenizerText(tk->GetString(0, 0, false, false)).c_str());
            else if (key == ENT_KEY_MODELFILE)
                lm->SetModelFile(TakeTokenizerText(tk->GetString(0, 0, false, false)).c_str());
            else
                return false;
            return true;
        });
        return lm;
    } catch (CTokenizerExceptionError* e) {
        Report("Error parsing loadmodel -- " + TakeErrorText(e));
    }
    delete lm;
    return nullptr;
}

CEntityEvent* CEntityFile::ParseEvent(CTokenizer* tk) {
    CEntityEvent* ev = new CEntityEvent;
    try {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntEventKeyTable, 0, "Error parsing quaverEdfile event.", [&](int key) {
            if (key == ENT_KEY_NAME)
                ev->SetName(TakeTokenizerText(tk->GetString(0, 0, false, false)).c_str());
            else if (key == ENT_KEY_HOOK)
                ev->AddHook(ParseHook(tk, 1));
            else
                return false;
            return true;
        });
        return ev;
    } catch (CTokenizerExceptionError* e) {
        Report("Error parsing event -- " + TakeErrorText(e));
    }
    delete ev;
    return nullptr;
}

CQuaverEdHook* CEntityFile::ParseHook(CTokenizer* tk, int depth) {
    if (depth > kMaxHookDepth) {
        Report("Error parsing hook -- hooks nested deeper than " + std::to_string(kMaxHookDepth) + " levels");
        SkipBracedBlock(tk);
        return nullptr;
    }
    int type = -1;
    try {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        tk->GetKeyword(g_EntHookHeadKeyTable, 0, 0);
        type = tk->GetKeyword(g_HookTypeNameTable, 0, 0);
    } catch (CTokenizerExceptionError* e) {
        Report("Error parsing hook -- " + TakeErrorText(e));
        return nullptr;
    }
    return ParseHookBody(tk, type, depth);
}

CQuaverEdHook* CEntityFile::ParseHookBody(CTokenizer* tk, int type, int depth) {
    CQuaverEdHook* hook = CreateHook(type);
    const KeywordEntry* keys = HookKeyTable(type);
    if (!hook || !keys) {
        delete hook;
        Report("Error parsing hook -- ");
        return nullptr;
    }
    std::string errorText;
    try {
        ReadBlockKeys(tk, keys, 0, "Error parsing quaverEdfile event.", [&](int key) {
            if (key == ENT_KEY_HOOK) {
                hook->AddSubHook(ParseHook(tk, depth + 1));
                return true;
            }
            if (key == HOOK_KEY_COMMENT) {
                hook->SetComment(TakeTokenizerText(tk->GetString(0, 0, false, false)).c_str());
                return true;
            }
            if (key == HOOK_KEY_EXECUTION_CONDITION) {
                hook->SetCondition(tk->GetKeyword(g_ExecConditionTable, 0, 0));
                return true;
            }
            int index = hook->FindParamByKey(key);
            const SHookFieldDesc* d = hook->GetParamDesc(index);
            if (!d) return false;
            switch (d->type) {
            case EHookField::Text: hook->SetTextParam(index, TakeTokenizerText(tk->GetIdentifier(0, 0)).c_str()); break;
            case EHookField::Float: hook->SetFloatParam(index, tk->GetFloat(0, 0)); break;
            case EHookField::Int: hook->SetIntParam(index, tk->GetInteger(0, 0)); break;
            case EHookField::Bool: hook->SetBoolParam(index, tk->GetBoolean(0, 0)); break;
            case EHookField::Enum: hook->SetIntParam(index, tk->GetKeyword(d->table, 0, 0)); break;
            case EHookField::Vec3: {
                float x = 0, y = 0, z = 0;
                ReadTriple(tk, x, y, z);
                hook->SetFloatParam(index, x, 0);
                hook->SetFloatParam(index, y, 1);
                hook->SetFloatParam(index, z, 2);
                break;
            }
            }
            return true;
        });
        return hook;
    } catch (CTokenizerExceptionError* e) {
        errorText = TakeErrorText(e);
    } catch (const SValueError& e) {
        errorText = e.text;
    }
    Report("Error parsing hook -- " + errorText);
    delete hook;
    return nullptr;
}
