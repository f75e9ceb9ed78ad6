// Tokenizer library: the lexical reader and the symbol trie.
#include "TokenizerInternals.h"
#include "Tokens.h"

#include <algorithm>
#include <cstring>
#include <string>

// Turns characters into tokens and keeps the trie that ReadSymbol matches symbols against.
// ReadToken picks a reader by the first character; a reader returns a token, or null when it used
// up input without making one, and ReadToken then goes round again. Readers look one character
// ahead and give back what they don't want with PutBackChar, so the next reader starts there.
// Several of them build their text in the shared m_sWord, so a token has to copy its text before
// the next read. SetSymbols must have filled the trie before symbols can match.
inline namespace TOKENIZER_NS {

// ---- symbols ----------------------------------------------------------------

void CSymbolLookup::Release() {
    // Siblings iteratively, children recursively (depth = symbol length).
    CSymbolLookup* node = this;
    while (node) {
        // Read the link before the delete below frees the node that holds it.
        CSymbolLookup* next = node->m_pSibling;
        if (node->m_pChild) node->m_pChild->Release();
        delete node;
        node = next;
    }
}

void CBaseTokenizer::ReleaseTrie() {
    if (m_pTrie) m_pTrie->Release();
    m_pTrie = nullptr;
    // The direct table holds ids from the trie just freed; without this reset ReadSymbol would go
    // on returning them.
    std::fill(std::begin(m_aSingle), std::end(m_aSingle), -1);
}

// The table ends at the entry with id -1, and entries with a null or empty name are skipped. A
// null table just removes the present symbols.
void CBaseTokenizer::SetSymbols(const KeywordEntry* table) {
    m_pSymbols = table;
    ReleaseTrie();
    if (!table) return;
    for (const KeywordEntry* e = table; e->id != -1; ++e) {
        if (e->name && *e->name) AddSymbol(e->name, e->id);
    }
    // This waits until every symbol is in, because a later one can give a node children. With ";",
    // "+" and "+=" only ';' gets a direct id: '+' has a child, so ReadSymbol must walk the trie to
    // look for "+=".
    for (CSymbolLookup* n = m_pTrie; n; n = n->m_pSibling) {
        if (!n->m_pChild && n->m_nId != -1) m_aSingle[n->m_cChar] = n->m_nId;
    }
}

// Goes down one level per character and adds the nodes that are missing. A node that is only the
// start of a longer symbol keeps the id -1, which tells ReadSymbol to back off from it. If "<<="
// is the only symbol, both '<' nodes stay at -1 and the '=' node gets the id.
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
            // New nodes go to the front of their level. The order among siblings doesn't matter,
            // since a byte occurs only once per level.
            node->m_pSibling = *level;
            *level = node;
        }
        parent = node;
        level = &node->m_pChild;
    }
    if (!node) return;
    // A duplicate is reported, but the later id still replaces the earlier one.
    if (node->m_nId != -1) Error(TKERR_DUPLICATE_SYMBOL);
    node->m_nId = id;
}

// ---- reader -------------------------------------------------------------------

CToken* CBaseTokenizer::ReadToken() {
    // Put-back tokens form a stack linked through m_pLink and come out before any new character is
    // read.
    if (CBaseToken* t = m_pPutBack) {
        m_pPutBack = t->m_pLink;
        t->m_pLink = nullptr;
        return t;
    }
    const bool savedInToken = m_bInToken;
    // The loop changes m_bInToken on each pass; the destructor sets the old value again on every
    // way out, early returns included.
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
        // Tested ahead of the branches below, so a comment character such as '#' wins over
        // directives and symbols.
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
            // A minus is tried as a sign first. "3-5" read as numbers gives 3 and then -5; in "3 -
            // 5" ReadNumber finds no digit after the minus and falls back to the symbol.
            t = ReadNumber('-', 0);
        } else if (c == '.') {
            t = ReadFraction(false);
        } else {
            t = ReadSymbol(c);
        }
        // Null means a skipped comment, an expanded word, or text that was dropped, so reading
        // goes on with the next character.
        if (t) return t;
    }
}

// Copies runs straight from the window between m_cur and m_end. Quotes, backslashes that start an
// escape, and the end of the window stop a run and go through NextChar.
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
            // Room for one character past the limit, so that a text that is too long can be told
            // from one that just fits. With a limit of 2047, 2040 characters stored and a run of
            // 20, room is 8; the size becomes 2048 and the loop breaks.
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
            // With this flag a quoted keyword comes back under its keyword id instead of as a
            // string.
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
    // Stopping at the next quote without decoding escapes agrees with the main loop, where a
    // backslash doesn't hide a quote either.
    int c;
    while (NextChar(c) && c != '"') {
    }
    return nullptr;
}

// Called with the backslash already read; returns the value it stands for together with the next
// character.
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
    // An unknown escape keeps its backslash and the character is read again as itself, so \q stays
    // two characters. A quote also lands here, so it still ends the string.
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
    // Given back in reverse, so c is read first. For 'ab the quote is dropped with an error and ab
    // is then read as a word.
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
        // Leading spaces are left out of the returned text. The first other character is already
        // in c when the loop below starts.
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
                // The spare character is for the '*' of the closing mark, which is stored before
                // the '/' shows that it doesn't belong to the text.
                if (text.size() > kCommentLimit + 1) tooLong = true;  // keep reading to "*/"
            }
            if (!NextChar(c)) {
                Error(TKERR_IDENTIFIER_LENGTH);
                return nullptr;
            }
        }
    }
    // Not a comment after all: the character after the slash belongs to whatever is read next.
    PutBackChar(c);
    if (Has(TKF_SLASH_IDENTIFIERS)) return ReadIdentifier('/');
    return ReadSymbol('/');
}

// Reads a word, but also starts numbers when words may begin with a digit. While only digits have
// been seen, value follows them, so the reader can still switch to a number: "12" ends as an
// integer, "3d" as a word.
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
            // ReadFloat has to see the 'e' itself: it finds no fraction digits, then the 'e', and
            // goes on to the exponent.
            PutBackChar(c);
            return ReadFloat(false, value);
        } else if ((c == 'x' || c == 'X') && word.size() == 1 && word[0] == '0') {
            // Must come before the letter test below, which would take the 'x' into the word. Only
            // a lone "0" before it counts as a hex prefix.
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
                // The character that doesn't fit is given back, so the rest of the overlong word
                // is read as a new token.
                PutBackChar(c);
                Error(TKERR_IDENTIFIER_LENGTH);
                return nullptr;
            }
            word.push_back(char(c));
        }
    }
    if (!digitsOnly) {
        // At the end of input c holds no unread character, so there is nothing to give back.
        if (ended) PutBackChar(c);
        return MakeWordToken(word);
    }
    if (!ended) return MakeInt(value, false);
    if (c == '.') return ReadFloat(false, value);
    PutBackChar(c);
    // The last digit goes through ReadNumber with the value before it.
    uint32_t before = 0;
    // For "42;" before is 4, and ReadNumber('2', 4) makes 42, meets the ';' again and gives it
    // back.
    for (size_t i = 0; i + 1 < word.size(); ++i) before = before * 10u + uint32_t(word[i] - '0');
    return ReadNumber((unsigned char)word.back(), before);
}

// Definitions are looked up before keywords, so a defined name hides a keyword of the same
// spelling. If ExpandDefine returns false, the word is treated like any other.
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

// value holds the digits already read before first, or 0. A '-' that no number follows is returned
// as a symbol, with the character after it given back.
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
    // A leading zero may start a hex number. Otherwise c has moved on to the next character and
    // the zero is simply dropped, so "007" gives 7 and "0.5" still reaches ReadFloat.
    if (c == '0' && value == 0) {
        if (!NextChar(c)) return MakeInt(0, false);
        if (c == 'x' || c == 'X') return ReadHex(negative);
    }
    // Digits straight from the window where possible.
    while (IsDigit(c)) {
        // Unsigned arithmetic wraps on overflow, so 4294967297 becomes 1.
        value = value * 10u + uint32_t(c - '0');
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        while (p < e && IsDigit(*p)) value = value * 10u + uint32_t(*p++ - '0');
        m_cur = p;
        if (!NextChar(c)) return MakeInt(value, negative);
    }
    if (c == '.') return ReadFloat(negative, value);
    // The reduced variant has no exponents: there "1e5" is the integer 1 followed by the word e5.
    if (!kReduced && (c == 'e' || c == 'E')) {
        PutBackChar(c);
        return ReadFloat(negative, value);
    }
    PutBackChar(c);
    return MakeInt(value, negative);
}

// Called after the 'x'. 0x1F gives 1 * 16 + 15 = 31, and "0x" without digits gives 0. Beyond eight
// digits only the low 32 bits remain.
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

// The dot has been read; one character of lookahead decides whether it starts a fraction, as in
// ".5".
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
        // The character after the dot was given back first, so the dot now comes out ahead of it
        // once the '-' has been returned.
        PutBackChar('.');
        return ReadSymbol('-');
    }
    return ReadSymbol('.');
}

// Called with the integer part read and its dot consumed, or with an 'e' given back. "5." is
// therefore the float 5.
CToken* CBaseTokenizer::ReadFloat(bool negative, uint32_t integerPart) {
    const FractionTable& table = kFractions;
    double value = double(integerPart);
    int k = 0;
    int c = 0;
    bool have;
    for (;;) {
        const unsigned char* p = m_cur;
        const unsigned char* e = m_end;
        while (p < e && IsDigit(*p)) {
            // k counts fraction digits: 1.25 adds product[0][2] and product[1][5] to 1. From the
            // 128th digit on the last row is used, which keeps the index inside the table.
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

// Called after the 'e'. With no digits behind it n stays 0 and the value is unchanged; 2e3
// multiplies 2 by ten three times.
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
        // Digits past the cap are still consumed, so they don't turn into another token, but n
        // stops growing and can't overflow.
        if (n < kExponentCap) n = n * 10u + uint32_t(c - '0');
    }
    n = std::min(n, kExponentCap);
    for (uint32_t i = 0; i < n; ++i) value *= negExp ? 0.1 : 10.0;
    return MakeFloat(value, negative);
}

// Finds the longest symbol that starts with first. The trie walk may run past it, and then the
// extra characters are given back. With "<" and "<<=" as symbols, the input "<<;" matches two
// nodes, gives back ';' and then the second '<', and returns "<".
CToken* CBaseTokenizer::ReadSymbol(int first) {
    std::string& text = m_sWord;
    text.clear();
    if (m_aSingle[first] != -1 && !Has(TKF_NO_SYMBOLS)) {
        // SetText copies the byte into the token, so a view of this local is enough.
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
                // The first character is not given back: ReadToken would meet it again and never
                // get further.
                PutBackChar(last->m_cChar);
            } else if (!Has(TKF_UNDEFINED_TOKENS)) {
                Error(TKERR_UNRECOGNIZED_SYMBOL);
            }
            last = last->m_pParent;
        }
        if (last) return MakeText<CUserToken>(last->m_nId, text);
    }
    // Without this flag a character that fits no symbol is dropped and ReadToken carries on.
    if (!Has(TKF_UNDEFINED_TOKENS)) return nullptr;
    text.clear();
    text.push_back(char(first));
    if (!Has(TKF_UNDEFINED_RUNS)) return MakeText<CUndefinedToken>(TK_UNDEFINED, text);
    int c;
    // Gathers a run up to a space, letter or digit. The space is consumed; other control
    // characters are left out of the text without ending the run.
    while (NextChar(c)) {
        if (c == ' ') break;
        if (IsLetter(c) || IsDigit(c)) {
            PutBackChar(c);
            break;
        }
        if (c == '\n' && Has(TKF_RETURN_EOL)) {
            // The line end has been consumed, so its token is queued for the next ReadToken call,
            // after the undefined text.
            CBaseToken* eol = static_cast<CBaseToken*>(MakeEol());
            eol->m_pLink = m_pPutBack;
            m_pPutBack = eol;
            break;
        }
        if (c > 0x20) text.push_back(char(c));
    }
    return MakeText<CUndefinedToken>(TK_UNDEFINED, text);
}

}  // namespace TOKENIZER_NS
