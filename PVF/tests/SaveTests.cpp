// Failed writes: the export reports "Write error on file", fails, and leaves
// neither a partial file nor a temporary one; what was there stays.
#include <cctype>
#include <filesystem>

#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponExport.h"

namespace fs = std::filesystem;

TEST(SafeFileWrites, ReplaceAnExistingFileOnlyOnCommit) {
    std::string path = TempDir("safe_replace") + "f.txt";
    for (const char* text : {"first", "second"}) {
        SafeFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.WriteText(text));
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadFile(path), "second");
    {
        SafeFile f;
        ASSERT_TRUE(f.Open(path));
        f.WriteText("third\n");
    }  // dropped without commit
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_FALSE(FileExists(path + ".tmp~"));
}

TEST(SafeFileWrites, EveryFormatReportsAFailedWrite) {
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    // The output name is a folder: the file is written but cannot take its place.
    std::string dir = TempDir("write_error");
    PvfExport pvf;
    PxfExport pxf;
    Km1Export km1;
    SceneExport* exporters[3] = {&pvf, &pxf, &km1};
    for (SceneExport* e : exporters) {
        std::string ext = e->Ext(0);
        for (char& c : ext) c = (char)std::tolower((unsigned char)c);  // the PXF name is lower-cased
        std::string target = dir + "out." + ext;
        fs::create_directories(target + "/keep");
        test_shell::messages.clear();
        EXPECT_EQ(e->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 0) << e->Ext(0);
        ASSERT_EQ(test_shell::messages.size(), 1u) << e->Ext(0);
        EXPECT_EQ(test_shell::messages[0].text, "Write error on file");
        EXPECT_TRUE(fs::is_directory(target + "/keep"));
        EXPECT_FALSE(FileExists(target + ".tmp~"));
    }
}
