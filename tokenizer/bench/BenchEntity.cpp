/*
 * Reads entity text through the full tokenizer in two ways for timing: by typed reads that follow
 * the entity grammar, and as a plain token loop. Both start from Open, which sets up the
 * process-wide tokenizer and pushes the file, and both fold what they read into a checksum, so
 * that the work has a visible result.
 */
#include "BenchReaders.h"
#include "Tokenizer.h"
#include "TokenizerOwnership.h"

#include <cstring>

namespace {
enum { kOpen = TK_USER, kClose };
const KeywordEntry kSymbols[] = {{"{", kOpen}, {"}", kClose}, {"", -1}};
enum {
    kEntityWord = 20,
    kNameWord,
    kHealthWord,
    kScaleWord,
    kModelWord,
    kSolidWord,
    kDescriptionWord,
    kClassWord,
    kQuaverEdWord = 30
};
const KeywordEntry kWords[] = {{"QuaverEd", kQuaverEdWord}, {"entity", kEntityWord},
                               {"name", kNameWord},         {"health", kHealthWord},
                               {"scale", kScaleWord},       {"model", kModelWord},
                               {"solid", kSolidWord},       {"description", kDescriptionWord},
                               {"class", kClassWord},       {"", -1}};
constexpr uint32_t kEntityFileFlags = TKF_NO_ESCAPES | TKF_QUOTED_VALUES | TKF_KEYWORD_STRINGS | TKF_SLASH_IDENTIFIERS |
                                      TKF_DOT_IDENTIFIERS | TKF_IGNORE_CASE | TKF_DIGIT_IDENTIFIERS;

CTokenizer* Open(const char* path, ReadStats& s) {
    CTokenizer* tk = GetTokenizer();
    // The tokenizer outlives each run, so symbols, flags and keywords are set again on every open,
    // before the file is pushed.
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
            tk->ExpectToken(kOpen);
            // Counts the leading word and its brace. Seven key and value pairs then add 14 and the
            // closing brace one, so such an entity counts 17.
            s.tokens += 2;
            for (;;) {
                int id = TokenPtr(tk->GetToken())->GetType();
                ++s.tokens;
                if (id == kClose) break;
                ++s.tokens;
                switch (id) {
                case kHealthWord: s.checksum += tk->GetInteger(); break;
                case kScaleWord: s.checksum += tk->GetFloat(); break;
                case kSolidWord: s.checksum += tk->GetBoolean(); break;
                // The temporary token is released at the end of the full statement, after strlen
                // has read the text it owns.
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
