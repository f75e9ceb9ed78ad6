#include "BenchReaders.h"
#include "Tokenizer.h"

namespace {
enum { SYM_OPEN = 9, SYM_CLOSE, SYM_SEMI, SYM_COMMA };
const KeywordEntry kSymbols[] = {{"{", SYM_OPEN}, {"}", SYM_CLOSE}, {";", SYM_SEMI}, {",", SYM_COMMA}, {"", -1}};
}  // namespace

ReadStats ReadXsiMix(const char* path) {
    ReadStats s;
    CTokenizer* tk = GetTokenizer();
    tk->SetSymbols(kSymbols);
    tk->SetFlags(0xE000);
    if (!tk->AddParseFile(path, 0)) {
        s.ok = false;
        tk->Delete();
        return s;
    }
    try {
        tk->GetToken()->Release();
        s.checksum += tk->GetInteger();
        tk->GetToken()->Release();
        s.checksum += tk->GetInteger();
        s.tokens += 4;
        for (;;) {
            CToken* t = tk->GetToken();
            bool end = t->GetType() == TK_END;
            t->Release();
            if (end) break;
            tk->GetToken()->Release();
            tk->ExpectToken(SYM_OPEN);
            tk->GetToken()->Release();
            tk->GetToken()->Release();
            tk->ExpectToken(SYM_OPEN);
            int n = tk->GetInteger();
            tk->ExpectToken(SYM_COMMA);
            delete[] tk->GetString();
            tk->ExpectToken(SYM_COMMA);
            for (int i = 0; i < n * 3; ++i) {
                s.checksum += tk->GetDouble();
                tk->ExpectToken(SYM_COMMA);
            }
            tk->ExpectToken(SYM_CLOSE);
            tk->ExpectToken(SYM_CLOSE);
            s.tokens += 11 + uint64_t(n) * 6;
        }
    } catch (CTokenizerExceptionError* e) {
        delete e;
        s.ok = false;
    }
    tk->Delete();  // as the plug-in does after every import
    return s;
}
