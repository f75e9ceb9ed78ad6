// Reading entity files through the tokenizer.
#include "EntityFile.h"

#include "EntityValues.h"
#include "PathName.h"
#include "TokenizerOwnership.h"
#include "TokenizerReports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Entity files: a quoted text that equals a key of the table in force reads
// as that key; texts are taken without escapes and give the typed reads
// their values; bare words may begin with a digit and hold dots, slashes and
// backslashes, so unquoted file names read as one word.
constexpr uint32_t kEntityFileFlags = TKF_NO_ESCAPES | TKF_QUOTED_VALUES | TKF_KEYWORD_STRINGS | TKF_SLASH_IDENTIFIERS |
                                      TKF_DOT_IDENTIFIERS | TKF_IGNORE_CASE | TKF_DIGIT_IDENTIFIERS;

// A value that the reader refuses (for example a quoted triple that does
// not hold three numbers); handled like a tokenizer error.
struct SValueError {
    std::string text;
};

// Runs read(); the text of the tokenizer error or refused value it threw,
// or none when it ran to its end.
template <class Read>
std::optional<std::string> CatchReadError(Read&& read) {
    try {
        if (std::optional<TokenizerError> error = CatchTokenizerError(std::forward<Read>(read))) return error->text;
    } catch (const SValueError& e) {
        return e.text;
    }
    return std::nullopt;
}

// Shows each error the tokenizer reports and reads past (an over-long
// text, an unknown directive, a missing include, ...) with the file's name,
// and counts them: the file was then read only in part.
class CTokenizerErrorReport : public CTokenizerErrorSink {
  public:
    CTokenizerErrorReport(const std::string& path, CMessageSink* messages) : m_path(path), m_messages(messages) {}
    // Errors count from here on (not those of opening the file).
    void Start() { m_started = true; }
    void OnTokenizerError(int, const char* message, int) override {
        if (!m_started) return;
        ++m_count;
        ShowMessage(m_messages, "Error reading " + m_path + ": " + message);
    }
    int Count() const { return m_count; }

  private:
    std::string m_path;
    CMessageSink* m_messages;
    bool m_started = false;
    int m_count = 0;
};

// The line of the first zero byte of a file, or 0 when it has none (or
// cannot be read). The tokenizer would end a quoted value there without a
// word. Read in blocks, as the tokenizer reads the file again itself; the
// lines are counted only when there is a zero byte.
int FirstZeroByteLine(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    char block[65536];
    unsigned long long offset = 0;
    bool found = false;
    std::size_t n;
    while (!found && (n = std::fread(block, 1, sizeof block, f)) > 0) {
        if (const void* zero = std::memchr(block, 0, n)) {
            offset += static_cast<unsigned long long>(static_cast<const char*>(zero) - block);
            found = true;
        } else {
            offset += n;
        }
    }
    int line = 0;
    if (found && std::fseek(f, 0, SEEK_SET) == 0) {
        line = 1;
        while (offset > 0 && (n = std::fread(block, 1, std::min<unsigned long long>(offset, sizeof block), f)) > 0) {
            line += static_cast<int>(std::count(block, block + n, '\n'));
            offset -= n;
        }
    }
    std::fclose(f);
    return line;
}

// Reads a three-number value: a quoted text holding exactly three numbers,
// or three bare numbers. A quoted empty text gives false (nothing read).
bool ReadTriple(CTokenizer* tk, float& x, float& y, float& z) {
    TokenPtr t(tk->GetToken(0, 0));
    if (t->GetType() == TK_STRING) {
        std::string text = t->GetString();
        if (text.empty()) return false;
        if (!ParseNumberTriple(text, x, y, z)) throw SValueError{text};
        return true;
    }
    PutBack(tk, std::move(t));
    x = tk->GetFloat(0, 0);
    y = tk->GetFloat(0, 0);
    z = tk->GetFloat(0, 0);
    return true;
}

// The text of the next token, of any kind.
std::string NextTokenText(CTokenizer* tk) {
    TokenPtr t(tk->GetToken(0, 0));
    return t->GetString() ? t->GetString() : "";
}

// Drops one brace block (the "{" must come next) without recursion.
void SkipBracedBlock(CTokenizer* tk) {
    TokenPtr t(tk->GetToken(0, 0));
    if (t->GetType() != ENT_SYM_OPEN) {
        PutBack(tk, std::move(t));
        return;
    }
    t.reset();
    // An unclosed block ends the input.
    CatchTokenizerError([&] { tk->SkipToBlockEnd(ENT_SYM_OPEN, ENT_SYM_CLOSE); });
}

// Reads one token of the given key table and returns its type.
int ReadKey(CTokenizer* tk, const KeywordEntry* table, uint32_t set) {
    TokenPtr t(tk->GetToken(table, set, 0));
    return t->GetType();
}

}  // namespace

void ReleaseTokenizer() {
    if (g_pTokenizer) g_pTokenizer->Delete();
}

// Reads the keys of a block up to its closing brace, handing each to
// handle; a key that handle refuses gives the block's message and skips the
// rest of the file. An unclosed block marks the file as read in part.
template <class Handler>
void CEntityFile::ReadBlockKeys(CTokenizer* tk, const KeywordEntry* table, unsigned set, const char* unknownMessage,
                                Handler&& handle) {
    for (;;) {
        int key = ReadKey(tk, table, set);
        if (key == ENT_SYM_CLOSE) return;
        if (key == TK_END) {
            m_loadStatus = ELoadStatus::Incomplete;
            return;
        }
        if (!handle(key)) {
            Report(unknownMessage);
            tk->SkipToToken(TK_END);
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
    // A fresh tokenizer for every file, so that no name an earlier file
    // defined carries over.
    CTokenizerErrorReport errors(path, m_messages);
    CTokenizer* tk = CreateReportingTokenizer(&errors);
    struct SDetach {
        CTokenizer* tk;
        ~SDetach() { DetachTokenizerErrorSink(tk); }
    } detach{tk};
    tk->CleanUp();
    tk->SetSymbols(g_EntSymbolTable);
    tk->SetFlags(kEntityFileFlags);
    // Only a regular file is opened; one that cannot be opened shows nothing.
    std::string native = base::NativePath(path);
    if (!tk->AddParseFile(native.c_str(), 0)) {
        m_loadStatus = ELoadStatus::NotOpened;
        return false;
    }
    errors.Start();
    m_loadStatus = ELoadStatus::Complete;
    if (int line = FirstZeroByteLine(native))
        Report("Error reading " + path + ": the file holds a zero byte (line " + std::to_string(line) + ")");

    for (;;) {
        int type = ReadKey(tk, g_EntTopLevelTable, 0);
        if (type == TK_END) break;
        if (type == ENT_KEY_QUAVERED) {
            ParseHeader(tk);
        } else if (type == ENT_KEY_ENTITY) {
            if (CEntity* e = ParseEntity(tk)) AddEntity(e);
        } else {
            Report("Error parsing quaverEdfile->");
            tk->SkipToToken(TK_END);
        }
    }
    if (errors.Count() > 0) m_loadStatus = ELoadStatus::Incomplete;
    return m_loadStatus == ELoadStatus::Complete;
}

void CEntityFile::ParseHeader(CTokenizer* tk) {
    KeywordTableScope keys(tk, g_EntHeaderKeyTable);
    if (std::optional<TokenizerError> error = CatchTokenizerError([&] {
            tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
            tk->ExpectToken(ENT_KEY_VERSION, 0, 0);
            m_version = tk->GetFloat(0, 0);
            tk->ExpectToken(ENT_SYM_CLOSE, 0, 0);
        }))
        Report("Error parsing QuaverEd header -- " + error->text);
}

CEntity* CEntityFile::ParseEntity(CTokenizer* tk) {
    auto entity = std::make_unique<CEntity>();
    std::optional<std::string> error = CatchReadError([&] {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntEntityKeyTable, TKF_KEYWORD_STRINGS, "Error parsing quaverEdfile entity.", [&](int key) {
            float x = 0, y = 0, z = 0;
            switch (key) {
            case ENT_KEY_CLASSNAME: entity->SetClassname(NextTokenText(tk).c_str()); break;
            case ENT_KEY_DESIGNER_COMMENT: entity->SetDesignerComment(NextTokenText(tk).c_str()); break;
            case ENT_KEY_SKINFILE: entity->SetSkinFile(NextTokenText(tk).c_str()); break;
            case ENT_KEY_HEALTH: entity->SetHealth(LeadingInteger(NextTokenText(tk).c_str())); break;
            case ENT_KEY_EXPLOSION_HEALTH: entity->SetExplosionHealth(LeadingInteger(NextTokenText(tk).c_str())); break;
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
            case ENT_KEY_DEFY_GRAVITY: entity->SetDefyGravity(NextTokenText(tk) != "0"); break;
            case ENT_KEY_USE_EXPLOSION_HEALTH: entity->SetUseExplosionHealth(NextTokenText(tk) != "0"); break;
            case ENT_KEY_NOTHING_COLLIDES: entity->SetNothingCollides(NextTokenText(tk) != "0"); break;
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
    });
    if (!error) return entity.release();
    Report("Error parsing entity -- " + *error);
    return nullptr;
}

CLoadModel* CEntityFile::ParseLoadModel(CTokenizer* tk) {
    auto lm = std::make_unique<CLoadModel>();
    std::optional<TokenizerError> error = CatchTokenizerError([&] {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntLoadModelKeyTable, 0, "Error parsing quaverEdfile loadmodel.", [&](int key) {
            if (key == ENT_KEY_NAME)
                lm->SetName(TakeText(tk->GetString(0, 0, false, false)).c_str());
            else if (key == ENT_KEY_MODELFILE)
                lm->SetModelFile(TakeText(tk->GetString(0, 0, false, false)).c_str());
            else
                return false;
            return true;
        });
    });
    if (!error) return lm.release();
    Report("Error parsing loadmodel -- " + error->text);
    return nullptr;
}

CEntityEvent* CEntityFile::ParseEvent(CTokenizer* tk) {
    auto ev = std::make_unique<CEntityEvent>();
    std::optional<TokenizerError> error = CatchTokenizerError([&] {
        tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
        ReadBlockKeys(tk, g_EntEventKeyTable, 0, "Error parsing quaverEdfile event.", [&](int key) {
            if (key == ENT_KEY_NAME)
                ev->SetName(TakeText(tk->GetString(0, 0, false, false)).c_str());
            else if (key == ENT_KEY_HOOK)
                ev->AddHook(ParseHook(tk, 1));
            else
                return false;
            return true;
        });
    });
    if (!error) return ev.release();
    Report("Error parsing event -- " + error->text);
    return nullptr;
}

CQuaverEdHook* CEntityFile::ParseHook(CTokenizer* tk, int depth) {
    if (depth > kMaxHookDepth) {
        Report("Error parsing hook -- hooks nested deeper than " + std::to_string(kMaxHookDepth) + " levels");
        SkipBracedBlock(tk);
        return nullptr;
    }
    int type = -1;
    if (std::optional<TokenizerError> error = CatchTokenizerError([&] {
            tk->ExpectToken(ENT_SYM_OPEN, 0, 0);
            tk->GetKeyword(g_EntHookHeadKeyTable, 0, 0);
            type = tk->GetKeyword(g_HookTypeNameTable, 0, 0);
        })) {
        Report("Error parsing hook -- " + error->text);
        return nullptr;
    }
    return ParseHookBody(tk, type, depth);
}

CQuaverEdHook* CEntityFile::ParseHookBody(CTokenizer* tk, int type, int depth) {
    std::unique_ptr<CQuaverEdHook> hook(CreateHook(type));
    const KeywordEntry* keys = HookKeyTable(type);
    if (!hook || !keys) {
        Report("Error parsing hook -- ");
        return nullptr;
    }
    std::optional<std::string> error = CatchReadError([&] {
        ReadBlockKeys(tk, keys, 0, "Error parsing quaverEdfile event.", [&](int key) {
            if (key == ENT_KEY_HOOK) {
                hook->AddSubHook(ParseHook(tk, depth + 1));
                return true;
            }
            if (key == HOOK_KEY_COMMENT) {
                hook->SetComment(TakeText(tk->GetString(0, 0, false, false)).c_str());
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
            case EHookField::Text: hook->SetTextParam(index, TakeText(tk->GetIdentifier(0, 0)).c_str()); break;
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
    });
    if (!error) return hook.release();
    Report("Error parsing hook -- " + *error);
    return nullptr;
}
