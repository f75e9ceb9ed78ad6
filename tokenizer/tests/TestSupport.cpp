#include "TestSupport.h"

#include <atomic>
#include <fstream>
#include <random>

TokenizerFixture::TokenizerFixture() {
    tk = new CRecordingTokenizer;
    tk->Init(0);
}
TokenizerFixture::~TokenizerFixture() {
    tk->Delete();
}

void PrintTo(const Tok& t, std::ostream* os) {
    *os << "{" << t.type << ", \"" << t.text << "\"}";
}

std::vector<Tok> ReadAll(CTokenizer* tk, const std::string& text, uint32_t set, uint32_t clear) {
    tk->AddParseMemory(text.data(), uint32_t(text.size()));
    return Drain(tk, set, clear);
}

std::vector<Tok> Drain(CTokenizer* tk, uint32_t set, uint32_t clear) {
    std::vector<Tok> out;
    for (int guard = 0; guard < 100000; ++guard) {
        CToken* t = tk->GetToken(set, clear);
        if (t->GetType() == TK_END) {
            t->Release();
            break;
        }
        out.push_back({t->GetType(), t->GetString()});
        t->Release();
    }
    return out;
}

TempDir::TempDir() {
    static std::atomic<int> n{0};
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("tktest_" + std::to_string(rd()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(path);
}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
std::string TempDir::Write(const std::string& name, const std::string& content) {
    auto p = path / name;
    std::ofstream(p, std::ios::binary) << content;
    return p.generic_string();
}
