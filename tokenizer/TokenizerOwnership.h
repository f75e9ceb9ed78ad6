// What a caller of the tokenizer owns, held so that it is given back on every
// path: tokens (released), texts of the typed reads (freed), caught errors
// (deleted), and keyword tables set for one block (the previous one restored).
#pragma once

#include "Tokenizer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

inline namespace TOKENIZER_NS {

struct TokenRelease {
    void operator()(CToken* token) const {
        if (token) token->Release();
    }
};
// A token the caller owns; PutBack(tokenizer) gives it back instead.
using TokenPtr = std::unique_ptr<CToken, TokenRelease>;

struct TextFree {
    void operator()(char* text) const { delete[] text; }
};
// A text returned by GetString, GetPath, GetIdentifier and the like.
using TokenText = std::unique_ptr<char[], TextFree>;

// Takes a text returned by a typed read into a string and frees it.
inline std::string TakeText(char* text) {
    TokenText owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// Gives a held token back to the tokenizer to be read again.
inline void PutBack(CTokenizer* tokenizer, TokenPtr token) {
    if (token) tokenizer->PutBackToken(token.release());
}

// A caught tokenizer error's content, taken before the error is deleted.
struct TokenizerError {
    int code = 0;
    std::string text;       // GetErrorText
    std::string tokenText;  // GetTokenText
};

// Takes the content of a caught error and deletes it.
inline TokenizerError TakeError(CTokenizerExceptionError* error) {
    std::unique_ptr<CTokenizerExceptionError> owned(error);
    TokenizerError out;
    if (owned) {
        out.code = owned->GetErrorCode();
        if (const char* t = owned->GetErrorText()) out.text = t;
        if (const char* t = owned->GetTokenText()) out.tokenText = t;
    }
    return out;
}

// Runs read(); a tokenizer error it throws is caught, deleted and returned.
template <class Read>
std::optional<TokenizerError> CatchTokenizerError(Read&& read) {
    try {
        std::forward<Read>(read)();
    } catch (CTokenizerExceptionError* error) {
        return TakeError(error);
    }
    return std::nullopt;
}

// Sets a keyword table for the lifetime of the scope; the previous table comes
// back when the scope ends, also when a read throws.
class KeywordTableScope {
  public:
    KeywordTableScope(CTokenizer* tokenizer, const KeywordEntry* table)
        : m_tokenizer(tokenizer), m_previous(tokenizer->SetKeywords(table)) {}
    ~KeywordTableScope() { m_tokenizer->SetKeywords(m_previous); }
    KeywordTableScope(const KeywordTableScope&) = delete;
    KeywordTableScope& operator=(const KeywordTableScope&) = delete;
    const KeywordEntry* Previous() const { return m_previous; }

  private:
    CTokenizer* m_tokenizer;
    const KeywordEntry* m_previous;
};

}  // namespace TOKENIZER_NS
