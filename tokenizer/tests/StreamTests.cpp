// Input stream stack: files, memory, strings, lines, names, bytes left.
#include "TestSupport.h"
#include "TokenizerOwnership.h"

#include <cstring>
#include <filesystem>
#include <functional>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

// GetFileName hands over an array that the caller must free with delete[]. A null name is turned
// into "<null>" to keep it apart from the empty name given when no input is pushed.
std::string FileName(CTokenizer* tk) {
    char* name = nullptr;
    tk->GetFileName(&name);
    std::string s = name ? name : "<null>";
    delete[] name;
    return s;
}

TEST(Streams, EmptyFileIsAnEmptyStream) {
    testsupport::TempFolder dir;
    TokenizerFixture f;
    ASSERT_TRUE(f.tk->AddParseFile(WriteTestFile(dir, "empty.txt", "").c_str(), 0));
    CToken* t = f.tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_TRUE(f.reports.empty());
}

// A folder can exist and still cannot be read as a file, so it gets the same code as a missing
// one. A failed push leaves nothing on the stack, hence no bytes left.
TEST(Streams, MissingFileOrFolderIsNotFound) {
    testsupport::TempFolder dir;
    TokenizerFixture f;
    EXPECT_FALSE(f.tk->AddParseFile(dir.File("missing.txt").c_str(), 0));
    EXPECT_FALSE(f.tk->AddParseFile(dir.Path().c_str(), 0));
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_INCLUDE_NOT_FOUND, TKERR_INCLUDE_NOT_FOUND}));
    EXPECT_EQ(f.tk->GetBytesLeft(), 0u);
}

// The tokens may not depend on the size passed with the file. Sizes 1 and 3 are shorter than words
// such as alpha, so a token cut at such a border would show as a difference.
TEST(Streams, BufferSizesGiveTheSameTokens) {
    testsupport::TempFolder dir;
    std::string text = "alpha 12 \"str ing\" 3.5\nbeta {x}\n";
    std::string name = WriteTestFile(dir, "f.txt", text);
    std::vector<Tok> reference;
    for (uint32_t size : {0u, 1u, 3u, 1000u}) {
        TokenizerFixture f;
        ASSERT_TRUE(f.tk->AddParseFile(name.c_str(), size));
        std::vector<Tok> got = Drain(f.tk);
        // Size 0 has to stay first in the list, since its tokens are what the other sizes are
        // compared with.
        if (size == 0) reference = got;
        EXPECT_EQ(got, reference) << size;
        EXPECT_EQ(got.size(), 6u);  // no symbols set: the braces are dropped
    }
}

TEST(Streams, LinesAndFileNames) {
    testsupport::TempFolder dir;
    std::string name = WriteTestFile(dir, "lines.txt", "a\nb c");
    TokenizerFixture f;
    EXPECT_EQ(f.tk->GetLine(), 0);
    EXPECT_EQ(FileName(f.tk), "");
    ASSERT_TRUE(f.tk->AddParseFile(name.c_str()));
    EXPECT_EQ(f.tk->GetLine(), 1);
    EXPECT_EQ(FileName(f.tk), name);
    f.tk->GetToken()->Release();  // a
    CToken* b = f.tk->GetToken();
    EXPECT_EQ(f.tk->GetLine(), 2);
    // A put-back character over the file reports the file's name.
    EXPECT_EQ(FileName(f.tk), name);
    b->Release();
    f.tk->AddParseString("x");
    EXPECT_EQ(FileName(f.tk), "<null>");
    EXPECT_EQ(f.tk->GetLine(), 1);
}

// The last input pushed is read first, and a push in the middle of a read only interrupts it:
// after 1 comes the string with 5 and 6, then the rest of the block with 2, then the file with 9
// and 8. The file has 96 + 4 bytes and the block 10, which makes 110.
TEST(Streams, StackOrderAndBytesLeft) {
    testsupport::TempFolder dir;
    std::string name = WriteTestFile(dir, "hundred.txt", std::string(96, ' ') + "9 8 ");
    TokenizerFixture f;
    ASSERT_TRUE(f.tk->AddParseFile(name.c_str()));
    char block[10] = {'1', ' ', '2', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    f.tk->AddParseMemory(block, 10);
    EXPECT_EQ(f.tk->GetBytesLeft(), 110u);
    EXPECT_EQ(f.tk->GetInteger(), 1);
    f.tk->AddParseString("5 6");
    EXPECT_EQ(f.tk->GetInteger(), 5);
    EXPECT_EQ(f.tk->GetInteger(), 6);
    EXPECT_EQ(f.tk->GetInteger(), 2);
    EXPECT_EQ(f.tk->GetInteger(), 9);
    EXPECT_EQ(f.tk->GetInteger(), 8);
}

// The length, not a zero byte, ends the input: the zero only separates the two words. The string
// is built with an explicit 3 for the same reason.
TEST(Streams, ZeroBytesCount) {
    TokenizerFixture f;
    const char data[] = {'a', 0, 'b'};
    EXPECT_EQ(ReadAll(f.tk, std::string(data, 3)), (std::vector<Tok>{{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}}));
}

// GetTokenizer creates the object on demand and then returns the same one. The flags tell the two
// objects apart: had the old one survived Delete, its flag would still be set.
TEST(Singleton, GetTokenizerAndDelete) {
    CTokenizer* a = GetTokenizer();
    EXPECT_EQ(GetTokenizer(), a);
    a->SetFlags(TKF_DIGIT_IDENTIFIERS);
    a->Delete();
    EXPECT_EQ(g_pTokenizer, nullptr);  // cleared by Delete
    CTokenizer* b = GetTokenizer();
    EXPECT_EQ(b->GetFlags(), 0u);
    b->Delete();
    g_pTokenizer = nullptr;  // callers that clear it themselves are unaffected
    GetTokenizer()->Delete();
}

// A token does not depend on the tokenizer that made it: its text can be read and Release called
// after Delete.
TEST(Singleton, TokenHeldAcrossDeleteMayStillBeReleased) {
    CTokenizer* tk = GetTokenizer();
    tk->AddParseString("held");
    CToken* t = tk->GetToken();
    tk->Delete();
    EXPECT_STREQ(t->GetString(), "held");
    t->Release();
    GetTokenizer()->Delete();  // empties the lists again
}

}  // namespace

namespace {

// The numbers 0 to 999 take 2890 digits and 1000 separators, and 300 rounds of them make 1167000
// bytes. A number torn or lost between two reads of the file would upset the sum.
TEST(Streams, LargeFileReadAcrossBlocks) {
    testsupport::TempFolder dir;
    std::string text;
    for (int i = 0; i < 300000; ++i) text += std::to_string(i % 1000) + (i % 7 ? " " : "\n");
    std::string name = WriteTestFile(dir, "large.txt", text);
    TokenizerFixture f;
    ASSERT_TRUE(f.tk->AddParseFile(name.c_str(), 0));
    EXPECT_EQ(f.tk->GetBytesLeft(), uint32_t(text.size()));
    long long sum = 0, expected = 0;
    for (int i = 0; i < 300000; ++i) {
        sum += f.tk->GetInteger();
        expected += i % 1000;
    }
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(f.tk->GetLine(), 300000 / 7 + 1);
    // 299999 is a multiple of 7, so the last number is followed by a line end, and that is the one
    // byte left.
    EXPECT_EQ(f.tk->GetBytesLeft(), 1u);
}

}  // namespace

namespace {

#if !defined(_WIN32)
// A pipe is no file: pushing it, or including it, reports it as not found at
// once instead of waiting for a writer.
TEST(Streams, PipeIsNotFound) {
    // Nobody opens the pipe for writing, so an open that waits for a writer would hang the test
    // here.
    testsupport::TempFolder dir;
    std::string fifo = GenericPath(dir.File("pipe"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TokenizerFixture f;
    EXPECT_FALSE(f.tk->AddParseFile(fifo.c_str(), 0));
    EXPECT_EQ(f.tk->GetBytesLeft(), 0u);
    // The failed include costs only itself: b on the same line is still read.
    EXPECT_EQ(ReadAll(f.tk, "a #include \"" + fifo + "\" b"),
              (std::vector<Tok>{{TK_IDENTIFIER, "a"}, {TK_IDENTIFIER, "b"}}));
    EXPECT_EQ(f.Codes(), (std::vector<int>{TKERR_INCLUDE_NOT_FOUND, TKERR_INCLUDE_NOT_FOUND}));
}

TEST(Streams, FileOverFourGigabytesIsABufferError) {
    testsupport::TempFolder dir;
    std::string name = WriteTestFile(dir, "huge.bin", "x");
    std::error_code ec;
    // The size is 2^32 + 10, which cut to 32 bits would look like 10 bytes, so the check has to be
    // made on the full size. Where the file system refuses to grow the file, the test is skipped.
    std::filesystem::resize_file(name, (uint64_t(1) << 32) + 10, ec);  // sparse
    if (ec) GTEST_SKIP() << "no sparse files here";
    TokenizerFixture f;
    EXPECT_FALSE(f.tk->AddParseFile(name.c_str(), 0));
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_BUFFER});
}
#endif

}  // namespace

namespace {

// The last token of an input without a final line end stands on the last
// line, whatever kind of input it came from.
TEST(Streams, LastTokenWithoutFinalLineEndKeepsItsLine) {
    const std::string text = "a b\nc d";
    testsupport::TempFolder dir;
    const std::string name = WriteTestFile(dir, "last.txt", text);
    // Only the file push can fail; the other two return true so that all three fit one signature.
    struct Input {
        const char* kind;
        std::function<bool(CTokenizer*)> push;
    };
    const Input inputs[] = {
        {"file", [&](CTokenizer* tk) { return tk->AddParseFile(name.c_str()); }},
        {"memory",
         [&](CTokenizer* tk) {
             tk->AddParseMemory(text.data(), uint32_t(text.size()));
             return true;
         }},
        {"string",
         [&](CTokenizer* tk) {
             tk->AddParseString(text.c_str());
             return true;
         }},
    };
    for (const Input& input : inputs) {
        TokenizerFixture f;
        ASSERT_TRUE(input.push(f.tk)) << input.kind;
        std::vector<int> lines;
        for (;;) {
            // The owner releases the token on the way out through break as well.
            TokenPtr t(f.tk->GetToken());
            if (t->GetType() == TK_END) break;
            lines.push_back(f.tk->GetLine());
        }
        // A line end read after a token counts already, as everywhere else.
        EXPECT_EQ(lines, (std::vector<int>{1, 2, 2, 2})) << input.kind;
        EXPECT_EQ(f.tk->GetLine(), 0) << input.kind << ": nothing is left once the end is read";
    }
}

}  // namespace
