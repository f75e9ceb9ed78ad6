#include "XsiRead.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "XsiErrors.h"
#include "XsiLimits.h"
#include "XsiScene.h"

namespace xsiread {

namespace {

const char* g_pInput = nullptr;      // text in memory, or null
const char* g_pInputFile = nullptr;  // else the file being read
uint32_t g_nInputSize = 0;

bool IsWordChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == '\\';
}

// The bytes a read consumed (between the two counts of bytes left);
// false when they are not known.
bool Consumed(uint32_t before, uint32_t after, std::string& bytes) {
    if (after > before || before > g_nInputSize) return false;
    uint32_t start = g_nInputSize - before, size = before - after;
    if (g_pInput) {
        bytes.assign(g_pInput + start, size);
        return true;
    }
    if (!g_pInputFile) return false;
    std::FILE* f = std::fopen(g_pInputFile, "rb");
    if (!f) return false;
    bytes.resize(size);
    bool ok = std::fseek(f, static_cast<long>(start), SEEK_SET) == 0 && std::fread(bytes.data(), 1, size, f) == size;
    std::fclose(f);
    return ok;
}

// Where the consumed bytes begin past blanks and comments.
size_t SkipBlanks(const std::string& b) {
    size_t p = 0, e = b.size();
    for (;;) {
        while (p < e && static_cast<unsigned char>(b[p]) <= 0x20) ++p;
        if (e - p >= 2 && b[p] == '/' && b[p + 1] == '/') {
            while (p < e && b[p] != '\n') ++p;
        } else if (e - p >= 2 && b[p] == '/' && b[p + 1] == '*') {
            size_t end = b.find("*/", p + 2);
            p = end == std::string::npos ? e : end + 2;
        } else {
            return p;
        }
    }
}

// A word longer than the tokenizer's limit was passed over by the read.
bool DroppedWord(uint32_t before, uint32_t after, size_t limit) {
    std::string b;
    if (!Consumed(before, after, b)) return true;
    size_t p = SkipBlanks(b), run = 0;
    while (p < b.size() && IsWordChar(static_cast<unsigned char>(b[p]))) ++p, ++run;
    return run > limit;
}

// A quoted text longer than the tokenizer's limit was passed over.
bool DroppedText(uint32_t before, uint32_t after, size_t limit) {
    std::string b;
    if (!Consumed(before, after, b)) return true;
    size_t p = SkipBlanks(b);
    if (p >= b.size() || b[p] != '"') return false;
    size_t end = b.find('"', p + 1);
    if (end == std::string::npos) end = b.size();
    return end - p - 1 > limit;
}

// Longest name and text the reduced tokenizer reads.
constexpr size_t kNameLimit = 127;
constexpr size_t kTextLimit = 383;

}  // namespace

CInputScope::CInputScope(const char* data, uint32_t size, const char* fileName)
    : m_pPrevData(g_pInput), m_nPrevSize(g_nInputSize), m_pPrevFile(g_pInputFile) {
    g_pInput = data;
    g_pInputFile = data ? nullptr : fileName;
    g_nInputSize = size;
}

CInputScope::~CInputScope() {
    g_pInput = m_pPrevData;
    g_nInputSize = m_nPrevSize;
    g_pInputFile = m_pPrevFile;
}

CDepthGuard::CDepthGuard(CXsiScene* scene) : m_pScene(scene) {
    if (!m_pScene) return;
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
    if (consumed > kNameLimit && consumed - kNameLimit > length && DroppedWord(before, after, kNameLimit)) {
        // The tokenizer dropped an over-long word and read on after it.
        token->Release();
        throw xsierr::kNameTooLong;
    }
    if (!isName) {
        tok->PutBackToken(token, false, nullptr);
        return false;
    }
    name.Set(token->GetString());
    token->Release();
    return true;
}

void Open(CTokenizer* tok) {
    tok->ExpectToken(XSI_LBRACE, 0u, 0u);
}
void Close(CTokenizer* tok) {
    tok->ExpectToken(XSI_RBRACE, 0u, 0u);
}
void Comma(CTokenizer* tok) {
    tok->ExpectToken(XSI_COMMA, 0u, 0u);
}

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

int NextType(CTokenizer* tok) {
    CTokenHolder token(Next(tok));
    return token.Type();
}

void BadHeader(CTokenizer* tok, const char* error) {
    tok->SkipToBlockEnd(XSI_LBRACE, XSI_RBRACE);
    throw error;
}

void Adopt(CXsiText& text, char* allocated) {
    text.Adopt(allocated);
}

char* GetText(CTokenizer* tok) {
    uint32_t before = tok->GetBytesLeft();
    try {
        return tok->GetString(0u, 0u);
    } catch (CTokenizerExceptionError* e) {
        uint32_t after = tok->GetBytesLeft();
        if (before >= after && before - after > kTextLimit && DroppedText(before, after, kTextLimit)) {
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

void UseSparse(CXsiScene* scene, int64_t extra, const char* error) {
    if (extra <= 0 || !scene) return;
    if (extra > scene->m_nSparseLeft) throw error;
    scene->m_nSparseLeft -= extra;
}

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
