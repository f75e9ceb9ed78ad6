// Reading rules shared by every template: optional name, braces, values
// each followed by a comma, keyword tables restored, counts checked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Tokenizer.h"
#include "TokenizerOwnership.h"
#include "XsiKeywords.h"
#include "XsiTemplate.h"

class CXsiScene;

namespace xsiread {

// Counts one level of template nesting; too deep a tree is an error.
class CDepthGuard {
  public:
    explicit CDepthGuard(CXsiScene* scene);
    ~CDepthGuard();
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

  private:
    CXsiScene* m_scene;
};

// Optional name before the brace; false when there is none.
bool ReadName(CTokenizer* tok, CXsiScene* scene, CXsiText& name);
void Open(CTokenizer* tok);
void Close(CTokenizer* tok);
void Comma(CTokenizer* tok);

int ReadInt(CTokenizer* tok);
double ReadDouble(CTokenizer* tok);
bool ReadBool(CTokenizer* tok);
// GetString, noting where the text began so that a failure caused by an
// over-long text can be told as such (TextDropped).
char* GetText(CTokenizer* tok, CXsiScene* scene);
// Text value, moved into the holder (which frees what it had).
void ReadText(CTokenizer* tok, CXsiScene* scene, CXsiText& text);
// Text value looked up ignoring case in a table; -1 when it is not there.
int ReadEnum(CTokenizer* tok, CXsiScene* scene, const KeywordEntry* table);
// After a tokenizer error: whether it came from a quoted text longer than
// the tokenizer reads, which it dropped.
bool TextDropped(CTokenizer* tok, CXsiScene* scene);

// A count of items whose text is at least minBytes long each: negative
// counts and counts that cannot fit in what is left of the input throw
// the given text. The comma is read too.
int ReadCount(CTokenizer* tok, int64_t minBytes, const char* error);
// The same check for a count already read (no comma).
void CheckCount(CTokenizer* tok, int64_t count, int64_t minBytes, const char* error);

// Takes room for `extra` entries beyond a written count from the scene's
// allowance for sparse indices; throws error when it is used up.
void UseSparse(CXsiScene* scene, int64_t extra, const char* error);

// Reads the next token.
inline TokenPtr Next(CTokenizer* tok) {
    return TokenPtr(tok->GetToken(0u, 0u));
}

// Type of a token read; the end of input when there is none.
inline int TypeOf(const TokenPtr& token) {
    return token ? token->GetType() : TK_END;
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

// Counted children (rule of SI_MaterialLibrary and SI_EnvelopeList): a
// count, then that many children, each introduced by its keyword, read and
// then handed to link.
template <class T, class Link>
void ReadCountedChildren(CTokenizer* tok, CXsiScene* scene, int keyword, Link link) {
    int count = ReadInt(tok);
    for (int i = 0; i < count; ++i) {
        tok->ExpectToken(keyword, 0u, 0u);
        link(ReadUnlinked(new T, tok, scene));
    }
}

// count text values into texts, which is made with every entry null.
void ReadTexts(CTokenizer* tok, CXsiScene* scene, int count, std::vector<CXsiText>& texts);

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

}  // namespace xsiread

// Shortest text of one value followed by its comma ("0,").
constexpr int kXsiMinValueBytes = 2;
