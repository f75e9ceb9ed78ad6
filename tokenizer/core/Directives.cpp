// Tokenizer library: preprocessor directives, definitions and conditionals.
#include "TokenizerInternals.h"
#include "Tokens.h"

#include <filesystem>
#include <string>
#include <system_error>

// Carries out '#' directives and keeps the definitions and conditionals they create. ReadDirective
// reads the word after the '#', finds its id and acts on it, changing the definition table, the
// stack of conditional states or the input itself. An included file or an expanded definition
// becomes a new stream on top of the stack, so its text is read before the rest of the text below
// it. The innermost conditional state decides whether a directive is skipped, and that is why a
// conditional inside skipped text still pushes a state.
inline namespace TOKENIZER_NS {

namespace {

enum { kInclude = TK_USER, kIfdef, kIfndef, kEndif, kElse, kDefine, kUndefine };
const KeywordEntry kDirectives[] = {
    {"include", kInclude}, {"ifdef", kIfdef},   {"ifndef", kIfndef},     {"endif", kEndif},
    {"else", kElse},       {"define", kDefine}, {"undefine", kUndefine}, {"", -1},
};

}  // namespace

// ---- definitions and conditional states -------------------------------------

CSymbolTable::~CSymbolTable() {
    // Gives up the table's own reference to each definition.
    for (auto& e : m_Map) e.second->Release();
}

// A name already present is left alone and false comes back; the table then takes no reference,
// and the new definition still belongs to the caller.
bool CSymbolTable::Add(CDirectiveSymbol* definition) {
    return m_Map.emplace(definition->m_sName, definition).second;
}

CDirectiveSymbol* CSymbolTable::Find(std::string_view name) {
    auto it = m_Map.find(name);
    return it == m_Map.end() ? nullptr : it->second;
}

void CSymbolTable::Remove(std::string_view name) {
    auto it = m_Map.find(name);
    if (it == m_Map.end()) return;
    // Unlinked before the release, so the map never holds a freed pointer. The object itself lives
    // on while a stream still reads its body.
    CDirectiveSymbol* d = it->second;
    m_Map.erase(it);
    d->Release();
}

// Switches between the two branches once; a second #else returns false and the caller reports it.
bool CTokenizerState::OnElse() {
    if (m_bElseSeen) return false;
    m_bElseSeen = true;
    m_bSkipping = !m_bSkipping;
    return true;
}

// Unlike the base version this does not flip the state: the conditional lies inside skipped text,
// so both of its branches stay skipped.
bool CTokenizerHolderState::OnElse() {
    if (m_bElseSeen) return false;
    m_bElseSeen = true;
    return true;
}

// ---- directives ---------------------------------------------------------------

CToken* CBaseTokenizer::ReadDirectiveName() {
    // Expansion is off while the name is read, so that a name already defined arrives as itself
    // and not as its body.
    bool saved = m_bNoExpand;
    m_bNoExpand = true;
    CToken* t = ReadToken();
    m_bNoExpand = saved;
    return t;
}

// Returns null once the directive is carried out or reported, and an end token when the input runs
// out first.
CToken* CBaseTokenizer::ReadDirective() {
    // A '#' alone on its line ends there.
    int c;
    for (;;) {
        if (!NextChar(c)) {
            // Running dry without the input having ended means that a definition body stopped
            // right after its '#'.
            if (InputEnded()) return MakeEnd();
            Error(TKERR_INVALID_DIRECTIVE);
            return nullptr;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '\n') {
            Error(TKERR_INVALID_DIRECTIVE);
            return nullptr;
        }
        PutBackChar(c);
        break;
    }
    // The destructor lowers the count again on each way out, early returns and exceptions
    // included.
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(d) { ++n; }
        ~Depth() { --n; }
    } depth(m_nDirectiveDepth);

    CToken* word = ReadToken();
    if (word->GetType() == TK_END) return word;
    if (word->GetType() != TK_IDENTIFIER) {
        Error(TKERR_INVALID_DIRECTIVE);
        word->Release();
        SkipToEndOfLine();
        return nullptr;
    }
    int id = FindKeyword(kDirectives, word->GetString(), false);
    word->Release();
    const bool skipping = m_pStates && m_pStates->IsSkipping();
    auto readName = [&]() -> CToken* {
        CToken* name = ReadDirectiveName();
        if (name->GetType() != TK_IDENTIFIER) {
            Error(TKERR_EXPECTED_IDENTIFIER);
            name->Release();
            SkipToEndOfLine();
            return nullptr;
        }
        return name;
    };
    switch (id) {
    case kInclude: {
        if (skipping) break;
        CToken* t = GetToken(0, 0);
        if (t->GetType() == TK_STRING) {
            // The file lands on top of the current stream, so whatever follows on this line is
            // read after the file's end.
            IncludeFile(t->GetString());
        } else {
            Error(TKERR_INCLUDE_NOT_FOUND);
            SkipToEndOfLine();
        }
        t->Release();
        break;
    }
    case kIfdef:
    case kIfndef: {
        CTokenizerState* state;
        if (skipping) {
            // The name is not looked up here, but a state must still be pushed, or the matching
            // #endif would close the outer conditional.
            state = new CTokenizerHolderState;
        } else {
            CToken* name = readName();
            if (!name) break;
            bool defined = m_Definitions.Find(name->GetString()) != nullptr;
            name->Release();
            // The argument says whether to skip: #ifdef of a defined name passes false and its
            // text is read, #ifndef of the same name passes true.
            state = new CTokenizerState(id == kIfdef ? !defined : defined);
        }
        state->m_pNext = m_pStates;
        m_pStates = state;
        break;
    }
    case kEndif:
        if (!m_pStates) {
            Error(TKERR_UNMATCHED_DIRECTIVE);
        } else {
            CTokenizerState* s = m_pStates;
            m_pStates = s->m_pNext;
            s->Release();
        }
        break;
    case kElse:
        if (!m_pStates || !m_pStates->OnElse()) Error(TKERR_UNMATCHED_DIRECTIVE);
        break;
    case kDefine: {
        if (skipping) break;
        CToken* name = readName();
        if (!name) break;
        CDirectiveSymbol* d = new CDirectiveSymbol(name->GetString());
        name->Release();
        std::string body;
        while (NextChar(c) && c != '\n') body.push_back(char(c));
        d->SetBody(body);
        // The first definition of a name stands; a repeated one is dropped here by releasing its
        // only reference.
        if (!m_Definitions.Add(d)) d->Release();
        break;
    }
    case kUndefine: {
        if (skipping) break;
        CToken* name = readName();
        if (!name) break;
        m_Definitions.Remove(name->GetString());
        name->Release();
        break;
    }
    default:
        Error(TKERR_INVALID_DIRECTIVE);
        SkipToEndOfLine();
        break;
    }
    return nullptr;
}

bool CBaseTokenizer::ExpandDefine(CDirectiveSymbol* definition) {
    int depth = 0;
    for (CParseStream* s = m_pStreams; s; s = s->m_pNext) {
        // Refuses a definition whose body is already being read at some level, so A defined
        // through B and B through A comes to a stop.
        if (s->IsExpanding(definition)) return false;
        if (s->m_bBoundary && ++depth >= kMaxDefineDepth) return false;
    }
    CParseDefine* d = new CParseDefine;
    d->Open(definition);
    Push(d);
    return true;
}

namespace {
// Reduces different spellings of one path to one string for comparing. If the file system reports
// an error, the path is only tidied as text, so "a/../b" becomes "b".
std::string FileIdentity(const char* name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(fs::path(name), ec);
    return ec ? fs::path(name).lexically_normal().string() : canon.string();
}
}  // namespace

// Only files still on the stack are compared, so one file may be included twice in a row but not
// from within itself.
void CBaseTokenizer::IncludeFile(const char* name) {
    int files = 0;
    std::string identity = FileIdentity(name);
    for (CParseStream* s = m_pStreams; s; s = s->m_pNext) {
        CParseFile* f = s->AsFile();
        if (!f) continue;
        if (f->m_sIdentity.empty()) f->m_sIdentity = FileIdentity(f->m_pName);
        // A file already being read, or too deep a nesting, is not included.
        if (++files >= kMaxIncludeDepth || f->m_sIdentity == identity) {
            Error(TKERR_INCLUDE_NOT_FOUND);
            return;
        }
    }
    // The result can be ignored, because a failed open has already reported its error.
    AddParseFile(name, 0);
}

}  // namespace TOKENIZER_NS
