#include "BenchReaders.h"
#include "Tokenizer.h"

#include <cstring>

namespace {
enum { SYM_OPEN = 9, SYM_CLOSE };
const KeywordEntry kSymbols[] = {{"{", SYM_OPEN}, {"}", SYM_CLOSE}, {"", -1}};
enum { KW_ENTITY = 20, KW_NAME, KW_HEALTH, KW_SCALE, KW_MODEL, KW_SOLID, KW_DESCRIPTION, KW_CLASS };
const KeywordEntry kWords[] = {{"QuaverEd", 30},    {"entity", KW_ENTITY},
                               {"name", KW_NAME},   {"health", KW_HEALTH},
                               {"scale", KW_SCALE}, {"model", KW_MODEL},
                               {"solid", KW_SOLID}, {"description", KW_DESCRIPTION},
                               {"class", KW_CLASS}, {"", -1}};
}  // namespace

ReadStats ReadEntityMix(const char* path) {
    ReadStats s;
    CTokenizer* tk = GetTokenizer();
    tk->CleanUp();
    tk->SetSymbols(kSymbols);
    tk->SetFlags(0xDC140);
    tk->SetKeywords(kWords);
    if (!tk->AddParseFile(path, 0)) {
        s.ok = false;
        return s;
    }
    try {
        for (;;) {
            CToken* t = tk->GetToken();
            int type = t->GetType();
            t->Release();
            if (type == TK_END) break;
            tk->ExpectToken(SYM_OPEN);
            s.tokens += 2;
            for (;;) {
                CToken* key = tk->GetToken();
                int id = key->GetType();
                key->Release();
                ++s.tokens;
                if (id == SYM_CLOSE) break;
                ++s.tokens;
                switch (id) {
                case KW_HEALTH: s.checksum += tk->GetInteger(); break;
                case KW_SCALE: s.checksum += tk->GetFloat(); break;
                case KW_SOLID: s.checksum += tk->GetBoolean(); break;
                default: {
                    CToken* v = tk->GetToken();
                    s.checksum += double(std::strlen(v->GetString()));
                    v->Release();
                    break;
                }
                }
            }
        }
    } catch (CTokenizerExceptionError* e) {
        delete e;
        s.ok = false;
    }
    return s;
}
