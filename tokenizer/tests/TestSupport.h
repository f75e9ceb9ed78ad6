// Shared helpers for the tokenizer tests (both variants).
#pragma once
#include "BaseTokenizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A tokenizer that records every reported error.
class CRecordingTokenizer : public CBaseTokenizer {
  public:
    struct Report {
        int code;
        std::string message;
    };
    void OnError(const char* message, int code) override { reports.push_back({code, message}); }
    std::vector<int> Codes() const {
        std::vector<int> c;
        for (auto& r : reports) c.push_back(r.code);
        return c;
    }
    std::vector<Report> reports;
};

// Owns a recording tokenizer for one test.
struct TokenizerFixture {
    TokenizerFixture();
    ~TokenizerFixture();
    CRecordingTokenizer* tk;
};

struct Tok {
    int type;
    std::string text;
    bool operator==(const Tok& o) const { return type == o.type && text == o.text; }
};
void PrintTo(const Tok& t, std::ostream* os);

// One row of a table of lexer cases: input, flags set for the read, tokens.
struct LexCase {
    const char* input;
    uint32_t flags;
    std::vector<Tok> expected;
};

// Every token up to the end token of what is pushed already.
std::vector<Tok> Drain(CTokenizer* tk, uint32_t set = 0, uint32_t clear = 0);

// Every token (up to the end token) of the text read with the given flags.
std::vector<Tok> ReadAll(CTokenizer* tk, const std::string& text, uint32_t set = 0, uint32_t clear = 0);

// A file in a temporary folder, removed with the folder.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string Write(const std::string& name, const std::string& content);
    std::filesystem::path path;
};
