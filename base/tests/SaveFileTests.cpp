/*
 * Exercises SaveFile and SaveBytes on real files in a temporary folder. Most cases check two
 * things after a save: what the target holds, and, through Others, that no stray temporary file
 * remains. The link and failed-write cases are built only off Windows.
 */
#include "SaveFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#endif

namespace fs = std::filesystem;
using testsupport::ReadFileText;
using testsupport::WriteFileText;

namespace {

// Names in the folder other than the ones given: left-behind temporary files.
std::vector<std::string> Others(const testsupport::TempFolder& dir, std::vector<std::string> known) {
    // Hidden names are listed too, so the writer's dot-prefixed temporary files would show up
    // here.
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}

// Takes away every write bit; IsWriteProtected looks at the owner's.
void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

}  // namespace

TEST(SaveFile, ReplacesOnlyOnCommit) {
    testsupport::TempFolder dir("save");
    std::string path = dir.File("f.txt");
    ASSERT_TRUE(WriteFileText(path, "old"));
    {
        base::SaveFile f;
        ASSERT_TRUE(f.Open(path));
        EXPECT_TRUE(f.WriteText("a\nb"));
        // The text is still only in the temporary file, so the target must read as before.
        EXPECT_EQ(ReadFileText(path), "old");
        // Dropped without Commit: nothing changes, nothing is left behind.
    }
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_TRUE(Others(dir, {"f.txt"}).empty());

    // A second object repeats the same steps with Commit, so the commit alone accounts for the
    // different result.
    base::SaveFile f;
    ASSERT_TRUE(f.Open(path));
    EXPECT_TRUE(f.WriteText("a\nb"));
    EXPECT_TRUE(f.Commit());
    EXPECT_EQ(ReadFileText(path), "a\r\nb");
    EXPECT_TRUE(Others(dir, {"f.txt"}).empty());

    std::string error;
    // The explicit length keeps the leading NUL in the string. The lone newline must come back
    // unchanged, as SaveBytes does no CR LF conversion.
    EXPECT_TRUE(base::SaveBytes(dir.File("new.bin"), std::string("\0\n", 2), &error));
    EXPECT_EQ(ReadFileText(dir.File("new.bin")), std::string("\0\n", 2));
}

// Entries beside the target with similar names must survive a save. One is a file and one a
// folder, and both are listed as known so that Others reports only new names.
TEST(SaveFile, PlantedNamesAreNeverWrittenThrough) {
    testsupport::TempFolder dir("save");
    std::string path = dir.File("f.txt");
    ASSERT_TRUE(WriteFileText(path, "old"));
    // Files and folders at the names older writers used stay as they are.
    ASSERT_TRUE(WriteFileText(dir.File("f.txt.tmp~"), "planted"));
    fs::create_directory(dir.File("f.txt.~tmp"));
    ASSERT_TRUE(base::SaveBytes(path, "new"));
    EXPECT_EQ(ReadFileText(path), "new");
    EXPECT_EQ(ReadFileText(dir.File("f.txt.tmp~")), "planted");
    EXPECT_TRUE(Others(dir, {"f.txt", "f.txt.tmp~", "f.txt.~tmp"}).empty());
}

// Covers targets that Open turns down, with the exact reason each time, then the Replace mode that
// lets a protected file through.
TEST(SaveFile, RefusesFoldersAndWriteProtectedTargets) {
    testsupport::TempFolder dir("save");
    std::string error;
    EXPECT_FALSE(base::SaveBytes(dir.Path(), "x", &error));
    EXPECT_EQ(error, "it is a folder");

    std::string path = dir.File("ro.txt");
    ASSERT_TRUE(WriteFileText(path, "old"));
    MakeReadOnly(path);
    EXPECT_TRUE(base::IsWriteProtected(path));
    // The default mode is Refuse, so the save ends in Open, before a temporary file is made.
    EXPECT_FALSE(base::SaveBytes(path, "new", &error));
    EXPECT_EQ(error, "it is write-protected");
    EXPECT_EQ(ReadFileText(path), "old");

    // When the caller allows it, the file is replaced and stays protected.
    EXPECT_TRUE(base::SaveBytes(path, "new", &error, base::ReadOnlyTarget::Replace)) << error;
    EXPECT_EQ(ReadFileText(path), "new");
    // The renamed file is a new one, so this shows that Commit put the protection on it.
    EXPECT_TRUE(base::IsWriteProtected(path));
    EXPECT_TRUE(Others(dir, {"ro.txt"}).empty());

    // A folder that does not exist: the reason is the system's.
    EXPECT_FALSE(base::SaveBytes(dir.File("no/such/f.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
}

#ifndef _WIN32
TEST(SaveFile, LinkTargetIsSavedToTheFileItNames) {
    testsupport::TempFolder dir("save");
    ASSERT_TRUE(WriteFileText(dir.File("real.txt"), "old"));
    // The link text is relative, so the save must look for real.txt in the link's folder, not in
    // the current directory.
    fs::create_symlink("real.txt", dir.File("link.txt"));
    ASSERT_TRUE(base::SaveBytes(dir.File("link.txt"), "new"));
    // Renaming over the link itself would have turned link.txt into a regular file.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFileText(dir.File("real.txt")), "new");
}

TEST(SaveFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    testsupport::TempFolder dir("save");
    std::string path = dir.File("big.txt");
    ASSERT_TRUE(WriteFileText(path, "old"));
    base::SaveFile f;
    // Results are kept here and checked after the block, once the limit object is gone.
    bool opened, wrote, committed;
    {
        // A file-size limit stands in for a full disk: the writes fail part-way.
        testsupport::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        opened = f.Open(path);
        // 1 MB against a limit of 4096 bytes.
        wrote = opened && f.Write(std::string(1 << 20, 'x'));
        committed = opened && f.Commit();
    }
    ASSERT_TRUE(opened);
    // Buffering decides whether Write or the flush in Commit meets the error, so only their
    // combination is checked.
    EXPECT_FALSE(wrote && committed);
    EXPECT_FALSE(f.Error().empty());
    EXPECT_EQ(ReadFileText(path), "old");
    // f is still alive here, so the clean folder is the work of Commit, not of the destructor.
    EXPECT_TRUE(Others(dir, {"big.txt"}).empty());
}
#endif
