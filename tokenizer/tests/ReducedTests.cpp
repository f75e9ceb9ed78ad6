// The reduced variant linked by the dotXSI plug-in.
#include "TestSupport.h"
#include "TokenizerOwnership.h"

#include <cstring>
#include <functional>

namespace {

// The symbols and flags of the dotXSI reader.
enum { kOpen = TK_USER, kClose, kSemicolon, kComma };
const KeywordEntry kXsiSymbols[] = {{"{", kOpen}, {"}", kClose}, {";", kSemicolon}, {",", kComma}, {"", -1}};
// TKF_DIGIT_IDENTIFIERS is left out, so "0300txt" splits into a number and a word. Raw strings
// keep the backslash of a texture path as it stands.
constexpr uint32_t kXsiFlags = TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS;

// The reduced build gives the end-of-line token the type 2.
static_assert(TK_EOL == 2);

// Copies type and text before Release, because a released token can be handed out again with other
// contents. Unlike Drain it also returns the end token, so a test can check for TK_END.
Tok Next(CTokenizer* tk, uint32_t set = 0) {
    CToken* t = tk->GetToken(set, 0);
    Tok r{t->GetType(), t->GetString()};
    t->Release();
    return r;
}

// Mixes the two ways of reading: Next takes whatever comes and compares it, while GetInteger,
// GetDouble, GetString and ExpectToken demand one kind of token. The dashes in names such as
// SHP-cube-ORG belong to the word, yet the one before 1.000000 is a sign.
TEST(Reduced, DotXsiPattern) {
    testsupport::TempFolder dir;
    std::string name = WriteTestFile(dir, "scene.xsi",
                                     "xsi 0300txt 0032\n\n"
                                     "SI_Mesh MSH-cube {\n"
                                     "  SI_Shape SHP-cube-ORG {\n"
                                     "    2,\n"
                                     "    \"POSITION\",\n"
                                     "    -1.000000,0.500000,2.250000,\n"
                                     "    \"Textures\\wood.pic\";\n"
                                     "  }\n"
                                     "}\n");
    TokenizerFixture f;
    CTokenizer* tk = f.tk;
    tk->SetSymbols(kXsiSymbols);
    tk->SetFlags(kXsiFlags);
    ASSERT_TRUE(tk->AddParseFile(name.c_str(), 0));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "xsi"}));
    // The leading zeros do not make the number octal: 0300 is 300, and 0032 below is 32.
    EXPECT_EQ(tk->GetInteger(), 300);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "txt"}));
    EXPECT_EQ(tk->GetInteger(), 32);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SI_Mesh"}));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "MSH-cube"}));
    tk->ExpectToken(kOpen);
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SI_Shape"}));
    EXPECT_EQ(Next(tk), (Tok{TK_IDENTIFIER, "SHP-cube-ORG"}));
    tk->ExpectToken(kOpen);
    EXPECT_EQ(tk->GetInteger(), 2);
    tk->ExpectToken(kComma);
    EXPECT_EQ(TakeText(tk->GetString()), "POSITION");
    tk->ExpectToken(kComma);
    EXPECT_EQ(tk->GetDouble(), -1.0);
    tk->ExpectToken(kComma);
    EXPECT_EQ(tk->GetDouble(), 0.5);
    tk->ExpectToken(kComma);
    EXPECT_EQ(tk->GetDouble(), 2.25);
    tk->ExpectToken(kComma);
    char* s = tk->GetString();
    EXPECT_STREQ(s, "Textures\\wood.pic");  // raw strings
    // SplitString returns the part before the separator and moves rest to the part behind it. From
    // then on the text is reached through head and rest, and s is not used again.
    char* rest = s;
    char* head = tk->SplitString(&rest, '\\');
    EXPECT_EQ(TakeText(head), "Textures");
    EXPECT_EQ(TakeText(rest), "wood.pic");
    tk->ExpectToken(kSemicolon);
    tk->ExpectToken(kClose);
    tk->ExpectToken(kClose);
    EXPECT_EQ(Next(tk).type, TK_END);
    EXPECT_TRUE(f.reports.empty());
}

// Even with TKF_QUOTED_VALUES set, GetInteger refuses the quoted 42, and GetBoolean refuses the
// word true but takes 1. The error says only that the read failed: its code is 0 and both texts
// are empty. The length 9 covers four characters for the quoted number, a blank and four for true.
TEST(Reduced, ErrorsCarryNoData) {
    TokenizerFixture f;
    f.tk->SetFlags(TKF_QUOTED_VALUES);
    f.tk->AddParseMemory("\"42\" true", 9);
    std::optional<TokenizerError> e = CatchTokenizerError([&] { f.tk->GetInteger(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 0);
    EXPECT_EQ(e->text, "");
    EXPECT_EQ(e->tokenText, "");
    // The refused token was put back before the error left GetInteger, so the same text can be
    // read again as a string.
    EXPECT_EQ(Next(f.tk), (Tok{TK_STRING, "42"}));
    EXPECT_TRUE(CatchTokenizerError([&] { f.tk->GetBoolean(); }));
    EXPECT_EQ(Next(f.tk), (Tok{TK_IDENTIFIER, "true"}));
    f.tk->AddParseMemory("1", 1);
    EXPECT_TRUE(f.tk->GetBoolean());
}

class ReducedLex : public ::testing::TestWithParam<LexCase> {};

// No symbols or keywords are set here, so a character such as ";" matches nothing and is dropped.
TEST_P(ReducedLex, ReadsTokens) {
    TokenizerFixture f;
    const LexCase& c = GetParam();
    EXPECT_EQ(ReadAll(f.tk, c.input, c.flags), c.expected) << c.input;
}

// Some flags change nothing in this variant: TKF_COLON_IDENTIFIERS still splits a:b,
// TKF_NO_ESCAPES still turns backslash n into a line end, and TKF_KEYWORD_STRINGS leaves "key" a
// string. Exponents are not read, so 1.5e3 is the number 1.5 followed by the word e3. With digit
// and dot identifiers together, 1.5 and 0x10 are words, while plain 12 stays an integer.
INSTANTIATE_TEST_SUITE_P(
    Reduced, ReducedLex,
    ::testing::Values(
        LexCase{"NoExponents",
                "1.5e3 2e5",
                0,
                {{TK_FLOAT, "1.5"}, {TK_IDENTIFIER, "e3"}, {TK_INT, "2"}, {TK_IDENTIFIER, "e5"}}},
        LexCase{"PathWords",
                "1.5 0x10 12",
                TKF_DIGIT_IDENTIFIERS | TKF_DOT_IDENTIFIERS,
                {{TK_IDENTIFIER, "1.5"}, {TK_IDENTIFIER, "0x10"}, {TK_INT, "12"}}},
        LexCase{"NoColonIdentifiers",
                "12. a:b",
                TKF_DIGIT_IDENTIFIERS | TKF_COLON_IDENTIFIERS,
                {{TK_FLOAT, "12"}, {TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}}},
        LexCase{
            "LineEndType", "a\nb", TKF_RETURN_EOL, {{TK_IDENTIFIER, "a"}, {TK_EOL, "-EOLN-"}, {TK_IDENTIFIER, "b"}}},
        LexCase{"EscapesAlways", "\"a\\nb\"", TKF_NO_ESCAPES, {{TK_STRING, "a\nb"}}},
        LexCase{"NoKeywordStrings", "\"key\" ; x", TKF_KEYWORD_STRINGS, {{TK_STRING, "key"}, {TK_IDENTIFIER, "x"}}}));

// The limits are 383 characters for a string and 127 for an identifier; one more is reported. The
// record is cleared between the cases so that each list of codes belongs to one read.
TEST(Reduced, Limits) {
    TokenizerFixture f;
    std::string s383(383, 's');
    EXPECT_EQ(ReadAll(f.tk, "\"" + s383 + "\""), (std::vector<Tok>{{TK_STRING, s383}}));
    EXPECT_EQ(ReadAll(f.tk, "\"" + s383 + "s\" after"), (std::vector<Tok>{{TK_IDENTIFIER, "after"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_STRING_LENGTH});
    f.reports.clear();
    std::string i127(127, 'i');
    EXPECT_EQ(ReadAll(f.tk, i127), (std::vector<Tok>{{TK_IDENTIFIER, i127}}));
    EXPECT_TRUE(f.reports.empty());
    ReadAll(f.tk, i127 + "j");
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.reports.clear();
    // 200 characters would fit a string but not an identifier: a kept comment falls under the
    // smaller limit and is skipped whole.
    EXPECT_EQ(ReadAll(f.tk, "/*" + std::string(200, 'c') + "*/ z", TKF_RETURN_COMMENTS),
              (std::vector<Tok>{{TK_IDENTIFIER, "z"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.reports.clear();
    // Three times the identifier limit, so the token can only come back complete if a rest of line
    // is held to the string limit instead.
    std::string line = std::string(383, 'r');
    f.tk->AddParseMemory(line.data(), uint32_t(line.size()));
    CToken* t = f.tk->GetToEndOfLine(0);  // any mode but the comment one: an identifier
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::strlen(t->GetString()), 383u);
    t->Release();
}

// The second GetToken does not ask for line ends, yet it returns the one put back, as the same
// object. The token passes to the tokenizer and back again, so a single Release settles it.
TEST(Reduced, PutBackKeepsEolAndNumbers) {
    TokenizerFixture f;
    f.tk->AddParseMemory("\n", 1);
    CToken* eol = f.tk->GetToken(TKF_RETURN_EOL, 0);
    ASSERT_EQ(eol->GetType(), TK_EOL);
    f.tk->PutBackToken(eol);
    EXPECT_EQ(f.tk->GetToken(), eol);
    eol->Release();
}

// Reaching the end token reports nothing; both open conditionals are reported only by Delete. The
// length 18 stops just before the last line end, so the second directive is closed by the end of
// the input.
TEST(Reduced, DeleteReportsOpenConditionals) {
    // A plain record instead of the fixture, whose destructor would call Delete a second time. It
    // is declared first and has to outlive the tokenizer, which reports into it during Delete.
    ErrorRecord errors;
    CTokenizer* tk = CreateReportingTokenizer(&errors);
    tk->AddParseMemory("#ifdef X\n#ifndef Y\n", 18);
    CToken* t = tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_TRUE(errors.reports.empty());
    tk->Delete();  // does the clean-up itself
    EXPECT_EQ(errors.Codes(), (std::vector<int>{TKERR_UNMATCHED_DIRECTIVE, TKERR_UNMATCHED_DIRECTIVE}));
}

}  // namespace

namespace {

// A dotXSI read that fails on line 8 of a file gives its token back and
// leaves the tokenizer on line 8, however the token was given back.
TEST(Reduced, FailedReadKeepsTheFileLine) {
    struct Case {
        const char* name;
        const char* line8;
        std::function<void(CTokenizer*)> read;
        bool throws;
    };
    const Case cases[] = {
        {"FloatMeetsAWord", "    -1.000000,oops,2.25,",
         [](CTokenizer* tk) {
             tk->GetDouble();
             tk->ExpectToken(kComma);
             tk->GetDouble();
         },
         true},
        {"CommaMeetsABrace", "    2.25 }",
         [](CTokenizer* tk) {
             tk->GetDouble();
             tk->ExpectToken(kComma);
         },
         true},
        {"StringMeetsAWord", "    POSITION,", [](CTokenizer* tk) { TakeText(tk->GetString()); }, true},
        {"NameGivenBack", "    {",
         [](CTokenizer* tk) {
             // As the reader looks for an optional template name.
             CToken* t = tk->GetToken(TKF_DIGIT_IDENTIFIERS, 0);
             if (t->GetType() == TK_IDENTIFIER) {
                 t->Release();
             } else {
                 tk->PutBackToken(t, false, nullptr);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        std::string text =
            "xsi 0300txt 0032\n\nSI_Mesh MSH-cube {\n  SI_Shape SHP-cube-ORG {\n    3,\n"
            "    \"POSITION\",\n    -1.000000,0.500000,2.250000,\n";
        std::string name = WriteTestFile(dir, "eight.xsi", text + c.line8 + "\n  }\n}\n");
        TokenizerFixture f;
        f.tk->SetSymbols(kXsiSymbols);
        f.tk->SetFlags(kXsiFlags);
        ASSERT_TRUE(f.tk->AddParseFile(name.c_str())) << c.name;
        // Up to the last comma of line 7.
        for (int i = 0; i < 20; ++i) TokenPtr(f.tk->GetToken());
        // The line end behind the comma has not been read yet; if this fails, the case would start
        // from the wrong place.
        ASSERT_EQ(f.tk->GetLine(), 7) << c.name;
        EXPECT_EQ(bool(CatchTokenizerError([&] { c.read(f.tk); })), c.throws) << c.name;
        EXPECT_EQ(f.tk->GetLine(), 8) << c.name;
    }
}

}  // namespace
