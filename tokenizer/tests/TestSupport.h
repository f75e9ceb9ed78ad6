// Shared helpers for the tokenizer tests (both variants).
#pragma once
#include "TestFiles.h"
#include "Tokenizer.h"
#include "TokenizerReports.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The caller's ids of the braces most tests use as symbols.
constexpr int kOpenBrace = TK_USER;
constexpr int kCloseBrace = TK_USER + 1;
inline const KeywordEntry kBraces[] = {{"{", kOpenBrace}, {"}", kCloseBrace}, {"", -1}};

// Records every error a tokenizer reports.
class ErrorRecord : public CTokenizerErrorSink {
  public:
    struct Report {
        int code;
        std::string message;
        int line;
    };
    void OnTokenizerError(int code, const char* message, int line) override {
        reports.push_back({code, message, line});
    }
    std::vector<int> Codes() const;
    std::vector<Report> reports;
};

// Owns the process-wide tokenizer for one test; it reports to the fixture.
// One fixture at a time: making a tokenizer this way deletes the one before.
struct TokenizerFixture : ErrorRecord {
    TokenizerFixture();
    ~TokenizerFixture();
    TokenizerFixture(const TokenizerFixture&) = delete;
    TokenizerFixture& operator=(const TokenizerFixture&) = delete;
    CTokenizer* tk;
};

struct Tok {
    int type;
    std::string text;
    bool operator==(const Tok& o) const { return type == o.type && text == o.text; }
};
void PrintTo(const Tok& t, std::ostream* os);

// One row of a table of lexer cases: its name, input, flags set for the read,
// tokens.
struct LexCase {
    const char* name;
    const char* input;
    uint32_t flags;
    std::vector<Tok> expected;
};
// Prints the row's name, which names the case in the test lists.
void PrintTo(const LexCase& c, std::ostream* os);

// Every token up to the end token of what is pushed already.
std::vector<Tok> Drain(CTokenizer* tk, uint32_t set = 0, uint32_t clear = 0);

// Every token (up to the end token) of the text read with the given flags.
std::vector<Tok> ReadAll(CTokenizer* tk, const std::string& text, uint32_t set = 0, uint32_t clear = 0);

// A path with '/' between its parts, as an #include names a file.
std::string GenericPath(const std::string& path);
// Writes a file into the folder and gives its generic path.
std::string WriteTestFile(const testsupport::TempFolder& folder, const std::string& name, const std::string& content);
