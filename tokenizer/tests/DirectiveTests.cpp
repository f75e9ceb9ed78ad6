// Directives: conditionals, definitions, includes, CleanUp.
#include "TestSupport.h"

namespace {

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
    EXPECT_EQ(Texts(f.tk, "#define X 1\n#ifdef X\na\n#else\nb\n#endif\n"), V{"a"});
    EXPECT_EQ(Texts(f.tk, "#ifdef A\n#ifdef X\nx\n#endif\n#else\ny\n#endif\n"), V{"y"});
    EXPECT_TRUE(f.tk->reports.empty());
}

TEST(Directives, UnmatchedConditionals) {
    TokenizerFixture f;
    EXPECT_EQ(Texts(f.tk, "#ifdef Q\na\n#else\nb\n#else\nc\n#endif\n#endif\n#else\n"), (V{"b", "c"}));
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{16, 16, 16}));
    f.tk->reports.clear();
    ReadAll(f.tk, "#ifdef A\n#ifndef B\n");
    f.tk->CleanUp();
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{16, 16}));
    EXPECT_EQ(f.tk->reports[0].message, "Error -- 16, \"Unmatched directive\" (line 0)");
}

TEST(Directives, Definitions) {
    TokenizerFixture f;
    EXPECT_EQ(ReadAll(f.tk, "#define N 5\nN"), (std::vector<Tok>{{5, "5"}}));
    EXPECT_EQ(ReadAll(f.tk, "#define E\nE x"), (std::vector<Tok>{{7, "x"}}));
    EXPECT_EQ(Texts(f.tk, "#define N 6\nN #undefine N\nN #undefine unknown\n"), (V{"5", "N"}));
    EXPECT_EQ(Texts(f.tk, "#define T a b c\nT d"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(Texts(f.tk, "#ifdef T\ndefined\n#endif\n"), V{"defined"});
    EXPECT_TRUE(f.tk->reports.empty());
}

TEST(Directives, SelfAndMutualDefinitionsDoNotRecurse) {
    TokenizerFixture f;
    EXPECT_EQ(ReadAll(f.tk, "#define N N\nN N"), (std::vector<Tok>{{7, "N"}, {7, "N"}}));
    EXPECT_EQ(ReadAll(f.tk, "#define A B\n#define B A\nA B"), (std::vector<Tok>{{7, "A"}, {7, "B"}}));
    // A long chain stops at the nesting cap instead of exhausting the stack.
    std::string chain;
    for (int i = 0; i < 500; ++i) chain += "#define D" + std::to_string(i) + " D" + std::to_string(i + 1) + "\n";
    auto toks = ReadAll(f.tk, chain + "D0");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].type, TK_IDENTIFIER);
    // Many empty expansions in a row are read iteratively.
    std::string many = "#define Z\n";
    for (int i = 0; i < 200000; ++i) many += "Z ";
    EXPECT_EQ(Texts(f.tk, many + "end"), V{"end"});
}

TEST(Directives, BodyEndIsATokenBoundary) {
    const KeywordEntry ops[] = {{"+", 9}, {"+=", 10}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(ops);
    EXPECT_EQ(ReadAll(f.tk, "#define P +\nP= #define W ab\nWcd W cd"),
              (std::vector<Tok>{{9, "+"}, {7, "Wcd"}, {7, "ab"}, {7, "cd"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{});
}

TEST(Directives, UndefineInsideItsOwnBody) {
    TokenizerFixture f;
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
    EXPECT_EQ(Texts(f.tk, "#foo bar\nx\n# 5 y\nz\n#\nw"), (V{"x", "z", "w"}));
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{14, 14, 14}));
    f.tk->reports.clear();
    EXPECT_EQ(ReadAll(f.tk, "#"), std::vector<Tok>{});
    EXPECT_EQ(Texts(f.tk, "#define 5\nx #ifdef \"s\"\ny"), (V{"x", "y"}));
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{8, 8}));
}

TEST(Directives, Includes) {
    TempDir dir;
    std::string inner = dir.Write("inner.txt", "i1 i2\n");
    std::string self = dir.Write("self.txt", "s1\n#include \"" + (dir.path / "self.txt").generic_string() + "\"\ns2\n");
    TokenizerFixture f;
    EXPECT_EQ(Texts(f.tk, "a #include \"" + inner + "\" rest\nb"), (V{"a", "i1", "i2", "rest", "b"}));
    EXPECT_TRUE(f.tk->reports.empty());
    EXPECT_EQ(Texts(f.tk, "#include \"" + (dir.path / "none.txt").generic_string() + "\" after\n#include x\ny"),
              (V{"after", "y"}));
    EXPECT_EQ(f.tk->Codes(), (std::vector<int>{15, 15}));
    f.tk->reports.clear();
    // A file that includes itself is read once.
    ASSERT_TRUE(f.tk->AddParseFile(self.c_str()));
    EXPECT_EQ(Drain(f.tk), (std::vector<Tok>{{7, "s1"}, {7, "s2"}}));
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{15});
    f.tk->reports.clear();
    // Nor may a folder be included.
    EXPECT_EQ(Texts(f.tk, "#include \"" + dir.path.generic_string() + "\" z"), V{"z"});
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{15});
}

TEST(Directives, IncludeChainsStopAtTheDepthCap) {
    TempDir dir;
    for (int i = 0; i < 50; ++i) {
        dir.Write("f" + std::to_string(i) + ".txt",
                  "#include \"" + (dir.path / ("f" + std::to_string(i + 1) + ".txt")).generic_string() + "\"\n");
    }
    TokenizerFixture f;
    ASSERT_TRUE(f.tk->AddParseFile((dir.path / "f0.txt").generic_string().c_str()));
    CToken* t = f.tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_EQ(f.tk->Codes(), std::vector<int>{15});
}

TEST(Directives, CleanUpKeepsDefinitionsAndDropsSymbols) {
    const KeywordEntry braces[] = {{"{", 9}, {"}", 10}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(braces);
    ReadAll(f.tk, "#define K 7\n");
    f.tk->CleanUp();
    EXPECT_EQ(ReadAll(f.tk, "K {", TKF_UNDEFINED_TOKENS), (std::vector<Tok>{{5, "7"}, {0, "{"}}));
    f.tk->SetSymbols(braces);
    EXPECT_EQ(ReadAll(f.tk, "{"), (std::vector<Tok>{{9, "{"}}));
}

TEST(Directives, NoDirectivesFlag) {
    const KeywordEntry hash[] = {{"#", 9}, {"", -1}};
    TokenizerFixture f;
    f.tk->SetSymbols(hash);
    EXPECT_EQ(Texts(f.tk, "#define X\nX", TKF_NO_DIRECTIVES), V{"X"});
    EXPECT_EQ(ReadAll(f.tk, "#x", TKF_NO_DIRECTIVES | TKF_HASH_SYMBOL), (std::vector<Tok>{{9, "#"}, {7, "x"}}));
}

}  // namespace
