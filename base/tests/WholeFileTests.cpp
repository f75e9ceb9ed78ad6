/*
 * Checks ReadWholeFile on real files: exact bytes, the size limit at its edge, and the status
 * given for paths that are not regular files.
 */
#include "TestFiles.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using base::ReadStatus;

TEST(WholeFile, ReadsRegularFilesWithinTheLimit) {
    testsupport::TempFolder dir("wholefile");
    std::string path = dir.File("a.bin");
    // The NUL and CR LF show that reading neither stops at a NUL nor translates line ends; the
    // length 7 is given because a plain literal would end at the NUL.
    ASSERT_TRUE(testsupport::WriteFileText(path, std::string("ab\0\r\ncd", 7)));
    std::string text;
    EXPECT_EQ(base::ReadWholeFile(path, text).status, ReadStatus::Ok);
    EXPECT_EQ(text, std::string("ab\0\r\ncd", 7));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(base::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 7u);

    // The file has 7 bytes: a limit of 6 refuses it and empties text, while a limit of 7 lets it
    // through.
    base::ReadResult tooLarge = base::ReadWholeFile(path, text, 6);
    EXPECT_EQ(tooLarge.status, ReadStatus::TooLarge);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(base::ReadWholeFile(path, text, 7).status, ReadStatus::Ok);

    // An empty file is a success with no bytes, not an error.
    ASSERT_TRUE(testsupport::WriteFileText(dir.File("empty"), ""));
    EXPECT_EQ(base::ReadWholeFile(dir.File("empty"), text).status, ReadStatus::Ok);
    EXPECT_TRUE(text.empty());
}

TEST(WholeFile, RefusesWhatIsNotAFile) {
    testsupport::TempFolder dir("wholefile");
    std::string text = "kept?";
    // The message must name the path, so the file name is looked for in it.
    base::ReadResult missing = base::ReadWholeFile(dir.File("missing"), text);
    EXPECT_EQ(missing.status, ReadStatus::CannotOpen);
    EXPECT_NE(missing.error.find("missing"), std::string::npos);

    base::ReadResult folder = base::ReadWholeFile(dir.Path(), text);
    EXPECT_EQ(folder.status, ReadStatus::NotAFile);
    EXPECT_NE(folder.error.find("is a folder"), std::string::npos);
    EXPECT_FALSE(base::IsRegularFile(dir.Path()));
#ifndef _WIN32
    // A pipe would be read for ever.
    std::string fifo = dir.File("pipe");
    // Nothing ever writes to this pipe, so opening it for reading would block; the type check has
    // to come before the open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(base::ReadWholeFile(fifo, text).status, ReadStatus::NotAFile);
    EXPECT_EQ(base::ReadWholeFile("/dev/zero", text).status, ReadStatus::NotAFile);
#endif
}
