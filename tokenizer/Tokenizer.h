// Tokenizer library: the exported interface.
//
// One header for both builds of the library. The target you link decides the
// variant: tokenizer_full (entity editor) or tokenizer_reduced (dotXSI plug-in,
// which defines TOKENIZER_REDUCED). Each variant lives in its own inline
// namespace, so both can be linked into one program while callers use the
// plain names.
//
// Ownership:
// - tokens returned by reads belong to the caller: give them back with
//   Release() or PutBackToken();
// - texts returned by GetString, GetPath, GetIdentifier, SplitString and
//   GetFileName are allocated with new[]; free them with delete[];
// - a thrown CTokenizerExceptionError* belongs to the catcher: delete it.
#ifndef TOKENIZER_TOKENIZER_H
#define TOKENIZER_TOKENIZER_H

#include <cstdint>

#if defined(TOKENIZER_REDUCED)
#define TOKENIZER_NS tokenizer_reduced
#else
#define TOKENIZER_NS tokenizer_full
#endif

inline namespace TOKENIZER_NS {

// One entry of a keyword, symbol, directive or error-text table. A table ends
// at the first entry whose id is -1.
struct KeywordEntry {
    const char* name;
    int32_t id;
};

// Token type ids.
#if defined(TOKENIZER_REDUCED)
constexpr int TK_EOL = 2;
#else
constexpr int TK_EOL = -2;
#endif
constexpr int TK_END = -1;
constexpr int TK_UNDEFINED = 0;
constexpr int TK_COMMENT = 1;
constexpr int TK_CHAR = 3;
constexpr int TK_STRING = 4;
constexpr int TK_INT = 5;
constexpr int TK_FLOAT = 6;
constexpr int TK_IDENTIFIER = 7;
constexpr int TK_SPACE = 8;
constexpr int TK_USER = 9;

// Flags.
constexpr uint32_t TKF_NO_DIRECTIVES = 0x1;
constexpr uint32_t TKF_RETURN_EOL = 0x2;
constexpr uint32_t TKF_HASH_SYMBOL = 0x4;
constexpr uint32_t TKF_UNDEFINED_TOKENS = 0x8;
constexpr uint32_t TKF_UNDEFINED_RUNS = 0x10;
constexpr uint32_t TKF_NO_SYMBOLS = 0x20;
constexpr uint32_t TKF_DIGIT_IDENTIFIERS = 0x40;
constexpr uint32_t TKF_NO_KEYWORDS = 0x80;
constexpr uint32_t TKF_IGNORE_CASE = 0x100;
constexpr uint32_t TKF_NO_UNDERSCORE = 0x200;
constexpr uint32_t TKF_NO_DASH = 0x400;
constexpr uint32_t TKF_RETURN_COMMENTS = 0x800;
constexpr uint32_t TKF_RETURN_SPACES = 0x1000;
constexpr uint32_t TKF_RAW_STRINGS = 0x2000;
constexpr uint32_t TKF_DOT_IDENTIFIERS = 0x4000;
constexpr uint32_t TKF_SLASH_IDENTIFIERS = 0x8000;
constexpr uint32_t TKF_KEYWORD_STRINGS = 0x10000;
constexpr uint32_t TKF_COLON_IDENTIFIERS = 0x20000;
constexpr uint32_t TKF_QUOTED_VALUES = 0x40000;
constexpr uint32_t TKF_NO_ESCAPES = 0x80000;

// Error codes.
constexpr int TKERR_NONE = 0;
constexpr int TKERR_UNKNOWN = 1;
constexpr int TKERR_BUFFER = 2;
constexpr int TKERR_UNRECOGNIZED_SYMBOL = 3;
constexpr int TKERR_DUPLICATE_SYMBOL = 4;
constexpr int TKERR_STRING_LENGTH = 5;
constexpr int TKERR_IDENTIFIER_LENGTH = 6;
constexpr int TKERR_EXPECTED_INTEGER = 7;
constexpr int TKERR_EXPECTED_IDENTIFIER = 8;
constexpr int TKERR_EXPECTED_STRING = 9;
constexpr int TKERR_EXPECTED_CHAR = 10;
constexpr int TKERR_EXPECTED_KEYWORD = 11;
constexpr int TKERR_EXPECTED_FLOAT = 12;
constexpr int TKERR_UNEXPECTED_TOKEN = 13;
constexpr int TKERR_INVALID_DIRECTIVE = 14;
constexpr int TKERR_INCLUDE_NOT_FOUND = 15;
constexpr int TKERR_UNMATCHED_DIRECTIVE = 16;
constexpr int TKERR_UNEXPECTED_EOF = 17;
constexpr int TKERR_MAX = 18;

// One token. Give it back with Release().
class CToken {
  public:
    CToken() = default;
    CToken(const CToken&) = default;
    CToken& operator=(const CToken&) = default;

    virtual int GetType() = 0;
    virtual int GetInt() = 0;
    virtual const char* GetString() = 0;  // owned by the token, never null
    virtual float GetFloat() = 0;
    virtual double GetDouble() = 0;
    virtual bool GetBool() = 0;
    virtual void Release() = 0;

  protected:
    virtual ~CToken() {}
};

// Error thrown (as a pointer) by the typed reads; the catcher deletes it.
class CTokenizerExceptionError {
  public:
    CTokenizerExceptionError() = default;
    CTokenizerExceptionError(const CTokenizerExceptionError&) = default;
    CTokenizerExceptionError& operator=(const CTokenizerExceptionError&) = default;

    virtual const char* GetErrorText() = 0;  // the offending token's text, never null
    virtual int GetErrorCode() = 0;
    virtual const char* GetTokenText() = 0;
    virtual ~CTokenizerExceptionError() {}
};

class CTokenizer {
  public:
    CTokenizer() = default;
    CTokenizer(const CTokenizer&) = default;
    CTokenizer& operator=(const CTokenizer&) = default;

    virtual void Delete() = 0;
    virtual uint32_t GetFlags() = 0;
    virtual uint32_t SetFlags(uint32_t flags) = 0;
    virtual const KeywordEntry* SetKeywords(const KeywordEntry* table) = 0;
    virtual void SetSymbols(const KeywordEntry* table) = 0;
#if !defined(TOKENIZER_REDUCED)
    virtual void SetCommentChar(char c) = 0;
#endif
    virtual void AddParseMemory(const char* buffer, uint32_t size) = 0;
#if !defined(TOKENIZER_REDUCED)
    virtual void AddParseString(const char* text) = 0;
#endif
    virtual bool AddParseFile(const char* fileName, uint32_t bufferSize = 0) = 0;
    virtual uint32_t GetBytesLeft() = 0;
    virtual CToken* GetToken(const KeywordEntry* keywords, uint32_t set, uint32_t clear) = 0;
    virtual CToken* GetToken(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual void PutBackToken(CToken* token, bool asText = false, const char* text = nullptr) = 0;
    virtual bool TestToken(int type) = 0;
    virtual void SkipToToken(int type) = 0;
    virtual void SkipToEndOfLine() = 0;
    virtual CToken* GetToEndOfLine(int mode) = 0;
    virtual float GetFloat(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual double GetDouble(uint32_t set = 0, uint32_t clear = 0) = 0;
#if !defined(TOKENIZER_REDUCED)
    virtual char* GetString(uint32_t set = 0, uint32_t clear = 0, bool acceptIdentifier = false,
                            bool restOfLine = false) = 0;
#else
    virtual char* GetString(uint32_t set = 0, uint32_t clear = 0) = 0;
#endif
    virtual char* GetPath(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual char* GetIdentifier(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual int GetInteger(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual bool GetBoolean(uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual uint32_t GetRGB() = 0;
    virtual void ExpectToken(int type, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual int GetKeyword(const KeywordEntry* table, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual int AcceptKeyword(const KeywordEntry* table, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual CToken* AcceptToken(int type, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual CToken* RequireToken(int type, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual void ConsumeToken(int type, uint32_t set = 0, uint32_t clear = 0) = 0;
    virtual void SkipBlock(int openType, int closeType) = 0;
    virtual void SkipToBlockEnd(int openType, int closeType) = 0;
    virtual void GetFileName(char** fileName) = 0;
    virtual int GetLine() = 0;
    virtual int LookupKeywordId(const char* name, const KeywordEntry* table = nullptr) = 0;
    virtual const char* LookupKeywordName(int id, const KeywordEntry* table = nullptr) = 0;
    virtual char* SplitString(char** text, char separator) = 0;
#if !defined(TOKENIZER_REDUCED)
    virtual void CleanUp() = 0;
#endif

  protected:
    virtual ~CTokenizer() {}
};

// The process-wide tokenizer; GetTokenizer() creates it when it is null.
// Delete() of that tokenizer sets it back to null.
extern CTokenizer* g_pTokenizer;
CTokenizer* GetTokenizer();

}  // namespace TOKENIZER_NS

#endif
