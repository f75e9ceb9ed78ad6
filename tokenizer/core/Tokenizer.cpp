// Tokenizer library: streams, lexical reader, directives and typed reads.
// Built twice: the full variant and, with TOKENIZER_REDUCED, the reduced one.
#include "BaseTokenizer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

inline namespace TOKENIZER_NS {

#if defined(__GNUC__)
#define TOKENIZER_HOT [[gnu::always_inline]] inline
#define TOKENIZER_COLD [[gnu::noinline]]
#else
#define TOKENIZER_HOT inline
#define TOKENIZER_COLD
#endif

namespace {

constexpr bool kReduced = kReducedTokenizer;
// Flags the reduced variant ignores: keyword strings, colon identifiers,
// quoted values and no-escapes.
constexpr uint32_t kActiveFlags = kReduced ? 0x0FFFFu : 0xFFFFFu;
constexpr size_t kStringLimit = kReduced ? 383 : 2047;
constexpr size_t kRestOfLineLimit = kReduced ? 383 : 2047;
constexpr size_t kIdentifierLimit = kReduced ? 127 : 2047;
constexpr size_t kCommentLimit = kReduced ? 127 : 2047;
constexpr size_t kMessageLimit = 127;
constexpr int kMaxDefineDepth = 64;      // nested #define expansions
constexpr int kMaxIncludeDepth = 32;     // files open on the stack for #include
constexpr uint32_t kExponentCap = 1000;  // beyond this every value is 0 or inf already
constexpr uint32_t kWholeFileBlock = 1u << 20;
constexpr uint32_t kPathFlags = kReduced ? 0xE040u : 0x2E040u;

const KeywordEntry kDirectives[] = {
    {"include", 9}, {"ifdef", 10},  {"ifndef", 11},   {"endif", 12},
    {"else", 13},   {"define", 14}, {"undefine", 15}, {"", -1},
};
enum { DIR_INCLUDE = 9, DIR_IFDEF, DIR_IFNDEF, DIR_ENDIF, DIR_ELSE, DIR_DEFINE, DIR_UNDEFINE };

#if !defined(TOKENIZER_REDUCED)
const KeywordEntry kBooleanWords[] = {
    {"true", 9}, {"false", 10}, {"TRUE", 9}, {"FALSE", 10}, {"yes", 9}, {"no", 10},
    {"on", 9},   {"off", 10},   {"1", 9},    {"0", 10},     {"", -1},
};
#endif

inline bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(int c) {
    return ((c | 0x20) >= 'a') && ((c | 0x20) <= 'z');
}
struct LowerTable {
    unsigned char lower[256];
    LowerTable() {
        for (int c = 0; c < 256; ++c) lower[c] = (unsigned char)((c >= 'A' && c <= 'Z') ? c + 32 : c);
    }
};
const LowerTable kLower;
inline int Lower(int c) {
    return kLower.lower[(unsigned char)c];
}

bool EqualNoCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0 || Lower(a[i]) != Lower(b[i])) return false;
    }
    return b[i] == 0;
}

bool Equal(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (a[i] != b[i] || b[i] == 0) return false;
    }
    return b[i] == 0;
}

int FindKeyword(const KeywordEntry* table, std::string_view word, bool ignoreCase) {
    if (!table) return -1;
    if (word.empty()) {
        for (const KeywordEntry* e = table; e->id != -1; ++e)
            if (e->name && !*e->name) return e->id;
        return -1;
    }
    if (ignoreCase) {
        const int first = Lower(word[0]);
        for (const KeywordEntry* e = table; e->id != -1; ++e) {
            if (e->name && Lower(e->name[0]) == first && EqualNoCase(word, e->name)) return e->id;
        }
    } else {
        for (const KeywordEntry* e = table; e->id != -1; ++e) {
            if (e->name && e->name[0] == word[0] && Equal(word, e->name)) return e->id;
        }
    }
    return -1;
}

// Skips bytes up to 0x20 (white space and control bytes), eight at a time.
inline const unsigned char* SkipBlanks(const unsigned char* p, const unsigned char* e) {
    if (p<e&& * p> 0x20) return p;  // commonest: nothing to skip
    if constexpr (std::endian::native == std::endian::little) {
        while (e - p >= 8) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            // High bit of each byte set where the byte is above 0x20.
            uint64_t above = (((x & 0x7F7F7F7F7F7F7F7Full) + 0x5F5F5F5F5F5F5F5Full) | x) & 0x8080808080808080ull;
            if (above) return p + (std::countr_zero(above) >> 3);
            p += 8;
        }
    }
    while (p < e && *p <= 0x20) ++p;
    return p;
}

char* CopyText(const char* s, size_t n) {
    char* p = new char[n + 1];
    if (n) std::memcpy(p, s, n);
    p[n] = 0;
    return p;
}
char* CopyText(const char* s) {
    return CopyText(s ? s : "", s ? std::strlen(s) : 0);
}

// Fraction digits: value += d * weight, with weight = weight * 0.1 rounded
// to 32 bits at every digit. The products are precomputed.
struct FractionTable {
    static constexpr int kDigits = 128;
    double product[kDigits][10];
    FractionTable() {
        float weight = 1.0f;
        for (int k = 0; k < kDigits; ++k) {
            weight = float(weight * 0.1);
            for (int d = 0; d < 10; ++d) product[k][d] = double(float(d) * weight);
        }
    }
};
const FractionTable kFractions;
const FractionTable& Fractions() {
    return kFractions;
}

template <class T>
struct FreeList {
    static inline T* head = nullptr;
};

template <class T>
T* Take() {
    T* t = FreeList<T>::head;
    if (t) {
        FreeList<T>::head = static_cast<T*>(t->m_pLink);
        t->m_pLink = nullptr;
        return t;
    }
    return new T;
}

template <class T>
void EmptyList() {
    while (T* t = FreeList<T>::head) {
        FreeList<T>::head = static_cast<T*>(t->m_pLink);
        delete t;
    }
}

}  // namespace

CTokenizer* g_pTokenizer = nullptr;

const KeywordEntry g_TokenizerErrorTexts[] = {
    {"No Error", TKERR_NONE},
    {"Unknown Error", TKERR_UNKNOWN},
    {"Buffer creation failed", TKERR_BUFFER},
    {"Unrecognized symbol", TKERR_UNRECOGNIZED_SYMBOL},
    {"Duplicate symbol", TKERR_DUPLICATE_SYMBOL},
    {"String length exceeded", TKERR_STRING_LENGTH},
    {"Identifier length exceeded", TKERR_IDENTIFIER_LENGTH},
    {"Expected integer", TKERR_EXPECTED_INTEGER},
    {"Expected identifier", TKERR_EXPECTED_IDENTIFIER},
    {"Expected string", TKERR_EXPECTED_STRING},
    {"Expected char", TKERR_EXPECTED_CHAR},
    {"Expected keyword", TKERR_EXPECTED_KEYWORD},
    {"Expected float", TKERR_EXPECTED_FLOAT},
    {"Unexpected token", TKERR_UNEXPECTED_TOKEN},
    {"Invalid directive", TKERR_INVALID_DIRECTIVE},
    {"Include file not found", TKERR_INCLUDE_NOT_FOUND},
    {"Unmatched directive", TKERR_UNMATCHED_DIRECTIVE},
    {"Unexpected End of File", TKERR_UNEXPECTED_EOF},
    {"", -1},  // TKERR_MAX
};

// ---- token classes ----------------------------------------------------------

void CBaseToken::SetText(const char* text, size_t length) {
    if (length + 1 > m_nCapacity) {
        size_t cap = std::max<size_t>(length + 1, 32);
        char* p = new char[cap];
        delete[] m_pText;
        m_pText = p;
        m_nCapacity = uint32_t(cap);
    }
    if (length) std::memcpy(m_pText, text, length);
    m_pText[length] = 0;
    m_nLength = uint32_t(length);
}

void CBaseToken::Clear() {
    if (m_pText) m_pText[0] = 0;
    m_nLength = 0;
    m_pLink = nullptr;
}

void CBaseToken::Recycle() {
    m_pLink = FreeList<CBaseToken>::head;
    FreeList<CBaseToken>::head = this;
}

void CBaseToken::Release() {
    Clear();
    Recycle();
}

namespace {

#define TOKEN_RECYCLE(Class)             \
    void Recycle() override {            \
        m_pLink = FreeList<Class>::head; \
        FreeList<Class>::head = this;    \
    }

class CCharToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CCharToken)
    void Init(unsigned char c) {
        Clear();
        m_nType = TK_CHAR;
        char t[3] = {'\\', 0, 0};
        switch (c) {
        case 0: t[1] = '0'; break;
        case 7: t[1] = 'a'; break;
        case 8: t[1] = 'b'; break;
        case 9: t[1] = 't'; break;
        case 10: t[1] = 'n'; break;
        case 11: t[1] = 'v'; break;
        case 12: t[1] = 'f'; break;
        case 13: t[1] = 'r'; break;
        case 39: t[1] = '\''; break;
        case 63: t[1] = '?'; break;
        case 92: t[1] = '\\'; break;
        default: t[0] = char(c); break;
        }
        SetText(t, t[1] ? 2 : 1);
    }
};

class CTextToken : public CBaseToken {
  public:
    void Init(int type, std::string_view text) {
        m_pLink = nullptr;
        m_nType = type;
        SetText(text.data(), text.size());
    }
};

class CStringToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CStringToken)
};
class CIdentifierToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CIdentifierToken)
};
class CCommentToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CCommentToken)
};
class CSpaceToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CSpaceToken)
};
class CUserToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CUserToken)
};
class CUndefinedToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CUndefinedToken)
};

class CIntToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CIntToken)
    void Init(int32_t value) {
        m_pLink = nullptr;
        m_nType = TK_INT;
        m_nValue = value;
    }
    int GetInt() override { return m_nValue; }
    float GetFloat() override { return float(m_nValue); }
    double GetDouble() override { return double(m_nValue); }
    // Printed into the token's own buffer: the pointer stays valid.
    const char* GetString() override {
        std::snprintf(m_aText, sizeof m_aText, "%d", m_nValue);
        return m_aText;
    }
    int32_t m_nValue = 0;
    char m_aText[16] = {};
};

class CFloatToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CFloatToken)
    void Init(float value) {
        m_pLink = nullptr;
        m_nType = TK_FLOAT;
        m_dValue = value;
    }
    float GetFloat() override { return float(m_dValue); }
    double GetDouble() override { return m_dValue; }
    const char* GetString() override {
        std::snprintf(m_aText, sizeof m_aText, "%g", m_dValue);
        return m_aText;
    }
    double m_dValue = 0;
    char m_aText[32] = {};
};

CBaseToken* MakeEnd() {
    CBaseToken* t = Take<CBaseToken>();
    t->Clear();
    t->m_nType = TK_END;
    return t;
}

template <class T>
T* MakeText(int type, std::string_view text) {
    T* t = Take<T>();
    t->Init(type, text);
    return t;
}

CToken* MakeInt(uint32_t value, bool negative) {
    CIntToken* t = Take<CIntToken>();
    t->Init(int32_t(negative ? 0u - value : value));
    return t;
}

CToken* MakeFloat(double value, bool negative) {
    CFloatToken* t = Take<CFloatToken>();
    t->Init(float(negative ? -value : value));
    return t;
}

CToken* MakeEol() {
    return MakeText<CUserToken>(TK_EOL, "-EOLN-");
}

void EmptyFreeLists() {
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

// Put-back character and string streams have free lists of their own.
CParsePutBack* g_pFreePutBacks = nullptr;
CParseString* g_pFreeStrings = nullptr;

// ---- exception ------------------------------------------------------------

class CTokenizerException : public CTokenizerExceptionError {
  public:
#if !defined(TOKENIZER_REDUCED)
    CTokenizerException(const char* text, int code) : m_nCode(code), m_pText(CopyText(text)) {}
    ~CTokenizerException() override {
        delete[] m_pText;
    }
    const char* GetErrorText() override {
        return m_pText;
    }
    int GetErrorCode() override {
        return m_nCode;
    }
    const char* GetTokenText() override {
        return m_pText;
    }

  private:
    int m_nCode;
    char* m_pText;
#else
    CTokenizerException(const char*, int) {}
    const char* GetErrorText() override {
        return "";
    }
    int GetErrorCode() override {
        return 0;
    }
    const char* GetTokenText() override {
        return "";
    }
#endif
};

}  // namespace

// ---- streams ----------------------------------------------------------------

void CParseStream::SetWindow(const void* data, size_t size) {
    m_pBegin = static_cast<const unsigned char*>(data);
    m_pCur = m_pBegin;
    m_pEnd = m_pBegin ? m_pBegin + size : m_pBegin;
    m_pLineMark = m_pBegin;
}

bool CParseStream::NextChar(char& c) {
    while (m_pCur >= m_pEnd) {
        if (!Refill()) return false;
    }
    c = char(*m_pCur++);
    return true;
}

namespace {
uint32_t CountLineFeeds(const unsigned char* p, const unsigned char* e) {
    uint32_t n = 0;
    for (; p < e; ++p) n += (*p == '\n');
    return n;
}
}  // namespace

int CParseStream::GetLine() {
    if (m_pCur >= m_pLineMark) {
        m_nLine += CountLineFeeds(m_pLineMark, m_pCur);
    } else {
        m_nLine -= CountLineFeeds(m_pCur, m_pLineMark);
    }
    m_pLineMark = m_pCur;
    return int(m_nLine);
}

bool CParseStream::Reset() {
    m_pNext = nullptr;
    return true;
}

void CParsePutBack::Open(char c, CParseStream* under, uint32_t line) {
    m_cChar = (unsigned char)c;
    m_pUnder = under;
    m_nPutLine = line;
    m_bBoundary = false;
    SetWindow(&m_cChar, 1);
}

void CParsePutBack::GetFileName(char** fileName) {
    if (m_pUnder) {
        m_pUnder->GetFileName(fileName);
    } else {
        *fileName = nullptr;
    }
}

void CParsePutBack::Release() {
    m_pUnder = nullptr;
    m_pNext = g_pFreePutBacks;
    g_pFreePutBacks = this;
}

CParseFile::~CParseFile() {
    delete[] m_pBuffer;
    if (m_bOpen && m_pFile) std::fclose(m_pFile);
    delete[] m_pName;
}

bool CParseFile::Open(const char* fileName, CBaseTokenizer* tokenizer, uint32_t bufferSize) {
    namespace fs = std::filesystem;
    m_nLine = 1;
    m_pName = CopyText(fileName);
    auto fail = [&](int code) {
        tokenizer->Error(code);
        if (m_pFile) std::fclose(m_pFile);
        m_pFile = nullptr;
        m_bOpen = false;
        delete[] m_pName;
        m_pName = nullptr;
        return false;
    };
    std::error_code ec;
    fs::path path(m_pName);
    // Only a regular file counts: a folder or a device is "not found".
    if (!fileName || !*fileName || !fs::is_regular_file(fs::status(path, ec)) || ec)
        return fail(TKERR_INCLUDE_NOT_FOUND);
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(TKERR_INCLUDE_NOT_FOUND);
    m_pFile = std::fopen(m_pName, "rb");
    if (!m_pFile) return fail(TKERR_INCLUDE_NOT_FOUND);
    if (size > 0xFFFFFFFFu) return fail(TKERR_BUFFER);
    m_nFileSize = uint32_t(size);
    m_nBufferLength = (bufferSize != 0 && bufferSize <= m_nFileSize) ? bufferSize : m_nFileSize;
    // A whole-file read goes through a block of bounded size: the same bytes,
    // with memory and cache use that do not grow with the file.
    if (bufferSize == 0) m_nBufferLength = std::min(m_nBufferLength, kWholeFileBlock);
    m_pBuffer = new (std::nothrow) unsigned char[m_nBufferLength ? m_nBufferLength : 1];
    if (!m_pBuffer) return fail(TKERR_BUFFER);
    m_bOpen = true;
    size_t got = m_nBufferLength ? std::fread(m_pBuffer, 1, m_nBufferLength, m_pFile) : 0;
    if (got < m_nBufferLength) m_nFileSize = uint32_t(got);  // a short read ends the input
    m_nBlockStart = 0;
    SetWindow(m_pBuffer, got);
    return true;
}

bool CParseFile::Refill() {
    uint32_t used = uint32_t(m_pEnd - m_pBegin);
    if (m_pCur < m_pEnd || !m_bOpen) return false;
    if (uint64_t(m_nBlockStart) + used >= m_nFileSize) return false;
    GetLine();  // count the lines of the block being left
    m_nBlockStart += used;
    uint32_t want = std::min(m_nBufferLength, m_nFileSize - m_nBlockStart);
    size_t got = std::fread(m_pBuffer, 1, want, m_pFile);
    if (got < want) m_nFileSize = m_nBlockStart + uint32_t(got);
    if (got == 0) return false;
    SetWindow(m_pBuffer, got);
    return true;
}

uint32_t CParseFile::GetBytesLeft() {
    uint32_t consumed = m_nBlockStart + uint32_t(m_pCur - m_pBegin);
    return m_nFileSize > consumed ? m_nFileSize - consumed : 0;
}

void CParseFile::GetFileName(char** fileName) {
    *fileName = CopyText(m_pName);
}

void CParseOwned::OpenCopy(const char* text, size_t length) {
    if (length > m_nCapacity || !m_pCopy) {
        delete[] m_pCopy;
        m_nCapacity = std::max<size_t>(length, 64);
        m_pCopy = new char[m_nCapacity];
    }
    if (length) std::memcpy(m_pCopy, text, length);
    SetWindow(m_pCopy, length);
    m_nLine = 1;
    m_bBoundary = false;
}

void CParseString::Release() {
    m_pNext = g_pFreeStrings;
    g_pFreeStrings = this;
}

void CParseToken::Open(CToken* token) {
    const char* text = token->GetString();
    OpenCopy(text, std::strlen(text));
    token->Release();
}

CParseDefine::~CParseDefine() {
    if (m_pDefinition) m_pDefinition->Release();
}

void CParseDefine::Open(CDirectiveSymbol* definition) {
    m_pDefinition = definition;
    definition->AddRef();
    SetWindow(definition->m_sBody.data(), definition->m_sBody.size());
    m_nLine = 1;
    m_bBoundary = true;
}

// ---- definitions, states, trie ---------------------------------------------

CSymbolTable::~CSymbolTable() {
    for (auto& e : m_Map) e.second->Release();
}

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
    CDirectiveSymbol* d = it->second;
    m_Map.erase(it);
    d->Release();
}

bool CTokenizerState::OnElse() {
    if (m_bElseSeen) return false;
    m_bElseSeen = true;
    m_bSkipping = !m_bSkipping;
    return true;
}

bool CTokenizerHolderState::OnElse() {
    if (m_bElseSeen) return false;
    m_bElseSeen = true;
    return true;
}

void CSymbolLookup::Release() {
    // Siblings iteratively, children recursively (depth = symbol length).
    CSymbolLookup* node = this;
    while (node) {
        CSymbolLookup* next = node->m_pSibling;
        if (node->m_pChild) node->m_pChild->Release();
        delete node;
        node = next;
    }
}

// ---- tokenizer: setup ---------------------------------------------------------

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
    EmptyFreeLists();
    while (CParsePutBack* p = g_pFreePutBacks) {
        g_pFreePutBacks = static_cast<CParsePutBack*>(p->m_pNext);
        delete p;
    }
    while (CParseString* p = g_pFreeStrings) {
        g_pFreeStrings = static_cast<CParseString*>(p->m_pNext);
        delete p;
    }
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

const KeywordEntry* CBaseTokenizer::SetKeywords(const KeywordEntry* table) {
    const KeywordEntry* old = m_pKeywords;
    m_pKeywords = table;
    return old;
}

bool CBaseTokenizer::Has(uint32_t flag) const {
    return (m_nFlags & flag & kActiveFlags) != 0;
}

void CBaseTokenizer::ReleaseTrie() {
    if (m_pTrie) m_pTrie->Release();
    m_pTrie = nullptr;
    std::fill(std::begin(m_aSingle), std::end(m_aSingle), -1);
}

void CBaseTokenizer::SetSymbols(const KeywordEntry* table) {
    m_pSymbols = table;
    ReleaseTrie();
    if (!table) return;
    for (const KeywordEntry* e = table; e->id != -1; ++e) {
        if (e->name && *e->name) AddSymbol(e->name, e->id);
    }
    for (CSymbolLookup* n = m_pTrie; n; n = n->m_pSibling) {
        if (!n->m_pChild && n->m_nId != -1) m_aSingle[n->m_cChar] = n->m_nId;
    }
}

void CBaseTokenizer::AddSymbol(const char* text, int id) {
    CSymbolLookup** level = &m_pTrie;
    CSymbolLookup* parent = nullptr;
    CSymbolLookup* node = nullptr;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        node = *level;
        while (node && node->m_cChar != *p) node = node->m_pSibling;
        if (!node) {
            node = new CSymbolLookup;
            node->m_cChar = *p;
            node->m_pParent = parent;
            node->m_pSibling = *level;
            *level = node;
        }
        parent = node;
        level = &node->m_pChild;
    }
    if (!node) return;
    if (node->m_nId != -1) Error(TKERR_DUPLICATE_SYMBOL);
    node->m_nId = id;
}

// ---- tokenizer: stream stack ---------------------------------------------------

void CBaseTokenizer::Push(CParseStream* stream) {
    SyncTop();
    stream->m_pNext = m_pStreams;
    m_pStreams = stream;
    m_cur = stream->m_pCur;
    m_end = stream->m_pEnd;
}

void CBaseTokenizer::Pop() {
    CParseStream* top = m_pStreams;
    if (!top) return;
    m_pStreams = top->m_pNext;
    top->Release();
    if (m_pStreams) {
        m_cur = m_pStreams->m_pCur;
        m_end = m_pStreams->m_pEnd;
    } else {
        m_cur = m_end = nullptr;
    }
}

bool CBaseTokenizer::NextCharSlow(int& c, bool popBoundaries) {
    for (;;) {
        CParseStream* s = m_pStreams;
        if (!s) return false;
        if (m_cur < m_end) {
            c = *m_cur++;
            return true;
        }
        s->m_pCur = m_cur;
        if (s->Refill()) {
            m_cur = s->m_pCur;
            m_end = s->m_pEnd;
            continue;
        }
        // The end of a definition body ends the token being read.
        if (s->m_bBoundary && !popBoundaries) return false;
        Pop();
    }
}

void CBaseTokenizer::PutBackChar(int c) {
    CParseStream* top = m_pStreams;
    // Giving back the byte just read from the top stream only steps back.
    if (top && c != '\n' && m_cur > top->m_pBegin && m_cur[-1] == (unsigned char)c) {
        --m_cur;
        return;
    }
    CParsePutBack* p = g_pFreePutBacks;
    if (p) {
        g_pFreePutBacks = static_cast<CParsePutBack*>(p->m_pNext);
        p->m_pNext = nullptr;
    } else {
        p = new CParsePutBack;
    }
    uint32_t line = 0;
    if (top) {
        SyncTop();
        line = uint32_t(top->GetLine());
    }
    p->Open(char(c), top, line);
    Push(p);
}

void CBaseTokenizer::AddParseMemory(const char* buffer, uint32_t size) {
    CParseMemory* m = new CParseMemory;
    m->Open(buffer, buffer ? size : 0);
    Push(m);
}

#if !defined(TOKENIZER_REDUCED)
void CBaseTokenizer::AddParseString(const char* text) {
    CParseString* s = g_pFreeStrings;
    if (s) {
        g_pFreeStrings = static_cast<CParseString*>(s->m_pNext);
        s->m_pNext = nullptr;
    } else {
        s = new CParseString;
    }
    s->OpenCopy(text ? text : "", text ? std::strlen(text) : 0);
    Push(s);
}
#endif

bool CBaseTokenizer::AddParseFile(const char* fileName, uint32_t bufferSize) {
    CParseFile* f = new CParseFile;
    if (!f->Open(fileName, this, bufferSize)) {
        delete f;
        return false;
    }
    Push(f);
    return true;
}

uint32_t CBaseTokenizer::GetBytesLeft() {
    SyncTop();
    uint32_t n = 0;
    for (CParseStream* s = m_pStreams; s; s = s->m_pNext) n += s->GetBytesLeft();
    return n;
}

void CBaseTokenizer::GetFileName(char** fileName) {
    if (!fileName) return;
    if (!m_pStreams) {
        *fileName = CopyText("");
        return;
    }
    m_pStreams->GetFileName(fileName);
}

int CBaseTokenizer::GetLine() {
    if (!m_pStreams) return 0;
    SyncTop();
    return m_pStreams->GetLine();
}

// ---- tokenizer: lexical reader ---------------------------------------------------

CToken* CBaseTokenizer::ReadToken() {
    if (CBaseToken* t = m_pPutBack) {
        m_pPutBack = t->m_pLink;
        t->m_pLink = nullptr;
        return t;
    }
    const bool savedInToken = m_bInToken;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_bInToken, savedInToken};

    for (;;) {
        // White space and control bytes are skipped in bulk when neither
        // spaces nor line ends come back as tokens.
        if (!(m_nFlags & (TKF_RETURN_SPACES | TKF_RETURN_EOL))) m_cur = SkipBlanks(m_cur, m_end);
        int c;
        m_bInToken = false;
        if (!NextCharSlow(c, true)) return MakeEnd();
        m_bInToken = true;
        CToken* t = nullptr;
        if (c == ' ') {
            if (Has(TKF_RETURN_SPACES)) return MakeText<CSpaceToken>(TK_SPACE, " ");
            continue;
        }
        if (c < 0x20) {
            if (c == '\n' && Has(TKF_RETURN_EOL)) return MakeEol();
            continue;
        }
        if (!kReduced && m_cComment && (unsigned char)m_cComment >= 0x21 && (unsigned char)m_cComment <= 0x7F &&
            c == (unsigned char)m_cComment) {
            if (Has(TKF_RETURN_COMMENTS)) {
                t = GetToEndOfLine(1);
            } else {
                SkipToEndOfLine();
            }
        } else if (c == '"') {
            t = ReadString();
        } else if (c == '#') {
            if (Has(TKF_NO_DIRECTIVES)) {
                if (Has(TKF_HASH_SYMBOL)) {
                    t = ReadSymbol('#');
                } else {
                    SkipToEndOfLine();
                }
            } else if (m_nDirectiveDepth > 0) {
                // No directive inside a directive's own line.
                t = ReadSymbol('#');
            } else {
                t = ReadDirective();
            }
        } else if (c == '\'') {
            t = ReadChar();
        } else if (c == '/') {
            t = ReadComment();
        } else if (IsLetter(c) || (c == '_' && !Has(TKF_NO_UNDERSCORE))) {
            t = ReadIdentifier(c);
        } else if (IsDigit(c)) {
            t = Has(TKF_DIGIT_IDENTIFIERS) ? ReadIdentifier(c) : ReadNumber(c, 0);
        } else if (c == '-') {
            t = ReadNumber('-', 0);
        } else if (c == '.') {
            t = ReadFraction(false);
        } else {
            t = ReadSymbol(c);
        }
        if (t) return t;
    }
}

CToken* CBaseTokenizer::ReadString() {
    std::string& text = m_sWord;
    text.clear();
    const bool raw = Has(TKF_RAW_STRINGS);
    for (;;) {
        // Plain characters in bulk.
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        const unsigned char* start = p;
        if (raw || Has(TKF_NO_ESCAPES)) {
            // Short texts are commonest: look at a few bytes before memchr.
            const unsigned char* near = p + std::min<ptrdiff_t>(e - p, 16);
            while (p < near && *p != '"') ++p;
            if (p == near && p < e) {
                const void* q = std::memchr(p, '"', size_t(e - p));
                p = q ? static_cast<const unsigned char*>(q) : e;
            }
        } else {
            while (p < e && *p != '"' && *p != '\\') ++p;
        }
        if (p > start) {
            size_t room = kStringLimit + 1 - std::min(text.size(), kStringLimit + 1);
            size_t n = std::min(size_t(p - start), room);
            text.append((const char*)start, n);
            m_cur = start + n;
            if (text.size() > kStringLimit) break;
            continue;
        }
        int c;
        if (!NextChar(c)) return nullptr;  // unterminated: dropped
        if (c == '"') {
            size_t n = std::strlen(text.c_str());  // an escaped zero ends the text
            std::string_view sv(text.data(), n);
            if (Has(TKF_KEYWORD_STRINGS) && m_pKeywords) {
                int id = FindKeyword(m_pKeywords, sv, Has(TKF_IGNORE_CASE));
                if (id != -1) return MakeText<CUserToken>(id, sv);
            }
            return MakeText<CStringToken>(TK_STRING, sv);
        }
        if (c == '\\' && !raw) c = ReadEscape();
        text.push_back(char(c));
        if (text.size() > kStringLimit) break;
    }
    // Too long: report, then skip to the closing quote to stay in step.
    Error(TKERR_STRING_LENGTH);
    int c;
    while (NextChar(c) && c != '"') {
    }
    return nullptr;
}

int CBaseTokenizer::ReadEscape() {
    if (Has(TKF_NO_ESCAPES)) return '\\';
    int c;
    if (!NextChar(c)) return '\\';
    switch (c) {
    case '\'': return '\'';
    case '0': return 0;
    case '?': return '?';
    case '\\': return '\\';
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: PutBackChar(c); return '\\';
    }
}

CToken* CBaseTokenizer::ReadChar() {
    int c;
    if (!NextChar(c)) {
        Error(TKERR_EXPECTED_CHAR);
        return nullptr;
    }
    if (c == '\\') c = ReadEscape();
    int d;
    if (!NextChar(d)) {
        Error(TKERR_EXPECTED_CHAR);
        return nullptr;
    }
    if (d == '\'') {
        CCharToken* t = Take<CCharToken>();
        t->Init((unsigned char)c);
        return t;
    }
    PutBackChar(d);
    PutBackChar(c);
    Error(TKERR_EXPECTED_CHAR);
    return nullptr;
}

CToken* CBaseTokenizer::ReadComment() {
    int c;
    if (!NextChar(c)) return nullptr;
    if (c == '/') {
        if (Has(TKF_RETURN_COMMENTS)) return GetToEndOfLine(1);
        SkipToEndOfLine();
        return nullptr;
    }
    if (c == '*') {
        bool star = false;
        if (!Has(TKF_RETURN_COMMENTS)) {
            while (NextChar(c)) {
                if (star && c == '/') return nullptr;
                star = (c == '*');
            }
            return nullptr;
        }
        do {
            if (!NextChar(c)) return nullptr;
        } while (c == ' ');
        std::string& text = m_sWord;
        text.clear();
        bool tooLong = false;
        for (;;) {
            if (star && c == '/') {
                if (!tooLong) {
                    text.pop_back();  // the '*' of "*/"
                    if (text.size() <= kCommentLimit) return MakeText<CCommentToken>(TK_COMMENT, text);
                }
                Error(TKERR_IDENTIFIER_LENGTH);
                return nullptr;
            }
            star = (c == '*');
            if (!tooLong) {
                text.push_back(char(c));
                if (text.size() > kCommentLimit + 1) tooLong = true;  // keep reading to "*/"
            }
            if (!NextChar(c)) {
                Error(TKERR_IDENTIFIER_LENGTH);
                return nullptr;
            }
        }
    }
    PutBackChar(c);
    if (Has(TKF_SLASH_IDENTIFIERS)) return ReadIdentifier('/');
    return ReadSymbol('/');
}

CToken* CBaseTokenizer::ReadIdentifier(int first) {
    std::string& word = m_sWord;
    word.clear();
    word.push_back(char(first));
    bool digitsOnly = IsDigit(first);
    uint32_t value = digitsOnly ? uint32_t(first - '0') : 0;
    const bool noUnderscore = Has(TKF_NO_UNDERSCORE);
    const bool noDash = Has(TKF_NO_DASH);
    const bool dot = Has(TKF_DOT_IDENTIFIERS);
    const bool colon = Has(TKF_COLON_IDENTIFIERS);
    const bool slash = Has(TKF_SLASH_IDENTIFIERS);
    int c = 0;
    bool ended = false;  // false: end of input
    for (;;) {
        if (!NextChar(c)) break;
        bool take;
        if ((c == '_' && noUnderscore) || (c == '-' && noDash)) {
            ended = true;
            break;
        }
        if (IsDigit(c)) {
            take = true;
            if (digitsOnly) value = value * 10u + uint32_t(c - '0');
        } else if (kReduced) {
            if (IsLetter(c) || c == '_' || c == '-' || (c == '.' && dot) || ((c == '/' || c == '\\') && slash)) {
                take = true;
                digitsOnly = false;
            } else {
                ended = true;
                break;
            }
        } else if (c == '.' && dot) {
            if (digitsOnly) return ReadFloat(false, value);
            take = true;
        } else if ((c == 'e' || c == 'E') && digitsOnly) {
            PutBackChar(c);
            return ReadFloat(false, value);
        } else if ((c == 'x' || c == 'X') && word.size() == 1 && word[0] == '0') {
            return ReadHex(false);
        } else if (IsLetter(c) || c == '_' || c == '-' || (c == ':' && colon) || ((c == '/' || c == '\\') && slash)) {
            take = true;
            digitsOnly = false;
        } else {
            ended = true;
            break;
        }
        if (take) {
            if (word.size() >= kIdentifierLimit) {
                PutBackChar(c);
                Error(TKERR_IDENTIFIER_LENGTH);
                return nullptr;
            }
            word.push_back(char(c));
        }
    }
    if (!digitsOnly) {
        if (ended) PutBackChar(c);
        return MakeWordToken(word);
    }
    if (!ended) return MakeInt(value, false);
    if (c == '.') return ReadFloat(false, value);
    PutBackChar(c);
    // The last digit goes through ReadNumber with the value before it.
    uint32_t before = 0;
    for (size_t i = 0; i + 1 < word.size(); ++i) before = before * 10u + uint32_t(word[i] - '0');
    return ReadNumber((unsigned char)word.back(), before);
}

CToken* CBaseTokenizer::MakeWordToken(std::string_view word) {
    if (!m_bNoExpand && !m_Definitions.Empty()) {
        CDirectiveSymbol* d = m_Definitions.Find(word);
        if (d && ExpandDefine(d)) return nullptr;  // the body is read in the word's place
    }
    if (m_pKeywords && !Has(TKF_NO_KEYWORDS)) {
        int id = FindKeyword(m_pKeywords, word, Has(TKF_IGNORE_CASE));
        if (id != -1) return MakeText<CUserToken>(id, word);
    }
    return MakeText<CIdentifierToken>(TK_IDENTIFIER, word);
}

CToken* CBaseTokenizer::ReadNumber(int first, uint32_t value) {
    bool negative = false;
    int c = first;
    if (first == '-') {
        negative = true;
        if (!NextChar(c)) return ReadSymbol('-');
        if (c == '.') return ReadFraction(true);
        if (!IsDigit(c)) {
            PutBackChar(c);
            return ReadSymbol('-');
        }
    }
    if (c == '0' && value == 0) {
        if (!NextChar(c)) return MakeInt(0, false);
        if (c == 'x' || c == 'X') return ReadHex(negative);
    }
    // Digits straight from the window where possible.
    while (IsDigit(c)) {
        value = value * 10u + uint32_t(c - '0');
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        while (p < e && IsDigit(*p)) value = value * 10u + uint32_t(*p++ - '0');
        m_cur = p;
        if (!NextChar(c)) return MakeInt(value, negative);
    }
    if (c == '.') return ReadFloat(negative, value);
    if (!kReduced && (c == 'e' || c == 'E')) {
        PutBackChar(c);
        return ReadFloat(negative, value);
    }
    PutBackChar(c);
    return MakeInt(value, negative);
}

CToken* CBaseTokenizer::ReadHex(bool negative) {
    uint32_t value = 0;
    int c;
    while (NextChar(c)) {
        int d;
        if (IsDigit(c)) {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            PutBackChar(c);
            break;
        }
        value = value * 16u + uint32_t(d);
    }
    return MakeInt(value, negative);
}

CToken* CBaseTokenizer::ReadFraction(bool negative) {
    int c;
    if (!NextChar(c)) {
        if (negative) {
            PutBackChar('.');
            return ReadSymbol('-');
        }
        return ReadSymbol('.');
    }
    PutBackChar(c);
    if (IsDigit(c)) return ReadFloat(negative, 0);
    if (negative) {
        PutBackChar('.');
        return ReadSymbol('-');
    }
    return ReadSymbol('.');
}

CToken* CBaseTokenizer::ReadFloat(bool negative, uint32_t integerPart) {
    const FractionTable& table = Fractions();
    double value = double(integerPart);
    int k = 0;
    int c = 0;
    bool have;
    for (;;) {
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        while (p < e && IsDigit(*p)) {
            value += table.product[std::min(k, FractionTable::kDigits - 1)][*p - '0'];
            ++k;
            ++p;
        }
        m_cur = p;
        have = NextChar(c);
        if (!have || !IsDigit(c)) break;
        value += table.product[std::min(k, FractionTable::kDigits - 1)][c - '0'];
        ++k;
    }
    if (have) {
        if (!kReduced && (c == 'e' || c == 'E')) return ReadExponent(value, negative);
        PutBackChar(c);
    }
    return MakeFloat(value, negative);
}

CToken* CBaseTokenizer::ReadExponent(double value, bool negative) {
    int c;
    bool negExp = false;
    if (NextChar(c)) {
        if (c == '-') {
            negExp = true;
        } else if (c != '+') {
            PutBackChar(c);
        }
    }
    uint32_t n = 0;
    while (NextChar(c)) {
        if (!IsDigit(c)) {
            PutBackChar(c);
            break;
        }
        if (n < kExponentCap) n = n * 10u + uint32_t(c - '0');
    }
    n = std::min(n, kExponentCap);
    for (uint32_t i = 0; i < n; ++i) value *= negExp ? 0.1 : 10.0;
    return MakeFloat(value, negative);
}

CToken* CBaseTokenizer::ReadSymbol(int first) {
    std::string& text = m_sWord;
    text.clear();
    if (m_aSingle[first] != -1 && !Has(TKF_NO_SYMBOLS)) {
        char one = char(first);
        return MakeText<CUserToken>(m_aSingle[first], std::string_view(&one, 1));
    }
    if (!Has(TKF_NO_SYMBOLS) && m_pTrie) {
        CSymbolLookup* node = m_pTrie;
        CSymbolLookup* last = nullptr;
        int c = first;
        for (;;) {
            if (node->m_cChar == (unsigned char)c) {
                text.push_back(char(c));
                last = node;
                if (!node->m_pChild) break;
                // At the end of input the walk just stops; what it backs off
                // is read again before the end.
                if (!NextChar(c)) break;
                node = node->m_pChild;
                continue;
            }
            node = node->m_pSibling;
            if (!node) {
                if (last) PutBackChar(c);
                break;
            }
        }
        while (last && last->m_nId == -1) {
            text.pop_back();
            if (last->m_pParent) {
                PutBackChar(last->m_cChar);
            } else if (!Has(TKF_UNDEFINED_TOKENS)) {
                Error(TKERR_UNRECOGNIZED_SYMBOL);
            }
            last = last->m_pParent;
        }
        if (last) return MakeText<CUserToken>(last->m_nId, text);
    }
    if (!Has(TKF_UNDEFINED_TOKENS)) return nullptr;
    text.clear();
    text.push_back(char(first));
    if (!Has(TKF_UNDEFINED_RUNS)) return MakeText<CUndefinedToken>(TK_UNDEFINED, text);
    int c;
    while (NextChar(c)) {
        if (c == ' ') break;
        if (IsLetter(c) || IsDigit(c)) {
            PutBackChar(c);
            break;
        }
        if (c == '\n' && Has(TKF_RETURN_EOL)) {
            CBaseToken* eol = static_cast<CBaseToken*>(MakeEol());
            eol->m_pLink = m_pPutBack;
            m_pPutBack = eol;
            break;
        }
        if (c > 0x20) text.push_back(char(c));
    }
    return MakeText<CUndefinedToken>(TK_UNDEFINED, text);
}

// ---- tokenizer: directives -------------------------------------------------------

CToken* CBaseTokenizer::ReadDirectiveName() {
    bool saved = m_bNoExpand;
    m_bNoExpand = true;
    CToken* t = ReadToken();
    m_bNoExpand = saved;
    return t;
}

CToken* CBaseTokenizer::ReadDirective() {
    // A '#' alone on its line ends there.
    int c;
    for (;;) {
        if (!NextChar(c)) {
            if (!m_pStreams) return MakeEnd();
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
    case DIR_INCLUDE: {
        if (skipping) break;
        CToken* t = GetToken(0, 0);
        if (t->GetType() == TK_STRING) {
            IncludeFile(t->GetString());
        } else {
            Error(TKERR_INCLUDE_NOT_FOUND);
            SkipToEndOfLine();
        }
        t->Release();
        break;
    }
    case DIR_IFDEF:
    case DIR_IFNDEF: {
        CTokenizerState* state;
        if (skipping) {
            state = new CTokenizerHolderState;
        } else {
            CToken* name = readName();
            if (!name) break;
            bool defined = m_Definitions.Find(name->GetString()) != nullptr;
            name->Release();
            state = new CTokenizerState(id == DIR_IFDEF ? !defined : defined);
        }
        state->m_pNext = m_pStates;
        m_pStates = state;
        break;
    }
    case DIR_ENDIF:
        if (!m_pStates) {
            Error(TKERR_UNMATCHED_DIRECTIVE);
        } else {
            CTokenizerState* s = m_pStates;
            m_pStates = s->m_pNext;
            s->Release();
        }
        break;
    case DIR_ELSE:
        if (!m_pStates || !m_pStates->OnElse()) Error(TKERR_UNMATCHED_DIRECTIVE);
        break;
    case DIR_DEFINE: {
        if (skipping) break;
        CToken* name = readName();
        if (!name) break;
        CDirectiveSymbol* d = new CDirectiveSymbol(name->GetString());
        name->Release();
        std::string body;
        while (NextChar(c) && c != '\n') body.push_back(char(c));
        d->SetBody(body);
        if (!m_Definitions.Add(d)) d->Release();
        break;
    }
    case DIR_UNDEFINE: {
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
        if (s->IsExpanding(definition)) return false;
        if (s->m_bBoundary && ++depth >= kMaxDefineDepth) return false;
    }
    CParseDefine* d = new CParseDefine;
    d->Open(definition);
    Push(d);
    return true;
}

namespace {
std::string FileIdentity(const char* name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(fs::path(name), ec);
    return ec ? fs::path(name).lexically_normal().string() : canon.string();
}
}  // namespace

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
    AddParseFile(name, 0);
}

// ---- tokenizer: reads ------------------------------------------------------------

CToken* CBaseTokenizer::GetToken(uint32_t set, uint32_t clear) {
    const uint32_t saved = m_nFlags;
    m_nFlags = (saved | set) & ~clear;
    CToken* t;
    for (;;) {
        t = ReadToken();
        if (t->GetType() == TK_END) break;
        if (m_pStates && m_pStates->IsSkipping()) {
            t->Release();
            continue;
        }
        break;
    }
    m_nFlags = saved;
    return t;
}

CToken* CBaseTokenizer::GetToken(const KeywordEntry* keywords, uint32_t set, uint32_t clear) {
    const KeywordEntry* saved = m_pKeywords;
    m_pKeywords = keywords;
    CToken* t = GetToken(set, clear);
    m_pKeywords = saved;
    return t;
}

void CBaseTokenizer::PutBackToken(CToken* token, bool asText, const char* text) {
    if (!token) return;
    auto pushText = [&](CToken* t) {
        CParseToken* s = new CParseToken;
        s->Open(t);
        Push(s);
    };
    auto pushBlock = [&](const char* p, size_t n) {
        CParseBlock* b = new CParseBlock;
        b->OpenCopy(p, n);
        Push(b);
    };
    if (!asText) {
        int type = token->GetType();
        bool keep = kReduced ? (type >= -1 && type <= 6)
                             : (type == TK_EOL || (type >= TK_END && type <= TK_FLOAT && type != 2));
        if (keep) {
            CBaseToken* b = static_cast<CBaseToken*>(token);
            b->m_pLink = m_pPutBack;
            m_pPutBack = b;
        } else {
            pushText(token);
        }
        if (text) pushBlock(text, std::strlen(text));
        return;
    }
    pushText(token);
    if (text) {
        PutBackChar(' ');
        pushBlock(text, std::strlen(text));
    }
    pushBlock("// * ", 5);
}

bool CBaseTokenizer::TestToken(int type) {
    CToken* t = GetToken(0, 0);
    bool match = t->GetType() == type;
    t->Release();
    return match;
}

void CBaseTokenizer::SkipToToken(int type) {
    if (type == 0) return;
    for (;;) {
        CToken* t = GetToken(0, 0);
        int tt = t->GetType();
        if (tt == type || tt == TK_END) {
            PutBackToken(t, false, nullptr);
            return;
        }
        t->Release();
    }
}

void CBaseTokenizer::SkipToEndOfLine() {
    for (;;) {
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        const unsigned char* nl =
            p < e ? static_cast<const unsigned char*>(std::memchr(p, '\n', size_t(e - p))) : nullptr;
        if (nl) {
            m_cur = nl + 1;
            return;
        }
        m_cur = e;
        int c;
        if (!NextChar(c)) return;
        if (c == '\n') return;
    }
}

CToken* CBaseTokenizer::GetToEndOfLine(int mode) {
    int c;
    do {
        if (!NextChar(c)) return nullptr;
    } while (c == ' ');
    std::string& text = m_sWord;
    text.clear();
    for (;;) {
        if (c == '\r' || c == '\n') {
            PutBackChar(c);
            break;
        }
        if (text.size() >= kRestOfLineLimit) {
            // Too long: report and skip to the line end, which stays unread.
            Error(TKERR_IDENTIFIER_LENGTH);
            while (NextChar(c)) {
                if (c == '\r' || c == '\n') {
                    PutBackChar(c);
                    break;
                }
            }
            return nullptr;
        }
        text.push_back(char(c));
        if (!NextChar(c)) break;
    }
    if (mode == 1) return MakeText<CCommentToken>(TK_COMMENT, text);
    return MakeText<CIdentifierToken>(TK_IDENTIFIER, text);
}

void CBaseTokenizer::Throw(CToken* token, int code) {
    CTokenizerException* e = new CTokenizerException(token->GetString(), code);
    PutBackToken(token, false, nullptr);
    throw e;
}

char* CBaseTokenizer::TakeText(CToken* token) {
    char* s = CopyText(token->GetString());
    token->Release();
    return s;
}

// Quoted numbers: an empty string is 0; otherwise its text is read in its place.
CToken* CBaseTokenizer::RereadQuoted(CToken* token, uint32_t set, uint32_t clear, bool& empty) {
    empty = false;
#if !defined(TOKENIZER_REDUCED)
    if (token->GetType() == TK_STRING && Has(TKF_QUOTED_VALUES)) {
        if (!*token->GetString()) {
            token->Release();
            empty = true;
            return nullptr;
        }
        AddParseString(token->GetString());
        token->Release();
        return GetToken(set, clear);
    }
#else
    (void)set;
    (void)clear;
#endif
    return token;
}

// Fast paths for the commonest reads: when nothing is put back or skipped and
// the whole token lies in the top stream's window, it is read in place with
// exactly the result the token readers would give.
namespace {
struct PlainPunctuation {
    bool plain[256];
    PlainPunctuation() {
        for (int c = 0; c < 256; ++c) plain[c] = c > 0x20 && !IsLetter(c) && !IsDigit(c) && !std::strchr("\"#'/-._", c);
    }
};
const PlainPunctuation kPlain;
}  // namespace

TOKENIZER_HOT const unsigned char* CBaseTokenizer::FastStart(uint32_t callFlags) {
    if (m_pPutBack || (m_pStates && m_pStates->IsSkipping()) || (callFlags & (TKF_RETURN_SPACES | TKF_RETURN_EOL)))
        return nullptr;
    const unsigned char* e = m_end;
    const unsigned char* p = m_cur = SkipBlanks(m_cur, e);
    if (p >= e) return nullptr;
    if (!kReduced && m_cComment && *p == (unsigned char)m_cComment) return nullptr;
    return p;
}

TOKENIZER_HOT bool CBaseTokenizer::FastNumber(const unsigned char* p, bool allowFloat, double& out) {
    const unsigned char* e = m_end;
    const unsigned char* q = p;
    bool negative = false;
    if (*q == '-') {
        negative = true;
        ++q;
        if (q >= e || !IsDigit(*q)) return false;
    } else if (!IsDigit(*q)) {
        return false;
    }
    if (*q == '0' && q + 1 < e && (q[1] | 0x20) == 'x') return false;
    uint32_t v = 0;
    while (q < e && IsDigit(*q)) v = v * 10u + uint32_t(*q++ - '0');
    if (q >= e) return false;
    if (*q == '.') {
        if (!allowFloat) return false;
        ++q;
        double value = double(v);
        const double* row = kFractions.product[0];
        const double* last = kFractions.product[FractionTable::kDigits - 1];
        while (q < e) {
            unsigned d = unsigned(*q) - '0';
            if (d > 9) break;
            value += row[d];
            if (row != last) row += 10;
            ++q;
        }
        if (q >= e || (!kReduced && (*q | 0x20) == 'e')) return false;
        m_cur = q;
        out = double(float(negative ? -value : value));
        return true;
    }
    if (!kReduced && (*q | 0x20) == 'e') return false;
    m_cur = q;
    out = double(int32_t(negative ? 0u - v : v));
    return true;
}

float CBaseTokenizer::GetFloat(uint32_t set, uint32_t clear) {
    return float(GetDouble(set, clear));
}

double CBaseTokenizer::GetDouble(uint32_t set, uint32_t clear) {
    clear |= TKF_DIGIT_IDENTIFIERS;
    if (const unsigned char* p = FastStart((m_nFlags | set) & ~clear)) {
        double v;
        if (FastNumber(p, true, v)) return v;
    }
    return ReadDouble(set, clear);
}

TOKENIZER_COLD double CBaseTokenizer::ReadDouble(uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    bool empty;
    t = RereadQuoted(t, set, clear, empty);
    if (empty) return 0.0;
    int type = t->GetType();
    if (type != TK_INT && type != TK_FLOAT) Throw(t, TKERR_EXPECTED_FLOAT);
    double v = t->GetDouble();
    t->Release();
    return v;
}

int CBaseTokenizer::GetInteger(uint32_t set, uint32_t clear) {
    const uint32_t flags = (m_nFlags | set) & ~clear;
    if (!(flags & TKF_DIGIT_IDENTIFIERS)) {
        if (const unsigned char* p = FastStart(flags)) {
            double v;
            if (FastNumber(p, false, v)) return int(v);
        }
    }
    CToken* t = GetToken(set, clear);
    bool empty;
    t = RereadQuoted(t, set, clear, empty);
    if (empty) return 0;
    if (t->GetType() != TK_INT) Throw(t, TKERR_EXPECTED_INTEGER);
    int v = t->GetInt();
    t->Release();
    return v;
}

bool CBaseTokenizer::GetBoolean(uint32_t set, uint32_t clear) {
#if !defined(TOKENIZER_REDUCED)
    CToken* t = GetToken(kBooleanWords, set, clear);
    int type = t->GetType();
    if (type == TK_STRING && Has(TKF_QUOTED_VALUES)) {
        const char* s = t->GetString();
        if (!*s) {
            t->Release();
            return false;
        }
        int id = LookupKeywordId(s, kBooleanWords);
        if (id != 9 && id != 10) Throw(t, TKERR_EXPECTED_INTEGER);
        t->Release();
        return id == 9;
    }
    // Ids 9 and 10 count only for a word of the table: the caller's symbols
    // (such as "{" 9 and "}" 10) share those ids.
    bool word = (type == 9 || type == 10) && FindKeyword(kBooleanWords, t->GetString(), true) == type;
    if (type == TK_INT || word) {
        bool v = type == TK_INT ? t->GetInt() != 0 : type == 9;
        t->Release();
        return v;
    }
    Throw(t, TKERR_EXPECTED_INTEGER);
#else
    CToken* t = GetToken(set, clear);
    if (t->GetType() != TK_INT) Throw(t, TKERR_EXPECTED_INTEGER);
    bool v = t->GetInt() != 0;
    t->Release();
    return v;
#endif
}

#if !defined(TOKENIZER_REDUCED)
char* CBaseTokenizer::GetString(uint32_t set, uint32_t clear, bool acceptIdentifier, bool restOfLine) {
    CToken* t = GetToken(set, clear);
    int type = t->GetType();
    if (type == TK_STRING) return TakeText(t);
    if (restOfLine) {
        PutBackToken(t, false, nullptr);
        CToken* line = GetToEndOfLine(TK_IDENTIFIER);
        if (!line) throw new CTokenizerException("", TKERR_EXPECTED_STRING);
        return TakeText(line);
    }
    if (acceptIdentifier && type == TK_IDENTIFIER) return TakeText(t);
    Throw(t, TKERR_EXPECTED_STRING);
}
#else
char* CBaseTokenizer::GetString(uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    if (t->GetType() == TK_STRING) return TakeText(t);
    Throw(t, TKERR_EXPECTED_STRING);
}
#endif

char* CBaseTokenizer::GetPath(uint32_t set, uint32_t clear) {
    CToken* t = GetToken(nullptr, set | kPathFlags, clear);
    int type = t->GetType();
    if (type != TK_IDENTIFIER && !(type == TK_STRING && Has(TKF_QUOTED_VALUES))) Throw(t, TKERR_EXPECTED_IDENTIFIER);
    char* s = TakeText(t);
    for (char* p = s; *p; ++p)
        if (*p == '/') *p = '\\';
    return s;
}

char* CBaseTokenizer::GetIdentifier(uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    int type = t->GetType();
    if (type != TK_IDENTIFIER && !(type == TK_STRING && Has(TKF_QUOTED_VALUES))) Throw(t, TKERR_EXPECTED_IDENTIFIER);
    return TakeText(t);
}

uint32_t CBaseTokenizer::GetRGB() {
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        CToken* t = GetToken(0, 0);
        if (t->GetType() != TK_INT) Throw(t, TKERR_EXPECTED_INTEGER);
        rgb |= (uint32_t(t->GetInt()) & 0xFFu) << (8 * i);
        t->Release();
    }
    return rgb;
}

void CBaseTokenizer::ExpectToken(int type, uint32_t set, uint32_t clear) {
    const uint32_t flags = (m_nFlags | set) & ~clear;
    if (type != -1 && !(flags & TKF_NO_SYMBOLS)) {
        if (const unsigned char* p = FastStart(flags)) {
            if (kPlain.plain[*p] && m_aSingle[*p] == type) {
                m_cur = p + 1;
                return;
            }
        }
    }
    ReadExpected(type, set, clear);
}

TOKENIZER_COLD void CBaseTokenizer::ReadExpected(int type, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    if (t->GetType() != type) Throw(t, TKERR_UNEXPECTED_TOKEN);
    t->Release();
}

int CBaseTokenizer::GetKeyword(const KeywordEntry* table, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(nullptr, set, clear);
    int type = t->GetType();
    if (type != TK_IDENTIFIER && !(type == TK_STRING && Has(TKF_QUOTED_VALUES))) Throw(t, TKERR_EXPECTED_KEYWORD);
    int id = LookupKeywordId(t->GetString(), table);
    if (id == -1) Throw(t, TKERR_EXPECTED_KEYWORD);
    t->Release();
    return id;
}

int CBaseTokenizer::AcceptKeyword(const KeywordEntry* table, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(nullptr, set, clear);
    int id = t->GetType() == TK_IDENTIFIER ? LookupKeywordId(t->GetString(), table) : -1;
    if (id == -1) {
        PutBackToken(t, false, nullptr);
        return -1;
    }
    t->Release();
    return id;
}

CToken* CBaseTokenizer::AcceptToken(int type, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    if (t->GetType() == type) return t;
    PutBackToken(t, false, nullptr);
    return nullptr;
}

CToken* CBaseTokenizer::RequireToken(int type, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(set, clear);
    if (t->GetType() != type) Throw(t, TKERR_UNEXPECTED_TOKEN);
    return t;
}

void CBaseTokenizer::ConsumeToken(int type, uint32_t set, uint32_t clear) {
    RequireToken(type, set, clear)->Release();
}

void CBaseTokenizer::SkipBlock(int openType, int closeType) {
    for (;;) {
        CToken* t = GetToken(0, 0);
        int type = t->GetType();
        if (type == TK_END) Throw(t, TKERR_UNEXPECTED_TOKEN);
        t->Release();
        if (type == openType) break;
    }
    SkipToBlockEnd(openType, closeType);
}

void CBaseTokenizer::SkipToBlockEnd(int openType, int closeType) {
    // Iterative: any nesting depth.
    size_t depth = 1;
    for (;;) {
        CToken* t = GetToken(0, 0);
        int type = t->GetType();
        if (type == TK_END) Throw(t, TKERR_UNEXPECTED_TOKEN);
        t->Release();
        if (type == closeType) {
            if (--depth == 0) return;
        } else if (type == openType) {
            ++depth;
        }
    }
}

int CBaseTokenizer::LookupKeywordId(const char* name, const KeywordEntry* table) {
    if (!table) table = m_pKeywords;
    if (!table || !name) return -1;
    return FindKeyword(table, name, true);
}

const char* CBaseTokenizer::LookupKeywordName(int id, const KeywordEntry* table) {
    if (!table) table = m_pKeywords;
    if (!table) return nullptr;
    for (const KeywordEntry* e = table; e->id != -1; ++e)
        if (e->id == id) return e->name;
    return nullptr;
}

char* CBaseTokenizer::SplitString(char** text, char separator) {
    if (!text || !*text) return nullptr;
    char* s = *text;
    char* sep = std::strchr(s, separator);
    if (!*s || !sep || separator == 0) {
        *text = nullptr;
        return s;
    }
    *text = sep[1] ? CopyText(sep + 1) : nullptr;
    char* head = sep > s ? CopyText(s, size_t(sep - s)) : nullptr;
    delete[] s;
    return head;
}

// ---- error reporting ------------------------------------------------------------

void CBaseTokenizer::OnError(const char*, int) {}

void CBaseTokenizer::Error(int code) {
    const char* text = (code >= 0 && code < TKERR_MAX) ? g_TokenizerErrorTexts[code].name : "";
    char message[kMessageLimit + 1];
    std::snprintf(message, sizeof message, "Error -- %d, \"%s\" (line %d)", code, text, GetLine());
    OnError(message, code);
}

void CBaseTokenizer::Error(int code, const char* given) {
    const char* text = (code >= 0 && code < TKERR_MAX) ? g_TokenizerErrorTexts[code].name : "";
    // Longer messages are cut at the limit.
    char message[kMessageLimit + 1];
    std::snprintf(message, sizeof message, "Error -- %d, %s - \"%s\" (line %d)", code, text, given ? given : "",
                  GetLine());
    OnError(message, code);
}

}  // namespace TOKENIZER_NS
