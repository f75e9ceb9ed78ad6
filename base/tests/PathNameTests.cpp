/*
 * Runs each path function over one table of paths and expected parts.
 */
#include "PathName.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* file;
    const char* folder;
    const char* base;
    const char* ext;
    const char* withH;  // ReplaceExtension(path, ".h")
};

// In each row folder + base + ext gives back the path. The rows cover a '.' in a folder name,
// mixed separators, a double extension (only ".gz" counts), and an empty file part, where ".h" is
// simply appended.
const PathCase kPaths[] = {
    {"s:\\base\\hud.sp", "hud.sp", "s:\\base\\", "hud", ".sp", "s:\\base\\hud.h"},
    {"dir.v2/name", "name", "dir.v2/", "name", "", "dir.v2/name.h"},
    {"a/b\\c.tar.gz", "c.tar.gz", "a/b\\", "c.tar", ".gz", "a/b\\c.tar.h"},
    {"plain", "plain", "", "plain", "", "plain.h"},
    {"folder\\", "", "folder\\", "", "", "folder\\.h"},
    {"", "", "", "", "", ".h"},
};

TEST(PathName, PartsOfPaths) {
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(base::FilePart(c.path), c.file);
        EXPECT_EQ(base::FolderPart(c.path), c.folder);
        EXPECT_EQ(base::BaseName(c.path), c.base);
        EXPECT_EQ(base::Extension(c.path), c.ext);
        EXPECT_EQ(base::ReplaceExtension(c.path, ".h"), c.withH);
    }
}

}  // namespace
