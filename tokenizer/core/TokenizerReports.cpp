/*
 * Creates a tokenizer that passes its errors, with the current line, to a caller's sink, and
 * installs it as the global one after deleting any earlier tokenizer. The sink is a bare pointer
 * that is not owned, so it must be detached before it is destroyed if the tokenizer lives on.
 */
#include "TokenizerReports.h"

#include "BaseTokenizer.h"

inline namespace TOKENIZER_NS {

namespace {

class CReportingTokenizer : public CBaseTokenizer {
  public:
    explicit CReportingTokenizer(CTokenizerErrorSink* sink) : m_sink(sink) {}
    void OnError(const char* message, int code) override {
        if (m_sink) m_sink->OnTokenizerError(code, message ? message : "", GetLine());
    }
    CTokenizerErrorSink* m_sink;

  protected:
    ~CReportingTokenizer() override = default;
};

}  // namespace

CTokenizer* CreateReportingTokenizer(CTokenizerErrorSink* sink, uint32_t flags) {
    if (g_pTokenizer) {
        g_pTokenizer->Delete();
        g_pTokenizer = nullptr;
    }
    auto* tokenizer = new CReportingTokenizer(sink);
    tokenizer->Init(flags);
    g_pTokenizer = tokenizer;
    return tokenizer;
}

void DetachTokenizerErrorSink(CTokenizer* tokenizer) {
    // OnError checks for null, so later errors are dropped quietly.
    if (auto* reporting = dynamic_cast<CReportingTokenizer*>(tokenizer)) reporting->m_sink = nullptr;
}

void ReportTokenizerError(CTokenizer* tokenizer, int code) {
    // A null pointer or another kind of tokenizer makes the cast null, and nothing is reported.
    if (auto* base = dynamic_cast<CBaseTokenizer*>(tokenizer)) base->Error(code);
}

void ReportTokenizerError(CTokenizer* tokenizer, int code, const char* text) {
    if (auto* base = dynamic_cast<CBaseTokenizer*>(tokenizer)) base->Error(code, text);
}

}  // namespace TOKENIZER_NS
