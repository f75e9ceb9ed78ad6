#include "BenchReaders.h"
#include "Tokenizer.h"
#include "TokenizerOwnership.h"

#include <cstring>

namespace {
enum { SYM_OPEN = TK_USER, SYM_CLOSE };
const KeywordEntry kSymbols[] = {{"{", SYM_OPEN}, {"}", SYM_CLOSE}, {"", -1}};
enum { KW_ENTITY = 20, KW_NAME, KW_HEALTH, KW_SCALE, KW_MODEL, KW_SOLID, KW_DESCRIPTION, KW_CLASS, KW_QUAVERED = 30 };
const KeywordEntry kWords[] = {{"QuaverEd", KW_QUAVERED}, {"entity", KW_ENTITY},
                               {"name", KW_NAME},         {"health", KW_HEALTH},
                               {"scale", KW_SCALE},       {"model", KW_MODEL},
                               {"solid", KW_SOLID},       {"description", KW_DESCRIPTION},
                               {"class", KW_CLASS},       {"", -1}};
constexpr uint32_t kEntityFileFlags = TKF_NO_ESCAPES | TKF_QUOTED_VALUES | TKF_KEYWORD_STRINGS | TKF_SLASH_IDENTIFIERS |
                                      TKF_DOT_IDENTIFIERS | TKF_IGNORE_CASE | TKF_DIGIT_IDENTIFIERS;

CTokenizer* Open(const char* path, ReadStats& s) {
    CTokenizer* tk = GetTokenizer();
    tk->CleanUp();
    tk->SetSymbols(kSymbols);
    tk->SetFlags(kEntityFileFlags);
    tk->SetKeywords(kWords);
    if (!tk->AddParseFile(path, 0)) s.ok = false;
    return tk;
}
}  // namespace

ReadStats ReadEntityMix(const char* path) {
    ReadStats s;
    CTokenizer* tk = Open(path, s);
    if (!s.ok) return s;
    std::optional<TokenizerError> error = CatchTokenizerError([&] {
        for (;;) {
            if (TokenPtr(tk->GetToken())->GetType() == TK_END) break;
            tk->ExpectToken(SYM_OPEN);
            s.tokens += 2;
            for (;;) {
                int id = TokenPtr(tk->GetToken())->GetType();
                ++s.tokens;
                if (id == SYM_CLOSE) break;
                ++s.tokens;
                switch (id) {
                case KW_HEALTH: s.checksum += tk->GetInteger(); break;
                case KW_SCALE: s.checksum += tk->GetFloat(); break;
                case KW_SOLID: s.checksum += tk->GetBoolean(); break;
                default: s.checksum += double(std::strlen(TokenPtr(tk->GetToken())->GetString())); break;
                }
            }
        }
    });
    if (error) s.ok = false;
    return s;
}

ReadStats ReadEntityTokens(const char* path) {
    ReadStats s;
    CTokenizer* tk = Open(path, s);
    while (s.ok) {
        TokenPtr t(tk->GetToken());
        if (t->GetType() == TK_END) break;
        ++s.tokens;
        s.checksum += double(std::strlen(t->GetString()));
    }
    return s;
}
