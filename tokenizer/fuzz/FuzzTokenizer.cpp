// Fuzz target for either variant: the first two bytes pick flags, the rest is
// read with directives on through a cycle of reads that the suite's readers use.
#include "Tokenizer.h"
#include "TokenizerOwnership.h"
#include "TokenizerReports.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// "+" is the start of "+=", "<<=" has no shorter form, and "->" begins like a negative number, so
// matching has to look ahead and step back.
const KeywordEntry kSymbols[] = {{"{", TK_USER},      {"}", TK_USER + 1},   {";", TK_USER + 2},
                                 {",", TK_USER + 3},  {"+", TK_USER + 4},   {"+=", TK_USER + 5},
                                 {"->", TK_USER + 6}, {"<<=", TK_USER + 7}, {"", -1}};
// "true" is also a boolean word, and the ids of "{" and "}" equal those GetBoolean uses for its
// words.
const KeywordEntry kKeywords[] = {{"entity", TK_USER + 11}, {"Name", TK_USER + 12}, {"true", TK_USER + 13}, {"", -1}};

constexpr uint32_t kEveryFlag = TKF_NO_DIRECTIVES | TKF_RETURN_EOL | TKF_HASH_SYMBOL | TKF_UNDEFINED_TOKENS |
                                TKF_UNDEFINED_RUNS | TKF_NO_SYMBOLS | TKF_DIGIT_IDENTIFIERS | TKF_NO_KEYWORDS |
                                TKF_IGNORE_CASE | TKF_NO_UNDERSCORE | TKF_NO_DASH | TKF_RETURN_COMMENTS |
                                TKF_RETURN_SPACES | TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS |
                                TKF_KEYWORD_STRINGS | TKF_COLON_IDENTIFIERS | TKF_QUOTED_VALUES | TKF_NO_ESCAPES;
// Directives stay on.
constexpr uint32_t kFuzzedFlags = kEveryFlag & ~TKF_NO_DIRECTIVES;
// Spreads the sixteen bits of the first two bytes over the flag word.
constexpr uint32_t kSpread = 0x11;

class CQuietSink : public CTokenizerErrorSink {
  public:
    void OnTokenizerError(int, const char* message, int) override { m_reports += message[0] != 0; }
    int m_reports = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The product is formed first and then masked, so bits that are not in kFuzzedFlags drop out.
    uint32_t flags = (uint32_t(data[0]) | (uint32_t(data[1]) << 8)) * kSpread & kFuzzedFlags;
    // Declared before the tokenizer is made and still alive at Delete, so reports can reach it
    // throughout.
    CQuietSink sink;
    CTokenizer* tk = CreateReportingTokenizer(&sink, flags);
    tk->SetSymbols(kSymbols);
    tk->SetKeywords(kKeywords);
#if !defined(TOKENIZER_REDUCED)
    // ';' is a symbol in kSymbols as well, so the two meanings compete.
    tk->SetCommentChar(';');
#endif
    tk->AddParseMemory(reinterpret_cast<const char*>(data + 2), uint32_t(size - 2));
    // The loop needs no limit: a failed read gives its token back, but the GetToken below uses one
    // up in each round until TK_END.
    for (unsigned step = 0;; ++step) {
        std::optional<TokenizerError> error = CatchTokenizerError([&] {
            switch (step % 8) {
            case 1: tk->GetInteger(); break;
            case 2: tk->GetDouble(); break;
            case 3: TakeText(tk->GetString()); break;
            case 4: TakeText(tk->GetPath()); break;
            case 5: tk->GetKeyword(kKeywords); break;
            case 6: tk->GetBoolean(); break;
            case 7: TokenPtr(tk->AcceptToken(TK_USER)); break;
            default: break;
            }
        });
        (void)error;
        CToken* t = tk->GetToken();
        bool end = t->GetType() == TK_END;
        (void)t->GetString();
        (void)tk->GetLine();
        // A token given back as text may be read as another type, so the end is tested again.
        // Steps of 5 and 8 share no factor, so each kind of read meets a put-back within 40
        // rounds.
        if (step % 5 == 0 && !end) {
            tk->PutBackToken(t);
            t = tk->GetToken();
            end = t->GetType() == TK_END;
        }
        t->Release();
        if (end) break;
    }
    char* name = nullptr;
    tk->GetFileName(&name);
    TakeText(name);
    tk->Delete();
    return 0;
}
