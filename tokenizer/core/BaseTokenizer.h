// Tokenizer library, private: the implementation classes. Only the library's
// own sources include this; callers read through Tokenizer.h and see reported
// errors through TokenizerReports.h.
#ifndef TOKENIZER_BASETOKENIZER_H
#define TOKENIZER_BASETOKENIZER_H

#include "Tokenizer.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

inline namespace TOKENIZER_NS {

#if defined(TOKENIZER_REDUCED)
constexpr bool kReducedTokenizer = true;
#else
constexpr bool kReducedTokenizer = false;
#endif

class CBaseTokenizer;
class CDirectiveSymbol;
class CParseFile;

// ---- tokens ---------------------------------------------------------------

class CBaseToken : public CToken {
  public:
    CBaseToken() = default;
    ~CBaseToken() override { delete[] m_pText; }

    int GetType() override { return m_nType; }
    int GetInt() override { return 0; }
    const char* GetString() override { return m_pText ? m_pText : ""; }
    float GetFloat() override { return 0.0f; }
    double GetDouble() override { return GetFloat(); }
    bool GetBool() override { return false; }
    void Release() override;

    virtual void Clear();
    virtual void Recycle();

    // Stores a copy of the text; the buffer is kept across recycling.
    void SetText(const char* text, size_t length);

    int m_nType = TK_END;
    char* m_pText = nullptr;
    uint32_t m_nLength = 0;
    uint32_t m_nCapacity = 0;
    CBaseToken* m_pLink = nullptr;
};

// ---- streams --------------------------------------------------------------

// A stream hands its bytes to the tokenizer as a window [m_pCur, m_pEnd);
// Refill() moves the window on for streams that read in blocks.
class CParseStream {
  public:
    CParseStream() = default;
    CParseStream(const CParseStream&) = delete;
    CParseStream& operator=(const CParseStream&) = delete;
    virtual ~CParseStream() {}

    virtual void Release() { delete this; }
    virtual bool NextChar(char& c);
    virtual int GetLine();
    virtual void GetFileName(char** fileName) { *fileName = nullptr; }
    virtual uint32_t GetBytesLeft() { return uint32_t(m_pEnd - m_pCur); }
    virtual bool IsExpanding(const CDirectiveSymbol*) { return false; }
    virtual bool Reset();
    virtual bool Refill() { return false; }
    virtual CParseFile* AsFile() { return nullptr; }

    void SetWindow(const void* data, size_t size);
    // Counts the stream's lines on from the given one (none: from 1).
    void StartAtLine(int line) {
        if (line > 0) m_nLine = uint32_t(line);
    }

    CParseStream* m_pNext = nullptr;
    const unsigned char* m_pBegin = nullptr;
    const unsigned char* m_pCur = nullptr;
    const unsigned char* m_pEnd = nullptr;
    const unsigned char* m_pLineMark = nullptr;  // lines are counted up to here
    uint32_t m_nLine = 1;
    bool m_bBoundary = false;  // its end ends the token being read
};

class CParsePutBack : public CParseStream {
  public:
    void Release() override;
    int GetLine() override { return int(m_nPutLine); }
    void GetFileName(char** fileName) override;
    void Open(char c, CParseStream* under, uint32_t line);

    unsigned char m_cChar = 0;
    uint32_t m_nPutLine = 0;
    CParseStream* m_pUnder = nullptr;
};

class CParseFile : public CParseStream {
  public:
    ~CParseFile() override;
    bool Open(const char* fileName, CBaseTokenizer* tokenizer, uint32_t bufferSize);
    void GetFileName(char** fileName) override;
    uint32_t GetBytesLeft() override;
    bool Refill() override;
    CParseFile* AsFile() override { return this; }

    std::FILE* m_pFile = nullptr;
    char* m_pName = nullptr;
    std::string m_sIdentity;  // canonical path, made when an #include needs it
    unsigned char* m_pBuffer = nullptr;
    uint32_t m_nBlockStart = 0;  // file offset of the buffer's first byte
    uint32_t m_nFileSize = 0;
    uint32_t m_nBufferLength = 0;
    bool m_bOpen = false;
};

class CParseMemory : public CParseStream {
  public:
    void Open(const char* buffer, uint32_t size) { SetWindow(buffer, size); }
};

class CParseOwned : public CParseMemory {
  public:
    ~CParseOwned() override { delete[] m_pCopy; }
    void OpenCopy(const char* text, size_t length);
    char* m_pCopy = nullptr;
    size_t m_nCapacity = 0;  // kept when the stream is recycled
};

// Recycled through a free list of its own (quoted values push one each).
class CParseString : public CParseOwned {
  public:
    void Release() override;
};
class CParseBlock : public CParseOwned {};
class CParseToken : public CParseOwned {
  public:
    void Open(CToken* token);
};

class CParseDefine : public CParseMemory {
  public:
    ~CParseDefine() override;
    void Open(CDirectiveSymbol* definition);
    bool IsExpanding(const CDirectiveSymbol* d) override { return d == m_pDefinition; }
    CDirectiveSymbol* m_pDefinition = nullptr;
};

// Destroys the recycled put-back character and string streams.
void EmptyStreamFreeLists();

// ---- definitions, conditionals, symbol trie --------------------------------

class CSymbol {
  public:
    explicit CSymbol(std::string_view name) : m_sName(name) {}
    virtual ~CSymbol() {}
    virtual void Release() { delete this; }
    virtual void SetName(std::string_view name) { m_sName = name; }
    std::string m_sName;
};

// A #define; streams reading its body hold a reference so that #undefine
// inside the body cannot free it.
class CDirectiveSymbol : public CSymbol {
  public:
    explicit CDirectiveSymbol(std::string_view name) : CSymbol(name) {}
    void Release() override {
        if (--m_nRefs == 0) delete this;
    }
    void SetName(std::string_view name) override {
        CSymbol::SetName(name);
        m_sBody.clear();
    }
    void SetBody(std::string_view body) { m_sBody = body; }
    void AddRef() { ++m_nRefs; }
    std::string m_sBody;
    int m_nRefs = 1;
};

class CSymbolTable {
  public:
    CSymbolTable() = default;
    CSymbolTable(const CSymbolTable&) = delete;
    CSymbolTable& operator=(const CSymbolTable&) = delete;
    virtual ~CSymbolTable();
    bool Add(CDirectiveSymbol* definition);
    CDirectiveSymbol* Find(std::string_view name);
    void Remove(std::string_view name);
    bool Empty() const { return m_Map.empty(); }

  private:
    std::map<std::string, CDirectiveSymbol*, std::less<>> m_Map;
};

class CTokenizerState {
  public:
    explicit CTokenizerState(bool skipping) : m_bSkipping(skipping) {}
    virtual ~CTokenizerState() {}
    virtual void Release() { delete this; }
    virtual bool OnElse();
    bool IsSkipping() const { return m_bSkipping; }
    bool m_bSkipping;
    bool m_bElseSeen = false;
    CTokenizerState* m_pNext = nullptr;
};

class CTokenizerHolderState : public CTokenizerState {
  public:
    CTokenizerHolderState() : CTokenizerState(true) {}
    bool OnElse() override;
};

class CSymbolLookup {
  public:
    virtual ~CSymbolLookup() {}
    virtual void Release();
    CSymbolLookup* m_pChild = nullptr;
    CSymbolLookup* m_pSibling = nullptr;
    CSymbolLookup* m_pParent = nullptr;
    int32_t m_nId = -1;
    unsigned char m_cChar = 0;
};

// ---- the tokenizer --------------------------------------------------------

class CBaseTokenizer : public CTokenizer {
  public:
    CBaseTokenizer();

    void Delete() override;
    uint32_t GetFlags() override { return m_nFlags; }
    uint32_t SetFlags(uint32_t flags) override;
    const KeywordEntry* SetKeywords(const KeywordEntry* table) override;
    void SetSymbols(const KeywordEntry* table) override;
#if !defined(TOKENIZER_REDUCED)
    void SetCommentChar(char c) override {
        m_cComment = c;
    }
#endif
    void AddParseMemory(const char* buffer, uint32_t size) override;
#if !defined(TOKENIZER_REDUCED)
    void AddParseString(const char* text) override;
#endif
    bool AddParseFile(const char* fileName, uint32_t bufferSize = 0) override;
    uint32_t GetBytesLeft() override;
    CToken* GetToken(const KeywordEntry* keywords, uint32_t set, uint32_t clear) override;
    CToken* GetToken(uint32_t set = 0, uint32_t clear = 0) override;
    void PutBackToken(CToken* token, bool asText = false, const char* text = nullptr) override;
    bool TestToken(int type) override;
    void SkipToToken(int type) override;
    void SkipToEndOfLine() override;
    CToken* GetToEndOfLine(int mode) override;
    float GetFloat(uint32_t set = 0, uint32_t clear = 0) override;
    double GetDouble(uint32_t set = 0, uint32_t clear = 0) override;
#if !defined(TOKENIZER_REDUCED)
    char* GetString(uint32_t set = 0, uint32_t clear = 0, bool acceptIdentifier = false,
                    bool restOfLine = false) override;
#else
    char* GetString(uint32_t set = 0, uint32_t clear = 0) override;
#endif
    char* GetPath(uint32_t set = 0, uint32_t clear = 0) override;
    char* GetIdentifier(uint32_t set = 0, uint32_t clear = 0) override;
    int GetInteger(uint32_t set = 0, uint32_t clear = 0) override;
    bool GetBoolean(uint32_t set = 0, uint32_t clear = 0) override;
    uint32_t GetRGB() override;
    void ExpectToken(int type, uint32_t set = 0, uint32_t clear = 0) override;
    int GetKeyword(const KeywordEntry* table, uint32_t set = 0, uint32_t clear = 0) override;
    int AcceptKeyword(const KeywordEntry* table, uint32_t set = 0, uint32_t clear = 0) override;
    CToken* AcceptToken(int type, uint32_t set = 0, uint32_t clear = 0) override;
    CToken* RequireToken(int type, uint32_t set = 0, uint32_t clear = 0) override;
    void ConsumeToken(int type, uint32_t set = 0, uint32_t clear = 0) override;
    void SkipBlock(int openType, int closeType) override;
    void SkipToBlockEnd(int openType, int closeType) override;
    void GetFileName(char** fileName) override;
    int GetLine() override;
    int LookupKeywordId(const char* name, const KeywordEntry* table = nullptr) override;
    const char* LookupKeywordName(int id, const KeywordEntry* table = nullptr) override;
    char* SplitString(char** text, char separator) override;
#if !defined(TOKENIZER_REDUCED)
    void CleanUp() override;
#endif

    virtual void OnError(const char* message, int code);
    virtual void Error(int code, const char* text);
    virtual void Error(int code);
    virtual void Init(uint32_t flags);

  protected:
    ~CBaseTokenizer() override;

  private:
    friend class CParseFile;

    bool Has(uint32_t flag) const;
    void Push(CParseStream* stream);
    void Pop();
    void SyncTop() {
        if (m_pStreams) m_pStreams->m_pCur = m_cur;
    }
    bool NextChar(int& c) {
        if (m_cur < m_end) {
            c = *m_cur++;
            return true;
        }
        return NextCharSlow(c, !m_bInToken);
    }
    bool NextCharSlow(int& c, bool betweenTokens);
    void PutBackChar(int c) {
        // Giving back the byte just read from the top stream only steps back.
        if (m_pStreams && c != '\n' && m_cur > m_pStreams->m_pBegin && m_cur[-1] == (unsigned char)c) {
            --m_cur;
            return;
        }
        PushPutBack(c);
    }
    void PushPutBack(int c);
    // After NextChar found no character: whether all input is read (the last
    // stream, run dry, may still stand) rather than a definition body.
    bool InputEnded() const {
        return !m_pStreams || (!m_pStreams->m_pNext && !m_pStreams->m_bBoundary);
    }

    void DoCleanUp();
    CToken* ReadToken();
    CToken* ReadString();
    int ReadEscape();
    CToken* ReadChar();
    CToken* ReadComment();
    CToken* ReadIdentifier(int first);
    CToken* MakeWordToken(std::string_view word);
    CToken* ReadNumber(int first, uint32_t value);
    CToken* ReadHex(bool negative);
    CToken* ReadFraction(bool negative);
    CToken* ReadFloat(bool negative, uint32_t integerPart);
    CToken* ReadExponent(double value, bool negative);
    CToken* ReadSymbol(int first);
    CToken* ReadDirective();
    CToken* ReadDirectiveName();
    bool ExpandDefine(CDirectiveSymbol* definition);
    void IncludeFile(const char* name);
    void AddSymbol(const char* text, int id);
    void ReleaseTrie();
    const unsigned char* FastStart(uint32_t callFlags);
    bool FastNumber(const unsigned char* p, bool allowFloat, double& value);
    [[noreturn]] void Throw(CToken* token, int code);
    // The token-reader paths of GetDouble and ExpectToken, kept out of line so
    // that the in-place paths stay small.
    double ReadDouble(uint32_t set, uint32_t clear);
    void ReadExpected(int type, uint32_t set, uint32_t clear);
    CToken* RereadQuoted(CToken* token, uint32_t set, uint32_t clear, bool& empty);
    char* TakeText(CToken* token);

    CParseStream* m_pStreams = nullptr;
    const KeywordEntry* m_pKeywords = nullptr;
    const KeywordEntry* m_pSymbols = nullptr;
    CSymbolLookup* m_pTrie = nullptr;
    CBaseToken* m_pPutBack = nullptr;
    CSymbolTable m_Definitions;
    CTokenizerState* m_pStates = nullptr;
    uint32_t m_nFlags = 0;
    char m_cComment = 0;

    // Window of the top stream, cached here for the per-character path.
    const unsigned char* m_cur = nullptr;
    const unsigned char* m_end = nullptr;
    bool m_bInToken = false;
    bool m_bNoExpand = false;
    int m_nDirectiveDepth = 0;
    std::string m_sWord;  // scratch text of the reader at work
    // Id of each character that is a whole symbol with no longer one
    // beginning with it, else -1 (built with the trie).
    int32_t m_aSingle[256];
};

// Inline: every token starts here.
inline bool CBaseTokenizer::NextCharSlow(int& c, bool betweenTokens) {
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
        // The end of a definition body ends the token being read, and so does
        // the end of the last stream, which stays until the next token is
        // begun: the token still stands on that stream's line.
        if (!betweenTokens && (s->m_bBoundary || !s->m_pNext)) return false;
        Pop();
    }
}

CBaseTokenizer* CreateTokenizer(uint32_t flags);

// The built-in error-text table (codes 0..17, ended at TKERR_MAX).
extern const KeywordEntry g_TokenizerErrorTexts[];

}  // namespace TOKENIZER_NS

#endif
