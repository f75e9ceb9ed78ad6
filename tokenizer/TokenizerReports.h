// A process-wide tokenizer that tells its caller of every error it reports
// and reads past (an over-long string, a bad directive, a missing include),
// so a reader can show each one and know that the file was read only in part.
#pragma once

#include "Tokenizer.h"

inline namespace TOKENIZER_NS {

class CTokenizerErrorSink {
  public:
    // message: the error's text as the tokenizer words it; line: where the
    // input stood when it was reported.
    virtual void OnTokenizerError(int code, const char* message, int line) = 0;

  protected:
    ~CTokenizerErrorSink() = default;
};

// Deletes the process-wide tokenizer (if any) and makes a new one, set up
// with flags, that reports to sink; it becomes g_pTokenizer and is deleted
// like any other with Delete(). The sink must outlive it or be detached with
// DetachTokenizerErrorSink.
CTokenizer* CreateReportingTokenizer(CTokenizerErrorSink* sink, uint32_t flags = 0);
// Stops a tokenizer made by CreateReportingTokenizer from reporting.
void DetachTokenizerErrorSink(CTokenizer* tokenizer);

// Reports an error through the tokenizer's own reporting, as it reports the
// errors it reads past: worded with the code's text, or with a text of the
// caller's as well. A tokenizer made by CreateReportingTokenizer passes it on
// to its sink.
void ReportTokenizerError(CTokenizer* tokenizer, int code);
void ReportTokenizerError(CTokenizer* tokenizer, int code, const char* text);

}  // namespace TOKENIZER_NS
