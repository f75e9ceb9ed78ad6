// Compiled once per tokenizer variant.
#include "TokDump.h"
#include "Tokenizer.h"
#include "TokenizerReports.h"

namespace {

// Doubling the backslash keeps a real one apart from an escape: a tab prints as \x09, while the
// four characters \x09 in the source print as \\x09. Bytes from 0x80 up pass unchanged. They are
// read as unsigned char, since as negative chars they would pass the test for control bytes.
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

// Prints each error the tokenizer reports.
class CDumpSink : public CTokenizerErrorSink {
  public:
    explicit CDumpSink(std::FILE* out) : m_out(out) {}
    void OnTokenizerError(int code, const char* message, int) override {
        std::fprintf(m_out, "error %d ", code);
        PrintText(m_out, message);
        std::fputc('\n', m_out);
    }

  private:
    std::FILE* m_out;
};

}  // namespace

#if defined(TOKENIZER_REDUCED)
bool DumpReduced(const DumpOptions& o, std::FILE* out)
#else
bool DumpFull(const DumpOptions& o, std::FILE* out)
#endif
{
    std::vector<KeywordEntry> symbols, keywords;
    // Symbols and keywords share one counter: with two symbols and one keyword the ids are
    // TK_USER, TK_USER + 1 and TK_USER + 2. The entries point into the strings of o, which must
    // stay unchanged while the tokenizer is in use.
    int id = TK_USER;
    for (const std::string& s : o.symbols) symbols.push_back({s.c_str(), id++});
    symbols.push_back({"", -1});
    for (const std::string& k : o.keywords) keywords.push_back({k.c_str(), id++});
    keywords.push_back({"", -1});

    // Declared before the tokenizer, which is deleted on both return paths while the sink still
    // exists.
    CDumpSink sink(out);
    CTokenizer* tk = CreateReportingTokenizer(&sink, o.flags);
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
        // The end token is released like the others, but not printed.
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
