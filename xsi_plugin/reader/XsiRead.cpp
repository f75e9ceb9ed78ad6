/*
 * Reads the small pieces an XSI text is built from: names, numbers, flags, strings, keywords and
 * counts. They all pull from one CTokenizer, whose position is the state they share. The value
 * readers also take the comma behind the value, so a caller reads fields back to back, as the
 * colour and matrix classes at the end do. Failures leave as exceptions, either the tokenizer's
 * own or an xsierr value.
 */
#include "XsiRead.h"

#include <cstring>

#include "XsiErrors.h"
#include "XsiLimits.h"
#include "XsiScene.h"

namespace xsiread {

// A name whose reading consumed this many more bytes than its own text
// lost its beginning to the tokenizer's length limit.
constexpr uint32_t kNameSlack = 127;

CDepthGuard::CDepthGuard(CXsiScene* scene) : m_pScene(scene) {
    if (!m_pScene) return;
    // Throws before counting: a constructor that throws gets no destructor call, so an increment
    // made earlier would never be taken back.
    if (m_pScene->m_nDepth >= kXsiMaxDepth) throw xsierr::kTooDeep;
    ++m_pScene->m_nDepth;
}

CDepthGuard::~CDepthGuard() {
    if (m_pScene) --m_pScene->m_nDepth;
}

bool ReadName(CTokenizer* tok, CXsiText& name) {
    uint32_t before = tok->GetBytesLeft();
    CToken* token = tok->GetToken(TKF_DIGIT_IDENTIFIERS, 0u);
    uint32_t after = tok->GetBytesLeft();
    uint32_t consumed = before >= after ? before - after : 0;
    size_t length = std::strlen(token->GetString());
    bool isName = token->GetType() == TK_IDENTIFIER;
    // The first test keeps the unsigned subtraction from wrapping. A 10-character word that used
    // up 137 bytes fails here (137 - 127 >= 10), one that used up 136 passes.
    if (consumed >= kNameSlack && consumed - kNameSlack >= length) {
        // The tokenizer dropped an over-long word and read on after it.
        token->Release();
        throw xsierr::kNameTooLong;
    }
    if (!isName) {
        // The token goes back instead of being released, so the caller can read the same spot as
        // something else.
        tok->PutBackToken(token, false, nullptr);
        return false;
    }
    name.Set(token->GetString());
    token->Release();
    return true;
}

void Open(CTokenizer* tok) { tok->ExpectToken(XSI_LBRACE, 0u, 0u); }
void Close(CTokenizer* tok) { tok->ExpectToken(XSI_RBRACE, 0u, 0u); }
void Comma(CTokenizer* tok) { tok->ExpectToken(XSI_COMMA, 0u, 0u); }

int ReadInt(CTokenizer* tok) {
    int v = tok->GetInteger(0u, 0u);
    Comma(tok);
    return v;
}

double ReadDouble(CTokenizer* tok) {
    double v = tok->GetDouble(0u, 0u);
    Comma(tok);
    return v;
}

bool ReadBool(CTokenizer* tok) {
    bool v = tok->GetBoolean(0u, 0u);
    Comma(tok);
    return v;
}

void Adopt(CXsiText& text, char* allocated) { text.Adopt(allocated); }

// A string read that fails after the tokenizer has passed over more than a
// string may hold met an over-long text; say so instead of "no string".
constexpr uint32_t kLongText = 384;

// The caller owns the returned array and frees it with delete[] or hands it to a CXsiText. The
// exception is caught by pointer, so it is deleted when another error replaces it, while a plain
// rethrow passes the same object on.
char* GetText(CTokenizer* tok) {
    uint32_t before = tok->GetBytesLeft();
    try {
        return tok->GetString(0u, 0u);
    } catch (CTokenizerExceptionError* e) {
        uint32_t after = tok->GetBytesLeft();
        if (before >= after && before - after >= kLongText) {
            delete e;
            throw xsierr::kTextTooLong;
        }
        throw;
    }
}

void ReadText(CTokenizer* tok, CXsiText& text) {
    Adopt(text, GetText(tok));
    Comma(tok);
}

int ReadEnum(CTokenizer* tok, const KeywordEntry* table) {
    char* text = GetText(tok);
    int id = tok->LookupKeywordId(text, table);
    delete[] text;
    Comma(tok);
    return id;
}

// Rejects a count the rest of the input cannot hold, before anyone allocates or loops by it. With
// 399 bytes left and 8 per element the limit is 49, so 50 throws. Dividing avoids the overflow a
// product could have; a minBytes of 0 leaves only the sign check.
void CheckCount(CTokenizer* tok, int64_t count, int64_t minBytes, const char* error) {
    if (count < 0) throw error;
    int64_t left = tok->GetBytesLeft();
    if (minBytes > 0 && count > left / minBytes) throw error;
}

int ReadCount(CTokenizer* tok, int64_t minBytes, const char* error) {
    int n = ReadInt(tok);
    CheckCount(tok, n, minBytes, error);
    return n;
}

}  // namespace xsiread

using namespace xsiread;

// ---- value classes ----

void CXsiRGB::Read(CTokenizer* tok, CXsiScene*) {
    m_dRed = ReadDouble(tok);
    m_dGreen = ReadDouble(tok);
    m_dBlue = ReadDouble(tok);
}

void CXsiRGBA::Read(CTokenizer* tok, CXsiScene*) {
    m_dRed = ReadDouble(tok);
    m_dGreen = ReadDouble(tok);
    m_dBlue = ReadDouble(tok);
    m_dAlpha = ReadDouble(tok);
}

void CXsiMatrix4::Read(CTokenizer* tok, CXsiScene*) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_d[r][c] = ReadDouble(tok);
}
