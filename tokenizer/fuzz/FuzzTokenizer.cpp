// Fuzz target for either variant: the first two bytes pick flags, the rest is
// read with directives on through a cycle of reads that the suite's readers use.
#include "BaseTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const KeywordEntry kSymbols[] = {{"{", 9},   {"}", 10},  {";", 11},   {",", 12}, {"+", 13},
                                 {"+=", 14}, {"->", 15}, {"<<=", 16}, {"", -1}};
const KeywordEntry kKeywords[] = {{"entity", 20}, {"Name", 21}, {"true", 22}, {"", -1}};

class CQuietTokenizer : public CBaseTokenizer {
  public:
    void OnError(const char* message, int) override { reports += message[0] != 0; }
    int reports = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Flags from the first two bytes, spread over the flag word; directives stay on.
    uint32_t flags = (uint32_t(data[0]) | (uint32_t(data[1]) << 8)) * 0x11u & 0xFFFFEu;
    CQuietTokenizer* tk = new CQuietTokenizer;
    tk->Init(flags);
    tk->SetSymbols(kSymbols);
    tk->SetKeywords(kKeywords);
#if !defined(TOKENIZER_REDUCED)
    tk->SetCommentChar(';');
#endif
    tk->AddParseMemory(reinterpret_cast<const char*>(data + 2), uint32_t(size - 2));
    for (unsigned step = 0;; ++step) {
        try {
            switch (step % 8) {
            case 1: tk->GetInteger(); break;
            case 2: tk->GetDouble(); break;
            case 3: delete[] tk->GetString(); break;
            case 4: delete[] tk->GetPath(); break;
            case 5: tk->GetKeyword(kKeywords); break;
            case 6: tk->GetBoolean(); break;
            case 7:
                if (CToken* t = tk->AcceptToken(9)) t->Release();
                break;
            default: break;
            }
        } catch (CTokenizerExceptionError* e) {
            (void)e->GetErrorText();
            delete e;
        }
        CToken* t = tk->GetToken();
        bool end = t->GetType() == TK_END;
        (void)t->GetString();
        (void)tk->GetLine();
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
    delete[] name;
    tk->Delete();
    return 0;
}
