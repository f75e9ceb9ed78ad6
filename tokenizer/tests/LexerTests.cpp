// Lexical reader: token kinds, numbers, symbols, strings, comments, limits.
#include "TestSupport.h"

namespace {

const KeywordEntry kBraces[] = {{"{", 9}, {"}", 10}, {"", -1}};
const KeywordEntry kPlus[] = {{"+", 9}, {"+=", 10}, {"", -1}};
const KeywordEntry kArrow[] = {{"->", 9}, {"", -1}};

class LexTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexTable, ReadsTokens) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    const LexCase& c = GetParam();
    EXPECT_EQ(ReadAll(f.tk, c.input, c.flags), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, LexTable,
    ::testing::Values(
        LexCase{"a-b", 0, {{7, "a-b"}}}, LexCase{"a-b", TKF_NO_DASH, {{7, "a"}, {7, "b"}}},  // the '-' alone is dropped
        LexCase{"a-b", TKF_NO_DASH | TKF_UNDEFINED_TOKENS, {{7, "a"}, {0, "-"}, {7, "b"}}},
        LexCase{"x-5 -5 - x", TKF_UNDEFINED_TOKENS, {{7, "x-5"}, {5, "-5"}, {0, "-"}, {7, "x"}}},
        LexCase{"0x1F 0X 012 -0x10", 0, {{5, "31"}, {5, "0"}, {5, "12"}, {5, "-16"}}},
        LexCase{"1.5 .5 -.5 5.", 0, {{6, "1.5"}, {6, "0.5"}, {6, "-0.5"}, {6, "5"}}},
        LexCase{"1e3 2.5E-2 1e+2 1e ", 0, {{6, "1000"}, {6, "0.025"}, {6, "100"}, {6, "1"}}},
        LexCase{"x .", TKF_UNDEFINED_TOKENS, {{7, "x"}, {0, "."}}},
        LexCase{"123abc 123 2.5 0x10", TKF_DIGIT_IDENTIFIERS, {{7, "123abc"}, {5, "123"}, {6, "2.5"}, {5, "16"}}},
        LexCase{"123", TKF_DIGIT_IDENTIFIERS, {{5, "123"}}},
        LexCase{"4294967297 -2147483648", 0, {{5, "1"}, {5, "-2147483648"}}},
        LexCase{"{a}", 0, {{9, "{"}, {7, "a"}, {10, "}"}}}, LexCase{"\"a\\tb\"", 0, {{4, "a\tb"}}},
        LexCase{"\"a\\tb\"", TKF_RAW_STRINGS, {{4, "a\\tb"}}}, LexCase{"\"a\\tb\"", TKF_NO_ESCAPES, {{4, "a\\tb"}}},
        LexCase{"\"a\\\"b", 0, {{4, "a\\"}, {7, "b"}}},  // a backslash does not escape the quote
        LexCase{"\"ab\\0cd\" x", 0, {{4, "ab"}, {7, "x"}}}, LexCase{"'a' '\\t'", 0, {{3, "a"}, {3, "\\t"}}},
        LexCase{"'ab'", 0, {{7, "ab"}}}, LexCase{"a /* c */ b // d\ne", 0, {{7, "a"}, {7, "b"}, {7, "e"}}},
        LexCase{"/*   */ /* x **/ //  y\n", TKF_RETURN_COMMENTS, {{1, ""}, {1, "x *"}, {1, "y"}}},
        LexCase{"a b\nc", TKF_RETURN_SPACES | TKF_RETURN_EOL, {{7, "a"}, {8, " "}, {7, "b"}, {-2, "-EOLN-"}, {7, "c"}}},
        LexCase{"dir/sub\\f.x a:b",
                TKF_SLASH_IDENTIFIERS | TKF_DOT_IDENTIFIERS | TKF_COLON_IDENTIFIERS,
                {{7, "dir/sub\\f.x"}, {7, "a:b"}}},
        LexCase{"a_b _c", TKF_NO_UNDERSCORE | TKF_UNDEFINED_TOKENS, {{7, "a"}, {0, "_"}, {7, "b"}, {0, "_"}, {7, "c"}}},
        LexCase{"!!! x !!\n!!", TKF_UNDEFINED_TOKENS | TKF_UNDEFINED_RUNS, {{0, "!!!"}, {7, "x"}, {0, "!!!!"}}},
        LexCase{"!!\n!!",
                TKF_UNDEFINED_TOKENS | TKF_UNDEFINED_RUNS | TKF_RETURN_EOL,
                {{0, "!!"}, {-2, "-EOLN-"}, {0, "!!"}}},
        LexCase{"# comment\nx", TKF_NO_DIRECTIVES, {{7, "x"}}}));

TEST(Lexer, SymbolsTakeTheLongestMatch) {
    TokenizerFixture f;
    f.tk->SetSymbols(kPlus);
    EXPECT_EQ(ReadAll(f.tk, "+= ++ +- +"), (std::vector<Tok>{{10, "+="}, {9, "+"}, {9, "+"}, {9, "+"}, {9, "+"}}));
    EXPECT_TRUE(f.tk->reports.empty());
}

TEST(Lexer, PartialSymbolIsReportedOrUndefined) {
    TokenizerFixture f;
    f.tk->SetSymbols(kArrow);
    EXPECT_EQ(ReadAll(f.tk, "-> -x", TKF_UNDEFINED_TOKENS), (std::vector<Tok>{{9, "->"}, {0, "-"}, {7, "x"}}));
    EXPECT_TRUE(f.tk->reports.empty());
    EXPECT_EQ(ReadAll(f.tk, "-x"), (std::vector<Tok>{{7, "x"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_UNRECOGNIZED_SYMBOL});
}

TEST(Lexer, SymbolWalkAtEndOfInputKeepsItsCharacters) {
    const KeywordEntry table[] = {{"<", 9}, {"<<=", 10}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(table);
    EXPECT_EQ(ReadAll(f.tk, "<<"), (std::vector<Tok>{{9, "<"}, {9, "<"}}));
}

TEST(Lexer, DuplicateSymbolIsReportedAndReplaced) {
    const KeywordEntry table[] = {{"+", 9}, {"+", 11}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(table);
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_DUPLICATE_SYMBOL});
    EXPECT_EQ(ReadAll(f.tk, "+"), (std::vector<Tok>{{11, "+"}}));
}

TEST(Lexer, KeywordsAndKeywordStrings) {
    const KeywordEntry kw[] = {{"entity", 13}, {"Name", 14}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetKeywords(kw);
    EXPECT_EQ(ReadAll(f.tk, "entity Entity \"entity\""),
              (std::vector<Tok>{{13, "entity"}, {7, "Entity"}, {4, "entity"}}));
    EXPECT_EQ(ReadAll(f.tk, "Entity \"NAME\"", TKF_IGNORE_CASE | TKF_KEYWORD_STRINGS),
              (std::vector<Tok>{{13, "Entity"}, {14, "NAME"}}));
    EXPECT_EQ(ReadAll(f.tk, "entity \"name\"", TKF_NO_KEYWORDS | TKF_KEYWORD_STRINGS | TKF_IGNORE_CASE),
              (std::vector<Tok>{{7, "entity"}, {14, "name"}}));
}

TEST(Lexer, CommentCharacter) {
    TokenizerFixture f;
    f.tk->SetCommentChar(';');
    EXPECT_EQ(ReadAll(f.tk, "; skipped\na \"x;y\" ;z"), (std::vector<Tok>{{7, "a"}, {4, "x;y"}}));
    EXPECT_EQ(ReadAll(f.tk, ";  kept\n", TKF_RETURN_COMMENTS), (std::vector<Tok>{{1, "kept"}}));
}

TEST(Lexer, FloatsPassThrough32Bits) {
    TokenizerFixture f;
    std::string s = "0.1";
    f.tk->AddParseMemory(s.data(), uint32_t(s.size()));
    CToken* t = f.tk->GetToken();
    EXPECT_EQ(t->GetDouble(), double(0.1f));
    t->Release();
}

TEST(Lexer, HugeExponentSaturates) {
    TokenizerFixture f;
    auto all = ReadAll(f.tk, "1e2000000000 1e-2000000000 0e999999999999 x");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].text, "inf");
    EXPECT_EQ(all[1].text, "0");
    EXPECT_EQ(all[2].text, "0");
    EXPECT_EQ(all[3], (Tok{7, "x"}));
}

TEST(Lexer, StringLengthLimitAndResync) {
    TokenizerFixture f;
    std::string ok(2047, 's');
    EXPECT_EQ(ReadAll(f.tk, "\"" + ok + "\""), (std::vector<Tok>{{4, ok}}));
    EXPECT_TRUE(f.tk->reports.empty());
    // One more character: reported, and reading resumes after the closing quote.
    EXPECT_EQ(ReadAll(f.tk, "\"" + ok + "s a b\" c"), (std::vector<Tok>{{7, "c"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_STRING_LENGTH});
}

TEST(Lexer, IdentifierAndCommentLimits) {
    TokenizerFixture f;
    std::string ok(2047, 'i');
    EXPECT_EQ(ReadAll(f.tk, ok), (std::vector<Tok>{{7, ok}}));
    EXPECT_TRUE(f.tk->reports.empty());
    auto all = ReadAll(f.tk, ok + "jk");
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    EXPECT_EQ(all, (std::vector<Tok>{{7, "jk"}}));
    f.tk->reports.clear();
    // A kept block comment over the limit is reported and skipped whole.
    EXPECT_EQ(ReadAll(f.tk, "/* " + std::string(3000, 'c') + " a */ d", TKF_RETURN_COMMENTS),
              (std::vector<Tok>{{7, "d"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.tk->reports.clear();
    EXPECT_EQ(ReadAll(f.tk, "/* open", TKF_RETURN_COMMENTS), std::vector<Tok>{});
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
}

TEST(Lexer, MalformedCharLiteralIsReported) {
    TokenizerFixture f;
    EXPECT_EQ(ReadAll(f.tk, "'ab'"), (std::vector<Tok>{{7, "ab"}}));  // the last ' opens a literal the end cuts off
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{TKERR_EXPECTED_CHAR, TKERR_EXPECTED_CHAR}));
}

TEST(Tokens, ValuesAndTexts) {
    TokenizerFixture f;
    std::string s = "42 0.5 '\t' 7";
    f.tk->AddParseMemory(s.data(), uint32_t(s.size()));
    CToken* i = f.tk->GetToken();
    const char* text = i->GetString();
    EXPECT_STREQ(text, "42");
    EXPECT_EQ(i->GetString(), text);  // stays valid on further calls
    CToken* fl = f.tk->GetToken();
    EXPECT_STREQ(fl->GetString(), "0.5");
    EXPECT_EQ(fl->GetInt(), 0);
    CToken* ch = f.tk->GetToken();
    EXPECT_STREQ(ch->GetString(), "\\t");
    EXPECT_EQ(ch->GetInt(), 0);
    CToken* seven = f.tk->GetToken();
    EXPECT_EQ(seven->GetFloat(), 7.0f);
    CToken* end = f.tk->GetToken();
    EXPECT_EQ(end->GetType(), TK_END);
    EXPECT_STREQ(end->GetString(), "");
    for (CToken* t : {i, fl, ch, end}) t->Release();
    // A released token is the next one of its class handed out.
    std::string s2 = "9";
    f.tk->AddParseMemory(s2.data(), 1);
    CToken* again = f.tk->GetToken();
    EXPECT_EQ(again, static_cast<CToken*>(i));
    again->Release();
    seven->Release();
}

}  // namespace
