/*
 * Checks how script text maps to line numbers and CR LF, and how a script is saved to disk. The
 * save tests work in a temporary folder: they put an old target there, save a script parsed from a
 * short literal over it, then read back the bytes and count the files. The refusal tests look at
 * the returned reason as well as at the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptText.h"
#include "TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

// EXPECT rather than ASSERT, because ASSERT macros only compile in functions returning void. After
// a failed parse the caller goes on with whatever the script holds.
ShaderScript ParsedScript(const std::string& text) {
    ShaderScript script;
    ScriptParseError error;
    EXPECT_TRUE(ParseScriptText(text, script, error)) << error.message;
    return script;
}

// Counts direct entries of the folder, links and subfolders included, so a stray temporary shows
// up as one too many.
size_t FilesIn(const TempFolder& dir) {
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
    return files;
}

TEST(ShaderScriptText, LinesAndCrLf) {
    const char* text = "a\r\nb\rc\nd";
    EXPECT_EQ(LineOfPosition(text, text), 1);
    EXPECT_EQ(LineOfPosition(text, text + 1), 1);  // on the CR
    EXPECT_EQ(LineOfPosition(text, text + 2), 1);  // on the LF of CR LF
    EXPECT_EQ(LineOfPosition(text, text + 3), 2);
    EXPECT_EQ(LineOfPosition(text, text + 5), 3);
    EXPECT_EQ(LineOfPosition(text, text + 7), 4);
    EXPECT_EQ(ToCrLf("\na\n\nb"), "\r\na\r\n\r\nb");
}

TEST(ShaderScriptText, SaveReplacesTargetWhole) {
    TempFolder dir("shader");
    const std::string target = dir.File("a.shader");
    ASSERT_TRUE(WriteFileText(target, "old text that is longer than the new one"));
    std::string reason;
    ASSERT_TRUE(SaveScript(target, ParsedScript("a {\n}"), reason)) << reason;
    // A shader without directives is written with an empty line between its braces, and each LF
    // goes to disk as CR LF.
    EXPECT_EQ(ReadFileText(target), "\r\na\r\n{\r\n\r\n}\r\n");
    EXPECT_EQ(FilesIn(dir), 1u);  // no temporary left behind

    EXPECT_FALSE(SaveScript(dir.File("missing/b.shader"), ParsedScript("x { }"), reason));
    EXPECT_FALSE(reason.empty());
}

TEST(ShaderScriptText, SaveRefusesWriteProtectedTarget) {
    TempFolder dir("shader");
    const std::string target = dir.File("a.shader");
    ASSERT_TRUE(WriteFileText(target, "old"));
    // On POSIX a file without write permission can still be replaced by a rename in its folder, so
    // the target's own permissions have to decide here.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string reason;
    EXPECT_FALSE(SaveScript(target, ParsedScript("a { }"), reason));
    EXPECT_EQ(reason, "it is write-protected");
    EXPECT_EQ(ReadFileText(target), "old");
    EXPECT_EQ(FilesIn(dir), 1u);
}

#ifndef _WIN32
// A link planted where a predictable temporary name would be is not written
// through, and the target stays a file.
TEST(ShaderScriptText, SaveLeavesLinkAtOldTemporaryNameAlone) {
    TempFolder dir("shader");
    const std::string target = dir.File("a.shader");
    const std::string victim = dir.File("victim.txt");
    ASSERT_TRUE(WriteFileText(target, "old"));
    ASSERT_TRUE(WriteFileText(victim, "keep"));
    fs::create_symlink(victim, target + ".tmp~");
    std::string reason;
    ASSERT_TRUE(SaveScript(target, ParsedScript("a { }"), reason)) << reason;
    EXPECT_EQ(ReadFileText(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadFileText(target), "\r\na\r\n{\r\n\r\n}\r\n");
    EXPECT_TRUE(fs::is_symlink(target + ".tmp~"));
}
#endif

}  // namespace
