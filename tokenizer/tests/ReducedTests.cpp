// The reduced variant linked by the dotXSI plug-in.
#include "TestSupport.h"

#include <cstring>

namespace {

enum { SYM_OPEN = 9, SYM_CLOSE, SYM_SEMI, SYM_COMMA };
const KeywordEntry kXsiSymbols[] = {{"{", SYM_OPEN}, {"}", SYM_CLOSE}, {";", SYM_SEMI}, {",", SYM_COMMA}, {"", -1}};

Tok Next(CTokenizer* tk, uint32_t set = 0) {
    CToken* t = tk->GetToken(set, 0);
    Tok r{t->GetType(), t->GetString()};
    t->Release();
    return r;
}

TEST(Reduced, DotXsiPattern) {
    TempDir dir;
    std::string name = dir.Write("scene.xsi",
                                 "xsi 0300txt 0032\n\n"
                                 "SI_Mesh MSH-cube {\n"
                                 "  SI_Shape SHP-cube-ORG {\n"
                                 "    2,\n"
                                 "    \"POSITION\",\n"
                                 "    -1.000000,0.500000,2.250000,\n"
                                 "    \"Textures\\wood.pic\";\n"
                                 "  }\n"
                                 "}\n");
    CRecordingTokenizer* tk = new CRecordingTokenizer;
    tk->Init(0);
    tk->SetSymbols(kXsiSymbols);
    tk->SetFlags(0xE000);
    ASSERT_TRUE(tk->AddParseFile(name.c_str(), 0));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "xsi"}));
    EXPECT_EQ(tk->GetInteger(), 300);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "txt"}));
    EXPECT_EQ(tk->GetInteger(), 32);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SI_Mesh"}));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "MSH-cube"}));
    tk->ExpectToken(SYM_OPEN);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SI_Shape"}));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SHP-cube-ORG"}));
    tk->ExpectToken(SYM_OPEN);
    EXPECT_EQ(tk->GetInteger(), 2);
    tk->ExpectToken(SYM_COMMA);
    char* s = tk->GetString();
    EXPECT_STREQ(s, "POSITION");
    delete[] s;
    tk->ExpectToken(SYM_COMMA);
    EXPECT_EQ(tk->GetDouble(), -1.0);
    tk->ExpectToken(SYM_COMMA);
    EXPECT_EQ(tk->GetDouble(), 0.5);
    tk->ExpectToken(SYM_COMMA);
    EXPECT_EQ(tk->GetDouble(), 2.25);
    tk->ExpectToken(SYM_COMMA);
    s = tk->GetString();
    EXPECT_STREQ(s, "Textures\\wood.pic");  // raw strings
    char* rest = s;
    char* head = tk->SplitString(&rest, '\\');
    EXPECT_STREQ(head, "Textures");
    EXPECT_STREQ(rest, "wood.pic");
    delete[] head;
    delete[] rest;
    tk->ExpectToken(SYM_SEMI);
    tk->ExpectToken(SYM_CLOSE);
    tk->ExpectToken(SYM_CLOSE);
    EXPECT_EQ(Next(tk).type, TK_END);
    EXPECT_TRUE(tk->reports.empty());
    tk->Delete();
}

TEST(Reduced, ErrorsCarryNoData) {
    TokenizerFixture f;
    f.tk->SetFlags(TKF_QUOTED_VALUES);
    f.tk->AddParseMemory("\"42\" true", 9);
    try {
        f.tk->GetInteger();
        ADD_FAILURE();
    } catch (CTokenizerExceptionError* e) {
        EXPECT_EQ(e->GetErrorCode(), 0);
        EXPECT_STREQ(e->GetErrorText(), "");
        EXPECT_STREQ(e->GetTokenText(), "");
        delete e;
    }
    EXPECT_EQ(Next(f.tk), (Tok{TK_STRING, "42"}));
    bool thrown = false;
    try {
        f.tk->GetBoolean();
    } catch (CTokenizerExceptionError* e) {
        thrown = true;
        delete e;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(Next(f.tk), (Tok{TK_IDENTIFIER, "true"}));
    f.tk->AddParseMemory("1", 1);
    EXPECT_TRUE(f.tk->GetBoolean());
}

class ReducedLex : public ::testing::TestWithParam<LexCase> {};

TEST_P(ReducedLex, ReadsTokens) {
    TokenizerFixture f;
    const LexCase& c = GetParam();
    EXPECT_EQ(ReadAll(f.tk, c.input, c.flags), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Reduced, ReducedLex,
    ::testing::Values(
        LexCase{"1.5e3 2e5", 0, {{6, "1.5"}, {7, "e3"}, {5, "2"}, {7, "e5"}}},
        LexCase{"1.5 0x10 12", TKF_DIGIT_IDENTIFIERS | TKF_DOT_IDENTIFIERS, {{7, "1.5"}, {7, "0x10"}, {5, "12"}}},
        LexCase{"12. a:b", TKF_DIGIT_IDENTIFIERS | TKF_COLON_IDENTIFIERS, {{6, "12"}, {7, "a"}, {7, "b"}}},
        LexCase{"a\nb", TKF_RETURN_EOL, {{7, "a"}, {2, "-EOLN-"}, {7, "b"}}},
        LexCase{"\"a\\nb\"", TKF_NO_ESCAPES, {{4, "a\nb"}}},
        LexCase{"\"key\" ; x", TKF_KEYWORD_STRINGS, {{4, "key"}, {7, "x"}}}));

TEST(Reduced, Limits) {
    TokenizerFixture f;
    std::string s383(383, 's');
    EXPECT_EQ(ReadAll(f.tk, "\"" + s383 + "\""), (std::vector<Tok>{{4, s383}}));
    EXPECT_EQ(ReadAll(f.tk, "\"" + s383 + "s\" after"), (std::vector<Tok>{{7, "after"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_STRING_LENGTH});
    f.tk->reports.clear();
    std::string i127(127, 'i');
    EXPECT_EQ(ReadAll(f.tk, i127), (std::vector<Tok>{{7, i127}}));
    EXPECT_TRUE(f.tk->reports.empty());
    ReadAll(f.tk, i127 + "j");
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.tk->reports.clear();
    EXPECT_EQ(ReadAll(f.tk, "/*" + std::string(200, 'c') + "*/ z", TKF_RETURN_COMMENTS), (std::vector<Tok>{{7, "z"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.tk->reports.clear();
    std::string line = std::string(383, 'r');
    f.tk->AddParseMemory(line.data(), uint32_t(line.size()));
    CToken* t = f.tk->GetToEndOfLine(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::strlen(t->GetString()), 383u);
    t->Release();
}

TEST(Reduced, PutBackKeepsEolAndNumbers) {
    TokenizerFixture f;
    f.tk->AddParseMemory("\n", 1);
    CToken* eol = f.tk->GetToken(TKF_RETURN_EOL, 0);
    ASSERT_EQ(eol->GetType(), 2);
    f.tk->PutBackToken(eol);
    EXPECT_EQ(f.tk->GetToken(), eol);
    eol->Release();
}

class CWatchedTokenizer : public CBaseTokenizer {
  public:
    explicit CWatchedTokenizer(std::vector<int>* codes) : m_pCodes(codes) {}
    void OnError(const char*, int code) override { m_pCodes->push_back(code); }

  private:
    std::vector<int>* m_pCodes;
};

TEST(Reduced, DeleteReportsOpenConditionals) {
    std::vector<int> codes;
    CWatchedTokenizer* tk = new CWatchedTokenizer(&codes);
    tk->Init(0);
    tk->AddParseMemory("#ifdef X\n#ifndef Y\n", 18);
    CToken* t = tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_TRUE(codes.empty());
    tk->Delete();  // does the clean-up itself
    EXPECT_EQ(codes, (std::vector<int>{TKERR_UNMATCHED_DIRECTIVE, TKERR_UNMATCHED_DIRECTIVE}));
}

}  // namespace
