// Reading rules shared by every template: optional name, braces, values
// each followed by a comma, keyword tables restored, counts checked.
#pragma once

#include <cstdint>
#include <memory>

#include "Tokenizer.h"
#include "XsiKeywords.h"
#include "XsiTemplate.h"

class CXsiScene;

namespace xsiread {

// Sets a keyword table for the life of the object, then restores the one
// that was in force before.
class CKeywordScope {
  public:
    CKeywordScope(CTokenizer* tok, const KeywordEntry* table) : m_pTok(tok), m_pPrev(tok->SetKeywords(table)) {}
    ~CKeywordScope() { m_pTok->SetKeywords(m_pPrev); }
    CKeywordScope(const CKeywordScope&) = delete;
    CKeywordScope& operator=(const CKeywordScope&) = delete;

  private:
    CTokenizer* m_pTok;
    const KeywordEntry* m_pPrev;
};

// Holds a token and gives it back when it goes out of scope.
class CTokenHolder {
  public:
    explicit CTokenHolder(CToken* token) : m_pToken(token) {}
    ~CTokenHolder() { Reset(); }
    CTokenHolder(const CTokenHolder&) = delete;
    CTokenHolder& operator=(const CTokenHolder&) = delete;
    CToken* Get() const { return m_pToken; }
    int Type() const { return m_pToken ? m_pToken->GetType() : TK_END; }
    void Reset() {
        if (m_pToken) m_pToken->Release();
        m_pToken = nullptr;
    }

  private:
    CToken* m_pToken;
};

// Counts one level of template nesting; too deep a tree is an error.
class CDepthGuard {
  public:
    explicit CDepthGuard(CXsiScene* scene);
    ~CDepthGuard();
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

  private:
    CXsiScene* m_pScene;
};

// Names the input being read while a scene is parsed (text in memory, or
// a file and its size), so that the reader can tell blanks and comments
// from a word the tokenizer dropped for its length.
class CInputScope {
  public:
    CInputScope(const char* data, uint32_t size, const char* fileName);
    ~CInputScope();
    CInputScope(const CInputScope&) = delete;
    CInputScope& operator=(const CInputScope&) = delete;

  private:
    const char* m_pPrevData;
    uint32_t m_nPrevSize;
    const char* m_pPrevFile;
};

// Optional name before the brace; false when there is none.
bool ReadName(CTokenizer* tok, CXsiText& name);
void Open(CTokenizer* tok);
void Close(CTokenizer* tok);
void Comma(CTokenizer* tok);

int ReadInt(CTokenizer* tok);
double ReadDouble(CTokenizer* tok);
bool ReadBool(CTokenizer* tok);
// GetString, with an over-long text reported as such.
char* GetText(CTokenizer* tok);
// Text value, moved into the holder (which frees what it had).
void ReadText(CTokenizer* tok, CXsiText& text);
// Text value looked up ignoring case in a table; -1 when it is not there.
int ReadEnum(CTokenizer* tok, const KeywordEntry* table);

// A count of items whose text is at least minBytes long each: negative
// counts and counts that cannot fit in what is left of the input throw
// the given text. The comma is read too.
int ReadCount(CTokenizer* tok, int64_t minBytes, const char* error);
// The same check for a count already read (no comma).
void CheckCount(CTokenizer* tok, int64_t count, int64_t minBytes, const char* error);

// Takes room for `extra` entries beyond a written count from the scene's
// allowance for sparse indices; throws error when it is used up.
void UseSparse(CXsiScene* scene, int64_t extra, const char* error);

// Reads the next token; the caller releases it.
inline CToken* Next(CTokenizer* tok) {
    return tok->GetToken(0u, 0u);
}

// Type of the next token, which is released at once.
int NextType(CTokenizer* tok);

// An unexpected token inside a template: the rest of its block is skipped
// and the template's header text thrown.
[[noreturn]] void BadHeader(CTokenizer* tok, const char* error);

// Creates a child, appends it to a list, then reads it (linked first).
template <class T>
void AppendAndRead(CXsiList<T>& list, CTokenizer* tok, CXsiScene* scene) {
    T* item = new T;
    list.Append(item);
    item->Read(tok, scene);
}

// Reads a child that is linked only after its Read; one whose Read fails
// is deleted, since nothing else holds it.
template <class T>
T* ReadUnlinked(T* item, CTokenizer* tok, CXsiScene* scene) {
    std::unique_ptr<T> holder(item);
    holder->Read(tok, scene);
    return holder.release();
}

// The nested templates of a template that holds one kind of child: each
// is appended and read, "}" ends, any other token is the header error.
template <class T>
void ReadChildList(CTokenizer* tok, CXsiScene* scene, int keyword, CXsiList<T>& list, const char* error) {
    for (;;) {
        int type = NextType(tok);
        if (type == XSI_RBRACE) return;
        if (type != keyword) BadHeader(tok, error);
        AppendAndRead(list, tok, scene);
    }
}

// The same for a template that holds two kinds of child, each in its list.
template <class A, class B>
void ReadChildLists(CTokenizer* tok, CXsiScene* scene, int keywordA, CXsiList<A>& listA, int keywordB,
                    CXsiList<B>& listB, const char* error) {
    for (;;) {
        int type = NextType(tok);
        if (type == XSI_RBRACE) return;
        if (type == keywordA)
            AppendAndRead(listA, tok, scene);
        else if (type == keywordB)
            AppendAndRead(listB, tok, scene);
        else
            BadHeader(tok, error);
    }
}

// Takes a text the tokenizer allocated.
void Adopt(CXsiText& text, char* allocated);

}  // namespace xsiread

// Shortest text of one value followed by its comma ("0,").
constexpr int kXsiMinValueBytes = 2;
