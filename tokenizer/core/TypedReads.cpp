// Tokenizer library: GetToken, giving tokens back, the typed reads, lookups
// and error reporting.
#include "StringFormat.h"
#include "TokenizerInternals.h"
#include "Tokens.h"

#include <algorithm>
#include <cstring>
#include <string>

// Turns the tokens that ReadToken delivers into checked values such as numbers, strings, paths and
// keywords. A typed read takes a token from GetToken, tests its type, copies the value out and
// releases the token; on a mismatch it passes the token to Throw, which gives it back to the input
// and throws. Number reads and ExpectToken first try to read in place between m_cur and m_end, and
// fall back on the token path with m_cur still before the value. The GetToken overloads change
// m_nFlags and m_pKeywords for one call and then restore them. Error only formats a message for
// OnError and does not throw.
inline namespace TOKENIZER_NS {

namespace {

#if !defined(TOKENIZER_REDUCED)
// These ids start at TK_USER, where callers' own ids may start too, so an id alone does not prove
// that a word came from this table.
enum { kTrueWord = TK_USER, kFalseWord };
// The entry with id -1 ends the table. "1" and "0" are listed for quoted values, which are looked
// up by spelling: a quoted "2" is refused, while a plain 2 arrives as TK_INT and counts as true.
const KeywordEntry kBooleanWords[] = {
    {"true", kTrueWord},
    {"false", kFalseWord},
    {"TRUE", kTrueWord},
    {"FALSE", kFalseWord},
    {"yes", kTrueWord},
    {"no", kFalseWord},
    {"on", kTrueWord},
    {"off", kFalseWord},
    {"1", kTrueWord},
    {"0", kFalseWord},
    {"", -1},
};
#endif

// Holds its own copy of the token's text, because the token goes back to the input before the
// handler runs. It is thrown as a pointer to a heap object, so the handler takes it over.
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
    // The reduced variant drops both arguments, so a handler there gets code 0 and empty text
    // whatever went wrong.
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

// ErrorText uses the code as an index into this table, so the rows must stand in the order of the
// code values without gaps. Code 16, for example, must find "Unmatched directive" in row 16,
// counted from 0. A new code needs its row at the matching place before the end entry.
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

// ---- reads ------------------------------------------------------------------

CToken* CBaseTokenizer::GetToken(uint32_t set, uint32_t clear) {
    // The flag change lasts for this one read. A flag named in both set and clear ends up cleared,
    // since the mask is applied last.
    const uint32_t saved = m_nFlags;
    m_nFlags = (saved | set) & ~clear;
    CToken* t;
    for (;;) {
        t = ReadToken();
        // The end is tested before the skipping state. Otherwise a conditional left open at the
        // end of input would drop TK_END again and again and the loop would not finish.
        if (t->GetType() == TK_END) break;
        if (m_pStates && m_pStates->IsSkipping()) {
            // A token inside a skipped conditional part is still owned here and must be released
            // before the next one is read.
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
    // Passing nullptr leaves the read without a keyword table, so words come back as
    // TK_IDENTIFIER. GetPath, GetKeyword and AcceptKeyword depend on this.
    m_pKeywords = keywords;
    CToken* t = GetToken(set, clear);
    m_pKeywords = saved;
    return t;
}

// Takes the token over, so the caller must not release it afterwards; a null token is ignored, and
// its text with it. Depending on the type, the token is kept as it is or its text is put in front
// of the input to be read again.
void CBaseTokenizer::PutBackToken(CToken* token, bool asText, const char* text) {
    if (!token) return;
    // Text given back stands on the line it was read on, not on a line of
    // its own.
    const int line = GetLine();
    auto pushText = [&](CToken* t) {
        CParseToken* s = new CParseToken;
        s->Open(t);
        s->StartAtLine(line);
        Push(s);
    };
    auto pushBlock = [&](const char* p, size_t n) {
        CParseBlock* b = new CParseBlock;
        b->OpenCopy(p, n);
        b->StartAtLine(line);
        Push(b);
    };
    if (!asText) {
        int type = token->GetType();
        // End of line, end, undefined, comment, character, string and numbers
        // stay tokens (in the reduced variant the end of line is type 2).
        bool keep = type == TK_EOL || (type >= TK_END && type <= TK_FLOAT && (kReduced || type != 2));
        if (keep) {
            CBaseToken* b = static_cast<CBaseToken*>(token);
            // New entries go in at the head of the list, so the token given back last stands
            // first. While the list is not empty, FastStart refuses to read in place.
            b->m_pLink = m_pPutBack;
            m_pPutBack = b;
        } else {
            // Words and symbols are read afresh, under the flags and keyword table of the next
            // read. So AcceptKeyword can read a word without the table, give it back, and the next
            // GetToken may still report it as a keyword.
            pushText(token);
        }
        if (text) pushBlock(text, std::strlen(text));
        return;
    }
    // The pieces are pushed in reverse, because the stream pushed last is read first. The comment
    // opening goes on last and therefore stands in front of the text and the token.
    pushText(token);
    if (text) {
        PutBackChar(' ');
        pushBlock(text, std::strlen(text));
    }
    pushBlock("// * ", 5);
}

// The token is used up whether it matches or not. AcceptToken is the call that leaves a mismatch
// in the input.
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
        // The token found is given back, so the next read returns it. TK_END stops the search too,
        // which means a caller has to check which of the two it got.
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
        // The length is only taken when the window holds something; an empty window goes straight
        // on to NextChar.
        const unsigned char* nl =
            p < e ? static_cast<const unsigned char*>(std::memchr(p, '\n', size_t(e - p))) : nullptr;
        if (nl) {
            m_cur = nl + 1;
            return;
        }
        // The window must be marked as used up before NextChar is called, so that NextChar goes on
        // to the input behind it.
        m_cur = e;
        int c;
        if (!NextChar(c)) return;
        // This character has already been taken, so the next memchr would not see it. Without the
        // test, a line end delivered here would be missed and the following line skipped as well.
        if (c == '\n') return;
    }
}

CToken* CBaseTokenizer::GetToEndOfLine(int mode) {
    int c;
    // Only spaces are skipped, so a tab stays part of the text. If the input ends first, the
    // result is nullptr; a line with nothing on it gives a token with empty text instead.
    do {
        if (!NextChar(c)) return nullptr;
    } while (c == ' ');
    std::string& text = m_sWord;
    text.clear();
    for (;;) {
        if (c == '\r' || c == '\n') {
            // The line end is left for the next read, unlike in SkipToEndOfLine, which uses it up.
            PutBackChar(c);
            break;
        }
        // Tested before the character is added: a text of exactly kRestOfLineLimit characters
        // passes if the line or the input ends there, and one more character is an error.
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
    // The text has to be copied first, because PutBackToken takes the token over. With the token
    // back in the input, a handler can read it again or skip it. This function does not return, so
    // code after a call to it may rely on the tested type.
    CTokenizerException* e = new CTokenizerException(token->GetString(), code);
    PutBackToken(token, false, nullptr);
    throw e;
}

char* CBaseTokenizer::TakeText(CToken* token) {
    // The copy comes before Release, since the token holds the text. The caller owns the result,
    // an array to be freed with delete[].
    char* s = CopyText(token->GetString());
    token->Release();
    return s;
}

// Quoted numbers: an empty string is 0; otherwise its text is read in its place.
CToken* CBaseTokenizer::RereadQuoted(CToken* token, uint32_t set, uint32_t clear, bool& empty) {
    // The flag tells the caller that nullptr stands for an empty string and not for a token to be
    // used.
    empty = false;
#if !defined(TOKENIZER_REDUCED)
    if (token->GetType() == TK_STRING && Has(TKF_QUOTED_VALUES)) {
        if (!*token->GetString()) {
            token->Release();
            empty = true;
            return nullptr;
        }
        // The whole text becomes input, not just its first value. For "1.5 2 -3" the first
        // GetFloat returns 1.5, and the next two calls find 2 and -3 in what remains.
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
// Marks the bytes that can be taken as a symbol without looking at what follows. '{' is plain,
// while '-' is not, as it may begin a number such as -3.
struct PlainPunctuation {
    bool plain[256];
    PlainPunctuation() {
        for (int c = 0; c < 256; ++c) plain[c] = c > 0x20 && !IsLetter(c) && !IsDigit(c) && !std::strchr("\"#'/-._", c);
    }
};
const PlainPunctuation kPlain;
}  // namespace

TOKENIZER_HOT const unsigned char* CBaseTokenizer::FastStart(uint32_t callFlags) {
    // These are the cases where the next token does not come from the window, must be dropped, or
    // may be a space or line end that the caller wants to see.
    if (m_pPutBack || (m_pStates && m_pStates->IsSkipping()) || (callFlags & (TKF_RETURN_SPACES | TKF_RETURN_EOL)))
        return nullptr;
    const unsigned char* e = m_end;
    // m_cur moves past the blanks even if the caller then gives up on the fast path. Reads that
    // return spaces have been turned away above.
    const unsigned char* p = m_cur = SkipBlanks(m_cur, e);
    if (p >= e) return nullptr;
    if (!kReduced && m_cComment && *p == (unsigned char)m_cComment) return nullptr;
    return p;
}

// Moves m_cur only on success. After false the token readers start at the same place and decide
// what the text is.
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
    // Hexadecimal numbers are left to the token readers. A '0' that is the last byte of the window
    // is caught by the test after the digits.
    if (*q == '0' && q + 1 < e && (q[1] | 0x20) == 'x') return false;
    // Unsigned arithmetic wraps at 32 bits, so 4294967297 becomes 1 and no signed overflow can
    // occur.
    uint32_t v = 0;
    while (q < e && IsDigit(*q)) v = v * 10u + uint32_t(*q++ - '0');
    // Digits that touch the end of the window may go on in the next piece of input, so the value
    // is not yet certain.
    if (q >= e) return false;
    if (*q == '.') {
        if (!allowFloat) return false;
        ++q;
        double value = double(v);
        // Each row has ten entries, one per digit, for one decimal place. 1.5 adds product[0][5]
        // to 1. From the last row on the pointer stays put, so a long fraction does not run off
        // the table.
        const double* row = kFractions.product[0];
        const double* last = kFractions.product[FractionTable::kDigits - 1];
        while (q < e) {
            // A character below '0' wraps to a large unsigned value, so the one comparison with 9
            // rejects both sides.
            unsigned d = unsigned(*q) - '0';
            if (d > 9) break;
            value += row[d];
            if (row != last) row += 10;
            ++q;
        }
        if (q >= e || (!kReduced && (*q | 0x20) == 'e')) return false;
        m_cur = q;
        // The value is rounded to float precision even for GetDouble: 0.1 comes out as the float
        // nearest to it, widened again.
        out = double(float(negative ? -value : value));
        return true;
    }
    if (!kReduced && (*q | 0x20) == 'e') return false;
    m_cur = q;
    // Negating as unsigned also works for -2147483648, where v is 2147483648 and stays the same
    // bits. A double holds every int32_t exactly, so GetInteger loses nothing when it converts
    // back.
    out = double(int32_t(negative ? 0u - v : v));
    return true;
}

float CBaseTokenizer::GetFloat(uint32_t set, uint32_t clear) {
    return float(GetDouble(set, clear));
}

double CBaseTokenizer::GetDouble(uint32_t set, uint32_t clear) {
    // Digits must be read as a number here even if the tokenizer runs with TKF_DIGIT_IDENTIFIERS.
    // The flag is cleared for the fast path and for ReadDouble alike.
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
    // An integer token is accepted too, so 2 is as good as 2.0.
    if (type != TK_INT && type != TK_FLOAT) Throw(t, TKERR_EXPECTED_FLOAT);
    double v = t->GetDouble();
    t->Release();
    return v;
}

int CBaseTokenizer::GetInteger(uint32_t set, uint32_t clear) {
    const uint32_t flags = (m_nFlags | set) & ~clear;
    // With this flag digits may belong to an identifier, which FastNumber does not know about, so
    // the token readers must decide.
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
    // The boolean words replace the caller's keyword table for this read only.
    CToken* t = GetToken(kBooleanWords, set, clear);
    int type = t->GetType();
    // A quoted value is looked up as a whole and not read again as in RereadQuoted, so it must be
    // one of the listed words. An empty string counts as false.
    if (type == TK_STRING && Has(TKF_QUOTED_VALUES)) {
        const char* s = t->GetString();
        if (!*s) {
            t->Release();
            return false;
        }
        int id = LookupKeywordId(s, kBooleanWords);
        if (id != kTrueWord && id != kFalseWord) Throw(t, TKERR_EXPECTED_INTEGER);
        t->Release();
        return id == kTrueWord;
    }
    // The ids of the words count only for a word of the table: the caller's
    // symbols (such as "{" and "}") may share those ids.
    bool word = (type == kTrueWord || type == kFalseWord) && FindKeyword(kBooleanWords, t->GetString(), true) == type;
    if (type == TK_INT || word) {
        bool v = type == TK_INT ? t->GetInt() != 0 : type == kTrueWord;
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
        // The token goes back so that the rest of the line includes it. This branch comes before
        // the identifier test, so restOfLine takes precedence over acceptIdentifier.
        PutBackToken(t, false, nullptr);
        CToken* line = GetToEndOfLine(TK_IDENTIFIER);
        // There is no token to give back here: the input ended or the line was too long. So the
        // exception is thrown directly and not through Throw.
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
    // Without a keyword table, a path spelled like a keyword still arrives as an identifier.
    CToken* t = GetToken(nullptr, set | kPathFlags, clear);
    int type = t->GetType();
    if (type != TK_IDENTIFIER && !(type == TK_STRING && Has(TKF_QUOTED_VALUES))) Throw(t, TKERR_EXPECTED_IDENTIFIER);
    char* s = TakeText(t);
    for (char* p = s; *p; ++p)
        if (*p == '/') *p = '\\';
    return s;
}

char* CBaseTokenizer::GetIdentifier(uint32_t set, uint32_t clear) {
    // The keyword table stays in force here, so a word that arrives with a keyword's id is
    // refused. GetKeyword reads without the table.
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
        // The first number goes into the lowest byte: 255 128 0 gives 0x0080FF. Only the low eight
        // bits count, so 256 becomes 0 and -1 becomes 255.
        rgb |= (uint32_t(t->GetInt()) & 0xFFu) << (8 * i);
        t->Release();
    }
    return rgb;
}

void CBaseTokenizer::ExpectToken(int type, uint32_t set, uint32_t clear) {
    const uint32_t flags = (m_nFlags | set) & ~clear;
    if (type != -1 && !(flags & TKF_NO_SYMBOLS)) {
        if (const unsigned char* p = FastStart(flags)) {
            // On a mismatch m_cur stays on the symbol, so ReadExpected meets the same one and can
            // put its text into the exception.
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
    // A null table means the tokenizer's own one, which GetToken has restored by now.
    int id = LookupKeywordId(t->GetString(), table);
    if (id == -1) Throw(t, TKERR_EXPECTED_KEYWORD);
    t->Release();
    return id;
}

int CBaseTokenizer::AcceptKeyword(const KeywordEntry* table, uint32_t set, uint32_t clear) {
    CToken* t = GetToken(nullptr, set, clear);
    // Only a bare word can match. A quoted string is given back even under TKF_QUOTED_VALUES,
    // unlike in GetKeyword.
    int id = t->GetType() == TK_IDENTIFIER ? LookupKeywordId(t->GetString(), table) : -1;
    if (id == -1) {
        PutBackToken(t, false, nullptr);
        return -1;
    }
    t->Release();
    return id;
}

// On a match the caller owns the token and must release it; otherwise the token is back in the
// input and the result is nullptr.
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

// Everything before the first opening token is dropped as well. That token counts as depth 1,
// which is where SkipToBlockEnd starts.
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

// Expects the opening token to have been read already. After it, "a { b } c }" takes the depth
// from 1 to 2, back to 1 and then to 0. The closing token is used up.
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

// -1 stands for an unknown word, a missing table and a null name alike.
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

// Cuts the first field off *text, which must be an array from new[], and replaces *text with the
// rest. "a;b" returns "a" and leaves "b"; ";b" returns nullptr for the empty field and leaves "b".
// So a loop should stop when *text is null, not when the result is.
char* CBaseTokenizer::SplitString(char** text, char separator) {
    if (!text || !*text) return nullptr;
    char* s = *text;
    char* sep = std::strchr(s, separator);
    // A zero separator would match the terminator, and sep[1] below would then lie behind the
    // string. Without a separator the original array itself is returned.
    if (!*s || !sep || separator == 0) {
        *text = nullptr;
        return s;
    }
    *text = sep[1] ? CopyText(sep + 1) : nullptr;
    char* head = sep > s ? CopyText(s, size_t(sep - s)) : nullptr;
    // Both copies are taken from s, so it can only be freed now.
    delete[] s;
    return head;
}

// ---- error reporting --------------------------------------------------------

void CBaseTokenizer::OnError(const char*, int) {}

namespace {

const char* ErrorText(int code) {
    // A code outside the table gives an empty text, which still makes a complete message.
    return (code >= 0 && code < TKERR_MAX) ? g_TokenizerErrorTexts[code].name : "";
}

// Longer messages are cut at the limit.
void Limit(std::string& message) {
    if (message.size() > kMessageLimit) message.resize(kMessageLimit);
}

}  // namespace

void CBaseTokenizer::Error(int code) {
    std::string message = base::Format("Error -- %d, \"%s\" (line %d)", code, ErrorText(code), GetLine());
    Limit(message);
    // The message is a local string, so OnError can use the pointer only during the call.
    OnError(message.c_str(), code);
}

void CBaseTokenizer::Error(int code, const char* given) {
    std::string message =
        base::Format("Error -- %d, %s - \"%s\" (line %d)", code, ErrorText(code), given ? given : "", GetLine());
    Limit(message);
    OnError(message.c_str(), code);
}

}  // namespace TOKENIZER_NS
