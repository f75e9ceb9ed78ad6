/*
 * Reads one dotXSI-like file in two ways and returns token counts and a checksum. Both readers get
 * their tokenizer from Open, which also pushes the file, and give it back with Delete on success
 * and failure alike. ReadXsiMix walks the nested block layout with typed reads, while
 * ReadXsiTokens takes whatever token comes next until the end.
 */
#include "BenchReaders.h"
#include "Tokenizer.h"
#include "TokenizerOwnership.h"

#include <cstring>

namespace {
enum { kOpen = TK_USER, kClose, kSemicolon, kComma };
const KeywordEntry kSymbols[] = {{"{", kOpen}, {"}", kClose}, {";", kSemicolon}, {",", kComma}, {"", -1}};
constexpr uint32_t kXsiFlags = TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS;

CTokenizer* Open(const char* path, ReadStats& s) {
    CTokenizer* tk = GetTokenizer();
    tk->SetSymbols(kSymbols);
    tk->SetFlags(kXsiFlags);
    // A failed open is only noted in s.ok; the tokenizer still goes back to the caller, who has to
    // Delete it.
    if (!tk->AddParseFile(path, 0)) s.ok = false;
    return tk;
}
}  // namespace

ReadStats ReadXsiMix(const char* path) {
    ReadStats s;
    CTokenizer* tk = Open(path, s);
    if (!s.ok) {
        tk->Delete();
        return s;
    }
    std::optional<TokenizerError> error = CatchTokenizerError([&] {
        TokenPtr(tk->GetToken());
        s.checksum += tk->GetInteger();
        TokenPtr(tk->GetToken());
        s.checksum += tk->GetInteger();
        s.tokens += 4;
        for (;;) {
            if (TokenPtr(tk->GetToken())->GetType() == TK_END) break;
            TokenPtr(tk->GetToken());
            tk->ExpectToken(kOpen);
            TokenPtr(tk->GetToken());
            TokenPtr(tk->GetToken());
            tk->ExpectToken(kOpen);
            int n = tk->GetInteger();
            tk->ExpectToken(kComma);
            TokenText(tk->GetString());
            tk->ExpectToken(kComma);
            // Each of the n items is three numbers, each followed by a comma: n = 2 reads 6
            // numbers and 6 commas, the last comma included.
            for (int i = 0; i < n * 3; ++i) {
                s.checksum += tk->GetDouble();
                tk->ExpectToken(kComma);
            }
            tk->ExpectToken(kClose);
            tk->ExpectToken(kClose);
            s.tokens += 11 + uint64_t(n) * 6;
        }
    });
    if (error) s.ok = false;
    tk->Delete();  // as the plug-in does after every import
    return s;
}

ReadStats ReadXsiTokens(const char* path) {
    ReadStats s;
    CTokenizer* tk = Open(path, s);
    while (s.ok) {
        TokenPtr t(tk->GetToken());
        if (t->GetType() == TK_END) break;
        ++s.tokens;
        // Sums token types, not values, so this checksum cannot be compared with that of
        // ReadXsiMix.
        s.checksum += double(t->GetType());
    }
    tk->Delete();
    return s;
}
