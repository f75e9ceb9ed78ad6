// Lexical reader: token kinds, numbers, symbols, strings, comments, limits.
#include "TestSupport.h"

namespace {

enum { kPlus = TK_USER, kPlusEquals };
// "+" is a prefix of "+=", so the reader has to look one character further before it can settle on
// an id. The row with the empty name and -1 closes the table, as in the other tables here.
const KeywordEntry kPlusSymbols[] = {{"+", kPlus}, {"+=", kPlusEquals}, {"", -1}};
constexpr int kArrow = TK_USER;
// A lone "-" has no row, so a walk that begins on it can fail after one character, which the plus
// table cannot show.
const KeywordEntry kArrowSymbols[] = {{"->", kArrow}, {"", -1}};

class LexTable : public ::testing::TestWithParam<LexCase> {};

// Each row gets a tokenizer of its own, so flags and reports cannot leak into the next one. The
// braces are the only symbols, which leaves characters such as "-", "." and "!" to the dash,
// number and undefined-token rules.
TEST_P(LexTable, ReadsTokens) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    const LexCase& c = GetParam();
    EXPECT_EQ(ReadAll(f.tk, c.input, c.flags), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, LexTable,
    ::testing::Values(
        LexCase{"DashJoinsWords", "a-b", 0, {{TK_IDENTIFIER, "a-b"}}},
        LexCase{"NoDashDropsTheDash", "a-b", TKF_NO_DASH, {{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}}},
        LexCase{"NoDashUndefinedDash",
                "a-b",
                TKF_NO_DASH | TKF_UNDEFINED_TOKENS,
                {{TK_IDENTIFIER, "a"}, {TK_UNDEFINED, "-"}, {TK_IDENTIFIER, "b"}}},
        LexCase{"DashNumberOrPunctuation",
                "x-5 -5 - x",
                TKF_UNDEFINED_TOKENS,
                {{TK_IDENTIFIER, "x-5"}, {TK_INT, "-5"}, {TK_UNDEFINED, "-"}, {TK_IDENTIFIER, "x"}}},
        LexCase{"HexAndLeadingZero",
                "0x1F 0X 012 -0x10",
                0,
                {{TK_INT, "31"}, {TK_INT, "0"}, {TK_INT, "12"}, {TK_INT, "-16"}}},
        LexCase{"Fractions",
                "1.5 .5 -.5 5.",
                0,
                {{TK_FLOAT, "1.5"}, {TK_FLOAT, "0.5"}, {TK_FLOAT, "-0.5"}, {TK_FLOAT, "5"}}},
        LexCase{"Exponents",
                "1e3 2.5E-2 1e+2 1e ",
                0,
                {{TK_FLOAT, "1000"}, {TK_FLOAT, "0.025"}, {TK_FLOAT, "100"}, {TK_FLOAT, "1"}}},
        LexCase{"DotAtTheEnd", "x .", TKF_UNDEFINED_TOKENS, {{TK_IDENTIFIER, "x"}, {TK_UNDEFINED, "."}}},
        LexCase{"DigitIdentifiers",
                "123abc 123 2.5 0x10",
                TKF_DIGIT_IDENTIFIERS,
                {{TK_IDENTIFIER, "123abc"}, {TK_INT, "123"}, {TK_FLOAT, "2.5"}, {TK_INT, "16"}}},
        LexCase{"DigitIdentifierAtTheEnd", "123", TKF_DIGIT_IDENTIFIERS, {{TK_INT, "123"}}},
        LexCase{"IntegersWrap", "4294967297 -2147483648", 0, {{TK_INT, "1"}, {TK_INT, "-2147483648"}}},
        LexCase{"Braces", "{a}", 0, {{kOpenBrace, "{"}, {TK_IDENTIFIER, "a"}, {kCloseBrace, "}"}}},
        LexCase{"StringEscape", "\"a\\tb\"", 0, {{TK_STRING, "a\tb"}}},
        LexCase{"RawString", "\"a\\tb\"", TKF_RAW_STRINGS, {{TK_STRING, "a\\tb"}}},
        LexCase{"NoEscapes", "\"a\\tb\"", TKF_NO_ESCAPES, {{TK_STRING, "a\\tb"}}},
        LexCase{"BackslashBeforeQuote",
                "\"a\\\"b",
                0,
                {{TK_STRING, "a\\"}, {TK_IDENTIFIER, "b"}}},  // a backslash does not escape the quote
        LexCase{"EscapedZeroEndsTheText", "\"ab\\0cd\" x", 0, {{TK_STRING, "ab"}, {TK_IDENTIFIER, "x"}}},
        LexCase{"CharLiterals", "'a' '\\t'", 0, {{TK_CHAR, "a"}, {TK_CHAR, "\\t"}}},
        LexCase{"MalformedCharLiteral", "'ab'", 0, {{TK_IDENTIFIER, "ab"}}},
        LexCase{"CommentsSkipped",
                "a /* c */ b // d\ne",
                0,
                {{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}, {TK_IDENTIFIER, "e"}}},
        LexCase{"CommentsKept",
                "/*   */ /* x **/ //  y\n",
                TKF_RETURN_COMMENTS,
                {{TK_COMMENT, ""}, {TK_COMMENT, "x *"}, {TK_COMMENT, "y"}}},
        LexCase{
            "SpacesAndLineEnds",
            "a b\nc",
            TKF_RETURN_SPACES | TKF_RETURN_EOL,
            {{TK_IDENTIFIER, "a"}, {TK_SPACE, " "}, {TK_IDENTIFIER, "b"}, {TK_EOL, "-EOLN-"}, {TK_IDENTIFIER, "c"}}},
        LexCase{"PathIdentifiers",
                "dir/sub\\f.x a:b",
                TKF_SLASH_IDENTIFIERS | TKF_DOT_IDENTIFIERS | TKF_COLON_IDENTIFIERS,
                {{TK_IDENTIFIER, "dir/sub\\f.x"}, {TK_IDENTIFIER, "a:b"}}},
        LexCase{"NoUnderscore",
                "a_b _c",
                TKF_NO_UNDERSCORE | TKF_UNDEFINED_TOKENS,
                {{TK_IDENTIFIER, "a"},
                 {TK_UNDEFINED, "_"},
                 {TK_IDENTIFIER, "b"},
                 {TK_UNDEFINED, "_"},
                 {TK_IDENTIFIER, "c"}}},
        LexCase{"UndefinedRuns",
                "!!! x !!\n!!",
                TKF_UNDEFINED_TOKENS | TKF_UNDEFINED_RUNS,
                {{TK_UNDEFINED, "!!!"}, {TK_IDENTIFIER, "x"}, {TK_UNDEFINED, "!!!!"}}},
        LexCase{"UndefinedRunsEndAtLineEnds",
                "!!\n!!",
                TKF_UNDEFINED_TOKENS | TKF_UNDEFINED_RUNS | TKF_RETURN_EOL,
                {{TK_UNDEFINED, "!!"}, {TK_EOL, "-EOLN-"}, {TK_UNDEFINED, "!!"}}},
        LexCase{"NoDirectivesSkipsTheHashLine", "# comment\nx", TKF_NO_DIRECTIVES, {{TK_IDENTIFIER, "x"}}}));

// After "+" the walk looks for "=". In "+-" it finds "-", so kPlus is returned, and the dash,
// which starts no symbol in this table, is dropped without a report. The four groups give five
// tokens because "++" counts twice.
TEST(Lexer, SymbolsTakeTheLongestMatch) {
    TokenizerFixture f;
    f.tk->SetSymbols(kPlusSymbols);
    EXPECT_EQ(ReadAll(f.tk, "+= ++ +- +"),
              (std::vector<Tok>{{kPlusEquals, "+="}, {kPlus, "+"}, {kPlus, "+"}, {kPlus, "+"}, {kPlus, "+"}}));
    EXPECT_TRUE(f.reports.empty());
}

// The dash starts "->" but x does not continue it. With TKF_UNDEFINED_TOKENS the dash becomes a
// token and nothing is reported; without the flag it is dropped and reported. In both reads x must
// survive as a token of its own.
TEST(Lexer, PartialSymbolIsReportedOrUndefined) {
    TokenizerFixture f;
    f.tk->SetSymbols(kArrowSymbols);
    EXPECT_EQ(ReadAll(f.tk, "-> -x", TKF_UNDEFINED_TOKENS),
              (std::vector<Tok>{{kArrow, "->"}, {TK_UNDEFINED, "-"}, {TK_IDENTIFIER, "x"}}));
    // Has to stand before the second read: reports add up in the fixture, and the codes checked
    // below must come from that read alone.
    EXPECT_TRUE(f.reports.empty());
    EXPECT_EQ(ReadAll(f.tk, "-x"), (std::vector<Tok>{{TK_IDENTIFIER, "x"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_UNRECOGNIZED_SYMBOL});
}

// "<<" is only the beginning of "<<=" and no symbol itself. When the input ends there, the walk
// falls back to "<" and the second character has to be given back, or one of the two tokens would
// be lost.
TEST(Lexer, SymbolWalkAtEndOfInputKeepsItsCharacters) {
    enum { kLess = TK_USER, kShiftAssign };
    const KeywordEntry table[] = {{"<", kLess}, {"<<=", kShiftAssign}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(table);
    EXPECT_EQ(ReadAll(f.tk, "<<"), (std::vector<Tok>{{kLess, "<"}, {kLess, "<"}}));
}

// The report comes from SetSymbols itself, before any input is read, and the later row wins. The
// two ids differ so that the token type tells which row was used.
TEST(Lexer, DuplicateSymbolIsReportedAndReplaced) {
    constexpr int kFirst = TK_USER, kSecond = TK_USER + 2;
    const KeywordEntry table[] = {{"+", kFirst}, {"+", kSecond}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(table);
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_DUPLICATE_SYMBOL});
    EXPECT_EQ(ReadAll(f.tk, "+"), (std::vector<Tok>{{kSecond, "+"}}));
}

// The table is set once, and the flags decide per read how it is used. By default the match is
// exact, so Entity stays an identifier, and quoted text is not looked up.
TEST(Lexer, KeywordsAndKeywordStrings) {
    enum { kEntity = TK_USER + 4, kName };
    const KeywordEntry kw[] = {{"entity", kEntity}, {"Name", kName}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetKeywords(kw);
    EXPECT_EQ(ReadAll(f.tk, "entity Entity \"entity\""),
              (std::vector<Tok>{{kEntity, "entity"}, {TK_IDENTIFIER, "Entity"}, {TK_STRING, "entity"}}));
    // Ignoring case finds the row but leaves the token text as written: NAME matches the row Name
    // and still reads NAME.
    EXPECT_EQ(ReadAll(f.tk, "Entity \"NAME\"", TKF_IGNORE_CASE | TKF_KEYWORD_STRINGS),
              (std::vector<Tok>{{kEntity, "Entity"}, {kName, "NAME"}}));
    // TKF_NO_KEYWORDS holds back the bare word only; the quoted one is still looked up because
    // TKF_KEYWORD_STRINGS is set.
    EXPECT_EQ(ReadAll(f.tk, "entity \"name\"", TKF_NO_KEYWORDS | TKF_KEYWORD_STRINGS | TKF_IGNORE_CASE),
              (std::vector<Tok>{{TK_IDENTIFIER, "entity"}, {kName, "name"}}));
}

// The semicolon opens a comment only outside a string: "x;y" stays whole, while ";z" runs to the
// end of the input.
TEST(Lexer, CommentCharacter) {
    TokenizerFixture f;
    f.tk->SetCommentChar(';');
    EXPECT_EQ(ReadAll(f.tk, "; skipped\na \"x;y\" ;z"), (std::vector<Tok>{{TK_IDENTIFIER, "a"}, {TK_STRING, "x;y"}}));
    EXPECT_EQ(ReadAll(f.tk, ";  kept\n", TKF_RETURN_COMMENTS), (std::vector<Tok>{{TK_COMMENT, "kept"}}));
}

// 0.1 has no exact binary form, and its 32-bit and 64-bit roundings differ, so this exact
// comparison holds only if the value went through a float. A read straight into a double would
// fail here.
TEST(Lexer, FloatsPassThrough32Bits) {
    TokenizerFixture f;
    std::string s = "0.1";
    f.tk->AddParseMemory(s.data(), uint32_t(s.size()));
    CToken* t = f.tk->GetToken();
    EXPECT_EQ(t->GetDouble(), double(0.1f));
    t->Release();
}

// The first two exponents run past the range of a float, and 999999999999 does not even fit a
// 32-bit integer. A zero mantissa must still give 0, although zero times infinity would be NaN.
// The final x shows that the exponent digits were consumed in full.
TEST(Lexer, HugeExponentSaturates) {
    TokenizerFixture f;
    auto all = ReadAll(f.tk, "1e2000000000 1e-2000000000 0e999999999999 x");
    // Stops the test before the indexing below if a token is missing.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].text, "inf");
    EXPECT_EQ(all[1].text, "0");
    EXPECT_EQ(all[2].text, "0");
    EXPECT_EQ(all[3], (Tok{TK_IDENTIFIER, "x"}));
}

// 2047 characters still make a string, 2048 do not. In the second input a and b stand inside the
// overlong string, so they would turn up as identifiers if reading resumed where the limit was
// hit.
TEST(Lexer, StringLengthLimitAndResync) {
    TokenizerFixture f;
    std::string ok(2047, 's');
    EXPECT_EQ(ReadAll(f.tk, "\"" + ok + "\""), (std::vector<Tok>{{TK_STRING, ok}}));
    EXPECT_TRUE(f.reports.empty());
    // One more character: reported, and reading resumes after the closing quote.
    EXPECT_EQ(ReadAll(f.tk, "\"" + ok + "s a b\" c"), (std::vector<Tok>{{TK_IDENTIFIER, "c"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_STRING_LENGTH});
}

// Unlike an overlong string, an overlong identifier is not skipped to its end: the first 2047
// characters are dropped with one report and reading goes on from there, so "jk" arrives as a word
// of its own.
TEST(Lexer, IdentifierAndCommentLimits) {
    TokenizerFixture f;
    std::string ok(2047, 'i');
    EXPECT_EQ(ReadAll(f.tk, ok), (std::vector<Tok>{{TK_IDENTIFIER, ok}}));
    EXPECT_TRUE(f.reports.empty());
    auto all = ReadAll(f.tk, ok + "jk");
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    EXPECT_EQ(all, (std::vector<Tok>{{TK_IDENTIFIER, "jk"}}));
    // Codes() covers all reads since the last clear, so the record is emptied before the next case
    // is counted.
    f.reports.clear();
    // A kept block comment over the limit is reported and skipped whole.
    EXPECT_EQ(ReadAll(f.tk, "/* " + std::string(3000, 'c') + " a */ d", TKF_RETURN_COMMENTS),
              (std::vector<Tok>{{TK_IDENTIFIER, "d"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    f.reports.clear();
    // A kept comment that the input cuts off yields no token and shares the code of the overlong
    // one, although it is only a few characters long.
    EXPECT_EQ(ReadAll(f.tk, "/* open", TKF_RETURN_COMMENTS), std::vector<Tok>{});
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
}

// The first quote needs a closing one right after a and finds b. That is reported, only the quote
// is given up, and a is read again as part of the word ab.
TEST(Lexer, MalformedCharLiteralIsReported) {
    TokenizerFixture f;
    EXPECT_EQ(ReadAll(f.tk, "'ab'"),
              (std::vector<Tok>{{TK_IDENTIFIER, "ab"}}));  // the last ' opens a literal the end cuts off
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_EXPECTED_CHAR, TKERR_EXPECTED_CHAR}));
}

// The C++ literal holds a real tab between the quotes, and GetString shows it in escaped form, as
// a backslash and a t. An integer token also answers GetFloat, while the character token gives 0
// for GetInt.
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
    // seven is still held, so i is the only integer token this test has given back, and the read
    // of "9" has to reuse that very object.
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
