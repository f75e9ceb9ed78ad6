/*
 * Reads single values, names and counts from the tokenizer and stops with a thrown error text when
 * the input breaks a limit. Most value readers also take the comma that must follow the value, so
 * callers just list them in file order. The tokenizer passes over words and texts that are too
 * long; to notice this, the code compares the bytes left before and after a read and, when too
 * many are gone, looks at the consumed bytes again. Nesting depth, the start of the current text
 * and the sparse allowance live in the scene's m_readState and are shared by the whole read.
 */
#include "XsiRead.h"

#include <cstring>
#include <string>
#include <utility>

#include "XsiErrors.h"
#include "XsiLimits.h"
#include "XsiScene.h"

namespace xsiread {

namespace {

// Takes an unsigned char so that bytes above 127 compare as large values and fail every range,
// independent of the locale.
bool IsWordChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == '\\';
}

XsiReadState* StateOf(CXsiScene* scene) {
    return scene ? &scene->m_readState : nullptr;
}

// Where the consumed bytes begin past blanks and comments.
size_t SkipBlanks(const std::string& b) {
    size_t p = 0, e = b.size();
    for (;;) {
        while (p < e && static_cast<unsigned char>(b[p]) <= 0x20) ++p;
        // At least two bytes must remain before b[p + 1] is looked at. The loop repeats because
        // blanks and comments can alternate.
        if (e - p >= 2 && b[p] == '/' && b[p + 1] == '/') {
            while (p < e && b[p] != '\n') ++p;
        } else if (e - p >= 2 && b[p] == '/' && b[p + 1] == '*') {
            // A comment that is not closed takes the rest of the bytes.
            size_t end = b.find("*/", p + 2);
            p = end == std::string::npos ? e : end + 2;
        } else {
            return p;
        }
    }
}

// A word longer than the tokenizer's limit was passed over by the read.
bool DroppedWord(XsiReadState* state, uint32_t before, uint32_t after, size_t limit) {
    std::string b;
    // Asked only once the byte count looks suspicious, so bytes that cannot be fetched again count
    // as a dropped word.
    if (!state || !state->Consumed(before, after, b)) return true;
    size_t p = SkipBlanks(b), run = 0;
    while (p < b.size() && IsWordChar(static_cast<unsigned char>(b[p]))) ++p, ++run;
    return run > limit;
}

// A quoted text longer than the tokenizer's limit was passed over.
bool DroppedText(XsiReadState* state, uint32_t before, uint32_t after, size_t limit) {
    std::string b;
    if (!state || !state->Consumed(before, after, b)) return true;
    size_t p = SkipBlanks(b);
    if (p >= b.size() || b[p] != '"') return false;
    size_t end = b.find('"', p + 1);
    // Without a closing quote, the rest of the bytes counts as text.
    if (end == std::string::npos) end = b.size();
    // Characters between the quotes: quotes at 4 and 9 enclose 4.
    return end - p - 1 > limit;
}

// Longest name and text the reduced tokenizer reads.
constexpr size_t kNameLimit = 127;
constexpr size_t kTextLimit = 383;

}  // namespace

CDepthGuard::CDepthGuard(CXsiScene* scene) : m_scene(scene) {
    if (!m_scene) return;
    // Thrown before the increment. A constructor that throws gets no destructor call, so the depth
    // stays balanced.
    if (m_scene->m_readState.m_depth >= kXsiMaxDepth) throw xsierr::kTooDeep;
    ++m_scene->m_readState.m_depth;
}

CDepthGuard::~CDepthGuard() {
    if (m_scene) --m_scene->m_readState.m_depth;
}

bool ReadName(CTokenizer* tok, CXsiScene* scene, CXsiText& name) {
    uint32_t before = tok->GetBytesLeft();
    TokenPtr token(tok->GetToken(kXsiNameFlags, 0u));
    uint32_t after = tok->GetBytesLeft();
    uint32_t consumed = before >= after ? before - after : 0;
    size_t length = std::strlen(token->GetString());
    // Type and length are taken now, as the token may be moved away below.
    bool isName = token->GetType() == TK_IDENTIFIER;
    // A cheap test first: more bytes must be gone than the limit plus the token explains. With 200
    // word characters before "abc", at least 203 are gone and 76 exceeds 3, so the bytes are
    // examined. A long comment also gets this far, but DroppedWord skips it and finds a short
    // word.
    if (consumed > kNameLimit && consumed - kNameLimit > length &&
        DroppedWord(StateOf(scene), before, after, kNameLimit)) {
        // The tokenizer dropped an over-long word and read on after it.
        throw xsierr::kNameTooLong;
    }
    if (!isName) {
        // The token goes back for the caller to read, and name is left unchanged.
        PutBack(tok, std::move(token));
        return false;
    }
    name.Set(token->GetString());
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
    return TypeOf(Next(tok));
}

void BadHeader(CTokenizer* tok, const char* error) {
    // Moves past the block before throwing, so that a caller who catches the error can go on
    // behind it.
    tok->SkipToBlockEnd(XSI_LBRACE, XSI_RBRACE);
    throw error;
}

char* GetText(CTokenizer* tok, CXsiScene* scene) {
    XsiReadState* state = StateOf(scene);
    // Set while GetString runs, which is when TextDropped can measure the text; cleared on normal
    // return.
    if (state) state->m_textStart = tok->GetBytesLeft();
    char* text = tok->GetString(0u, 0u);
    if (state) state->m_textStart.reset();
    return text;
}

bool TextDropped(CTokenizer* tok, CXsiScene* scene) {
    XsiReadState* state = StateOf(scene);
    if (!state || !state->m_textStart) return false;
    uint32_t before = *state->m_textStart, after = tok->GetBytesLeft();
    return before >= after && before - after > kTextLimit && DroppedText(state, before, after, kTextLimit);
}

void ReadText(CTokenizer* tok, CXsiScene* scene, CXsiText& text) {
    // Adopted before the comma is read, so the text has an owner if that read throws.
    text.Adopt(GetText(tok, scene));
    Comma(tok);
}

void ReadTexts(CTokenizer* tok, CXsiScene* scene, int count, std::vector<CXsiText>& texts) {
    texts.clear();
    // Allocates for the full count before the first text is read, so the count should be checked
    // beforehand. A negative count gives an empty vector.
    texts.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (CXsiText& text : texts) ReadText(tok, scene, text);
}

int ReadEnum(CTokenizer* tok, CXsiScene* scene, const KeywordEntry* table) {
    TokenText text(GetText(tok, scene));
    int id = tok->LookupKeywordId(text.get(), table);
    text.reset();
    Comma(tok);
    return id;
}

void UseSparse(CXsiScene* scene, int64_t extra, const char* error) {
    if (extra <= 0 || !scene) return;
    int64_t& left = scene->m_readState.m_sparseLeft;
    // Compared before subtracting, so a refused request leaves the allowance as it was: with 100
    // left, 60 passes, then 50 throws and 40 remain.
    if (extra > left) throw error;
    left -= extra;
}

void CheckCount(CTokenizer* tok, int64_t count, int64_t minBytes, const char* error) {
    if (count < 0) throw error;
    int64_t left = tok->GetBytesLeft();
    // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and 6
    // per item, 16 items pass and 17 throw. If minBytes is zero, only the sign is checked.
    if (minBytes > 0 && count > left / minBytes) throw error;
}

int ReadCount(CTokenizer* tok, int64_t minBytes, const char* error) {
    int n = ReadInt(tok);
    // The count and its comma are already consumed, so only the bytes that can hold the items are
    // measured.
    CheckCount(tok, n, minBytes, error);
    return n;
}

}  // namespace xsiread

using namespace xsiread;

// ---- value classes ----

void CXsiRGB::Read(CTokenizer* tok, CXsiScene*) {
    // Separate statements keep the reads in file order, which function arguments would not
    // guarantee.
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
    // Fills row by row, the column changing fastest: the seventh value goes to m_d[1][2].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_d[r][c] = ReadDouble(tok);
}
