// Compiled once per tokenizer variant.
#include "BaseTokenizer.h"
#include "TokDump.h"

namespace {

void PrintText(std::FILE* out, const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p == '\\') {
            std::fputs("\\\\", out);
        } else if (*p < 0x20 || *p == 0x7F) {
            std::fprintf(out, "\\x%02X", *p);
        } else {
            std::fputc(*p, out);
        }
    }
}

class CDumpTokenizer : public CBaseTokenizer {
  public:
    explicit CDumpTokenizer(std::FILE* out) : m_pOut(out) {}
    void OnError(const char* message, int code) override {
        std::fprintf(m_pOut, "error %d ", code);
        PrintText(m_pOut, message);
        std::fputc('\n', m_pOut);
    }

  private:
    std::FILE* m_pOut;
};

}  // namespace

#if defined(TOKENIZER_REDUCED)
bool DumpReduced(const DumpOptions& o, std::FILE* out)
#else
bool DumpFull(const DumpOptions& o, std::FILE* out)
#endif
{
    std::vector<KeywordEntry> symbols, keywords;
    int id = TK_USER;
    for (const std::string& s : o.symbols) symbols.push_back({s.c_str(), id++});
    symbols.push_back({"", -1});
    for (const std::string& k : o.keywords) keywords.push_back({k.c_str(), id++});
    keywords.push_back({"", -1});

    CDumpTokenizer* tk = new CDumpTokenizer(out);
    tk->Init(o.flags);
    tk->SetSymbols(symbols.data());
    if (!o.keywords.empty()) tk->SetKeywords(keywords.data());
#if !defined(TOKENIZER_REDUCED)
    tk->SetCommentChar(o.commentChar);
#endif
    if (!tk->AddParseFile(o.file.c_str(), 0)) {
        tk->Delete();
        return false;
    }
    for (;;) {
        CToken* t = tk->GetToken();
        int type = t->GetType();
        if (type == TK_END) {
            t->Release();
            break;
        }
        std::fprintf(out, "%d %d ", tk->GetLine(), type);
        PrintText(out, t->GetString());
        std::fputc('\n', out);
        t->Release();
    }
    tk->Delete();
    return true;
}
