// Directives: conditionals, definitions, includes, CleanUp.
#include "TestSupport.h"

namespace {

// Keeps only the texts, for tests where the token types do not matter.
std::vector<std::string> Texts(CTokenizer* tk, const std::string& s, uint32_t flags = 0) {
    std::vector<std::string> out;
    for (auto& t : ReadAll(tk, s, flags)) out.push_back(t.text);
    return out;
}
using V = std::vector<std::string>;

TEST(Directives, Conditionals) {
    TokenizerFixture f;
    EXPECT_EQ(Texts(f.tk, "#ifdef X\na\n#else\nb\n#endif\n"), V{"b"});
    EXPECT_EQ(Texts(f.tk, "#ifndef X\na\n#else\nb\n#endif\n"), V{"a"});
    // Definitions outlive the input they came from, so the cases that need X undefined stand
    // before this one.
    EXPECT_EQ(Texts(f.tk, "#define X 1\n#ifdef X\na\n#else\nb\n#endif\n"), V{"a"});
    // X is defined by now, yet its block yields nothing because the outer part is skipped. The
    // inner #endif must close only the inner conditional, or the #else would not belong to A.
    EXPECT_EQ(Texts(f.tk, "#ifdef A\n#ifdef X\nx\n#endif\n#else\ny\n#endif\n"), V{"y"});
    EXPECT_TRUE(f.reports.empty());
}

TEST(Directives, UnmatchedConditionals) {
    TokenizerFixture f;
    // Q is undefined, so "a" is dropped. The second #else is reported and changes nothing, so "c"
    // is still read. The second #endif and the last #else have no open conditional and give the
    // other two reports.
    EXPECT_EQ(Texts(f.tk, "#ifdef Q\na\n#else\nb\n#else\nc\n#endif\n#endif\n#else\n"), (V{"b", "c"}));
    EXPECT_EQ(f.Codes(),
              (std::vector<int>{TKERR_UNMATCHED_DIRECTIVE, TKERR_UNMATCHED_DIRECTIVE, TKERR_UNMATCHED_DIRECTIVE}));
    f.reports.clear();
    ReadAll(f.tk, "#ifdef A\n#ifndef B\n");
    // Both conditionals are still open when the input ends, and CleanUp reports each of them.
    f.tk->CleanUp();
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_UNMATCHED_DIRECTIVE, TKERR_UNMATCHED_DIRECTIVE}));
    EXPECT_EQ(f.reports[0].message, "Error -- 16, \"Unmatched directive\" (line 0)");
}

TEST(Directives, Definitions) {
    TokenizerFixture f;
    EXPECT_EQ(ReadAll(f.tk, "#define N 5\nN"), (std::vector<Tok>{{TK_INT, "5"}}));
    EXPECT_EQ(ReadAll(f.tk, "#define E\nE x"), (std::vector<Tok>{{TK_IDENTIFIER, "x"}}));
    // N is still 5 from the first input, and the new #define does not replace it. After #undefine
    // it is an ordinary word again, and removing an unknown name is not reported.
    EXPECT_EQ(Texts(f.tk, "#define N 6\nN #undefine N\nN #undefine unknown\n"), (V{"5", "N"}));
    EXPECT_EQ(Texts(f.tk, "#define T a b c\nT d"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(Texts(f.tk, "#ifdef T\ndefined\n#endif\n"), V{"defined"});
    EXPECT_TRUE(f.reports.empty());
}

TEST(Directives, SelfAndMutualDefinitionsDoNotRecurse) {
    TokenizerFixture f;
    // Inside its own expansion a name is not expanded again. In the mutual case A becomes B, B
    // becomes A, and there it stops.
    EXPECT_EQ(ReadAll(f.tk, "#define N N\nN N"), (std::vector<Tok>{{TK_IDENTIFIER, "N"}, {TK_IDENTIFIER, "N"}}));
    EXPECT_EQ(ReadAll(f.tk, "#define A B\n#define B A\nA B"),
              (std::vector<Tok>{{TK_IDENTIFIER, "A"}, {TK_IDENTIFIER, "B"}}));
    // A long chain stops at the nesting cap instead of exhausting the stack.
    std::string chain;
    // Each name stands for the next, so reading D0 nests one expansion inside another.
    for (int i = 0; i < 500; ++i) chain += "#define D" + std::to_string(i) + " D" + std::to_string(i + 1) + "\n";
    auto toks = ReadAll(f.tk, chain + "D0");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].type, TK_IDENTIFIER);
    // Many empty expansions in a row are read iteratively.
    std::string many = "#define Z\n";
    // Each Z expands to nothing, so a reader that called itself for the next token would go 200000
    // levels deep.
    for (int i = 0; i < 200000; ++i) many += "Z ";
    EXPECT_EQ(Texts(f.tk, many + "end"), V{"end"});
}

TEST(Directives, BodyEndIsATokenBoundary) {
    enum { kPlus = TK_USER, kPlusEquals };
    const KeywordEntry ops[] = {{"+", kPlus}, {"+=", kPlusEquals}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(ops);
    // The "+" from P and the "=" behind it must not join into "+=", nor "ab" and "cd" into one
    // word. "Wcd" is a name of its own and is not expanded. The lone "=" is no symbol and is
    // dropped without a report.
    EXPECT_EQ(ReadAll(f.tk, "#define P +\nP= #define W ab\nWcd W cd"),
              (std::vector<Tok>{{kPlus, "+"}, {TK_IDENTIFIER, "Wcd"}, {TK_IDENTIFIER, "ab"}, {TK_IDENTIFIER, "cd"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{});
}

TEST(Directives, UndefineInsideItsOwnBody) {
    TokenizerFixture f;
    // The first use of U gives "a" and then runs the #undefine in the body, so the second use
    // comes out as the plain word.
    EXPECT_EQ(Texts(f.tk, "#define U a #undefine U\nb\nU c U"), (V{"b", "a", "c", "U"}));
}

TEST(Directives, LongBodiesAreKeptWhole) {
    TokenizerFixture f;
    std::string body;
    for (int i = 0; i < 100; ++i) body += " w" + std::to_string(i);
    auto t = Texts(f.tk, "#define L" + body + "\nL");
    ASSERT_EQ(t.size(), 100u);
    EXPECT_EQ(t.back(), "w99");
}

TEST(Directives, InvalidDirectives) {
    TokenizerFixture f;
    // An unknown name, a number and nothing at all after '#' are each reported once, and the rest
    // of that line is dropped.
    EXPECT_EQ(Texts(f.tk, "#foo bar\nx\n# 5 y\nz\n#\nw"), (V{"x", "z", "w"}));
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_INVALID_DIRECTIVE, TKERR_INVALID_DIRECTIVE, TKERR_INVALID_DIRECTIVE}));
    f.reports.clear();
    // A '#' at the very end gives neither a token nor a report; the codes checked below come from
    // the next input alone.
    EXPECT_EQ(ReadAll(f.tk, "#"), std::vector<Tok>{});
    // The #ifdef without a name opens no conditional, so "y" is still read.
    EXPECT_EQ(Texts(f.tk, "#define 5\nx #ifdef \"s\"\ny"), (V{"x", "y"}));
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_EXPECTED_IDENTIFIER, TKERR_EXPECTED_IDENTIFIER}));
}

TEST(Directives, Includes) {
    testsupport::TempFolder dir;
    std::string inner = WriteTestFile(dir, "inner.txt", "i1 i2\n");
    std::string self =
        WriteTestFile(dir, "self.txt", "s1\n#include \"" + GenericPath(dir.File("self.txt")) + "\"\ns2\n");
    TokenizerFixture f;
    // The included file is read at the place of the directive, and then the rest of that line goes
    // on.
    EXPECT_EQ(Texts(f.tk, "a #include \"" + inner + "\" rest\nb"), (V{"a", "i1", "i2", "rest", "b"}));
    EXPECT_TRUE(f.reports.empty());
    // A failed include does not drop the rest of its line, so "after" is still read. A name
    // without quotes is reported with the same code.
    EXPECT_EQ(Texts(f.tk, "#include \"" + GenericPath(dir.File("none.txt")) + "\" after\n#include x\ny"),
              (V{"after", "y"}));
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_INCLUDE_NOT_FOUND, TKERR_INCLUDE_NOT_FOUND}));
    f.reports.clear();
    // A file that includes itself is read once.
    ASSERT_TRUE(f.tk->AddParseFile(self.c_str()));
    // The include inside the file is refused with code 15, the row of "Include file not found",
    // and reading goes on with "s2".
    EXPECT_EQ(Drain(f.tk), (std::vector<Tok>{{TK_IDENTIFIER, "s1"}, {TK_IDENTIFIER, "s2"}}));
    EXPECT_EQ(f.Codes(), std::vector<int>{15});
    f.reports.clear();
    // Nor may a folder be included.
    EXPECT_EQ(Texts(f.tk, "#include \"" + GenericPath(dir.Path()) + "\" z"), V{"z"});
    EXPECT_EQ(f.Codes(), std::vector<int>{15});
}

TEST(Directives, IncludeChainsStopAtTheDepthCap) {
    testsupport::TempFolder dir;
    // Each file holds nothing but the include of the next one. Once an include is refused there is
    // nothing left to read, so the test expects TK_END and a single report.
    for (int i = 0; i < 50; ++i) {
        WriteTestFile(dir, "f" + std::to_string(i) + ".txt",
                      "#include \"" + GenericPath(dir.File("f" + std::to_string(i + 1) + ".txt")) + "\"\n");
    }
    TokenizerFixture f;
    ASSERT_TRUE(f.tk->AddParseFile(GenericPath(dir.File("f0.txt")).c_str()));
    CToken* t = f.tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_EQ(f.Codes(), std::vector<int>{15});
}

TEST(Directives, CleanUpKeepsDefinitionsAndDropsSymbols) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    ReadAll(f.tk, "#define K 7\n");
    f.tk->CleanUp();
    // K still expands to 7 after CleanUp, but "{" has lost its id and shows up only because
    // undefined tokens are asked for.
    EXPECT_EQ(ReadAll(f.tk, "K {", TKF_UNDEFINED_TOKENS), (std::vector<Tok>{{TK_INT, "7"}, {TK_UNDEFINED, "{"}}));
    f.tk->SetSymbols(kBraces);
    EXPECT_EQ(ReadAll(f.tk, "{"), (std::vector<Tok>{{kOpenBrace, "{"}}));
}

TEST(Directives, NoDirectivesFlag) {
    constexpr int kHash = TK_USER;
    const KeywordEntry hash[] = {{"#", kHash}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(hash);
    // The #define is passed over without effect. Had it run, X would have an empty body and the
    // result would be empty.
    EXPECT_EQ(Texts(f.tk, "#define X\nX", TKF_NO_DIRECTIVES), V{"X"});
    // With TKF_HASH_SYMBOL the '#' is returned as a symbol, and the word behind it is read as
    // usual.
    EXPECT_EQ(ReadAll(f.tk, "#x", TKF_NO_DIRECTIVES | TKF_HASH_SYMBOL),
              (std::vector<Tok>{{kHash, "#"}, {TK_IDENTIFIER, "x"}}));
}

}  // namespace
