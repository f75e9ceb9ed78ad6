/*
 * Reads tokens into plain lists of type and text that tests can compare as a whole. ReadAll pushes
 * a text and passes on to Drain, which reads until the end token. The fixture makes itself the
 * tokenizer's error sink, so reports collect next to the tokens.
 */
#include "TestSupport.h"

#include <filesystem>

std::vector<int> ErrorRecord::Codes() const {
    std::vector<int> c;
    for (auto& r : reports) c.push_back(r.code);
    return c;
}

TokenizerFixture::TokenizerFixture() : tk(CreateReportingTokenizer(this)) {}
TokenizerFixture::~TokenizerFixture() {
    tk->Delete();
}

void PrintTo(const Tok& t, std::ostream* os) {
    *os << "{" << t.type << ", \"" << t.text << "\"}";
}

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Tok> ReadAll(CTokenizer* tk, const std::string& text, uint32_t set, uint32_t clear) {
    tk->AddParseMemory(text.data(), uint32_t(text.size()));
    return Drain(tk, set, clear);
}

std::vector<Tok> Drain(CTokenizer* tk, uint32_t set, uint32_t clear) {
    std::vector<Tok> out;
    // The bound turns a tokenizer that never reaches its end token into a failed comparison
    // instead of a hang.
    for (int guard = 0; guard < 100000; ++guard) {
        CToken* t = tk->GetToken(set, clear);
        if (t->GetType() == TK_END) {
            t->Release();
            break;
        }
        // Has to come before Release, after which the token may be reused.
        out.push_back({t->GetType(), t->GetString()});
        t->Release();
    }
    return out;
}

std::string GenericPath(const std::string& path) {
    return std::filesystem::path(path).generic_string();
}

std::string WriteTestFile(const testsupport::TempFolder& folder, const std::string& name, const std::string& content) {
    std::string path = GenericPath(folder.File(name));
    EXPECT_TRUE(testsupport::WriteFileText(path, content)) << path;
    return path;
}
