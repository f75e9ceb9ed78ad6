// Tokenizer library: the tokenizer object (the singleton, set-up, clean-up,
// flags and tables) and the token base class.
// Built twice: the full variant and, with TOKENIZER_REDUCED, the reduced one.
#include "TokenizerInternals.h"
#include "Tokens.h"

#include <algorithm>
#include <cstring>

// Creates, configures and tears down tokenizers, and returns released tokens to the free lists.
// GetTokenizer makes the global instance on first use, while CreateTokenizer leaves the global
// pointer alone. Delete is the full teardown: it releases streams, trie, queued tokens and
// directive states, empties the free lists, then destroys the object.
inline namespace TOKENIZER_NS {

CTokenizer* g_pTokenizer = nullptr;

// ---- tokens -------------------------------------------------------------------

void CBaseToken::Clear() {
    if (m_pText) m_pText[0] = 0;
    m_nLength = 0;
    m_pLink = nullptr;
}

void CBaseToken::Recycle() {
    m_pLink = FreeList<CBaseToken>::head;
    FreeList<CBaseToken>::head = this;
}

// Clear must come first: it nulls m_pLink, which Recycle then sets to chain the token into its
// list.
void CBaseToken::Release() {
    Clear();
    Recycle();
}

void EmptyTokenFreeLists() {
    EmptyList<CBaseToken>();
    EmptyList<CCharToken>();
    EmptyList<CStringToken>();
    EmptyList<CIdentifierToken>();
    EmptyList<CCommentToken>();
    EmptyList<CSpaceToken>();
    EmptyList<CUserToken>();
    EmptyList<CUndefinedToken>();
    EmptyList<CIntToken>();
    EmptyList<CFloatToken>();
}

// ---- the tokenizer ------------------------------------------------------------

CTokenizer* GetTokenizer() {
    if (!g_pTokenizer) g_pTokenizer = CreateTokenizer(0);
    return g_pTokenizer;
}

CBaseTokenizer* CreateTokenizer(uint32_t flags) {
    CBaseTokenizer* t = new CBaseTokenizer;
    t->Init(flags);
    return t;
}

CBaseTokenizer::CBaseTokenizer() {
    m_sWord.reserve(256);
    std::fill(std::begin(m_aSingle), std::end(m_aSingle), -1);
}

CBaseTokenizer::~CBaseTokenizer() {
    if (g_pTokenizer == this) g_pTokenizer = nullptr;
}

// Overwrites the pointers without freeing anything, so it is meant for a new or cleaned-up object.
void CBaseTokenizer::Init(uint32_t flags) {
    m_pStreams = nullptr;
    m_cur = m_end = nullptr;
    m_pKeywords = nullptr;
    m_pSymbols = nullptr;
    m_pTrie = nullptr;
    m_pPutBack = nullptr;
    m_pStates = nullptr;
    m_nFlags = flags;
}

void CBaseTokenizer::Delete() {
    DoCleanUp();
    // Comes after DoCleanUp, which puts tokens on these lists. The lists are shared, so spare
    // tokens left by other tokenizers go too.
    EmptyTokenFreeLists();
    EmptyStreamFreeLists();
    if (g_pTokenizer == this) g_pTokenizer = nullptr;
    delete this;
}

#if !defined(TOKENIZER_REDUCED)
void CBaseTokenizer::CleanUp() {
    DoCleanUp();
}
#endif

void CBaseTokenizer::DoCleanUp() {
    while (m_pStreams) Pop();
    ReleaseTrie();
    while (CBaseToken* t = m_pPutBack) {
        m_pPutBack = t->m_pLink;
        t->Release();
    }
    // Each state still open here is a conditional without its end, and is reported once.
    while (CTokenizerState* s = m_pStates) {
        Error(TKERR_UNMATCHED_DIRECTIVE);
        m_pStates = s->m_pNext;
        s->Release();
    }
}

uint32_t CBaseTokenizer::SetFlags(uint32_t flags) {
    uint32_t old = m_nFlags;
    m_nFlags = flags;
    return old;
}

// Keeps the pointer, not a copy, so the table must outlive its use. The old table is returned so
// that a caller can restore it.
const KeywordEntry* CBaseTokenizer::SetKeywords(const KeywordEntry* table) {
    const KeywordEntry* old = m_pKeywords;
    m_pKeywords = table;
    return old;
}

}  // namespace TOKENIZER_NS
