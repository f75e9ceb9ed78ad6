// Saving: a failed write reports "Write error on file" with the file's name,
// fails the export and leaves neither a partial file nor a temporary one;
// what was there stays. A target that cannot be replaced (a folder, a
// write-protected file) is refused before anything is written.
#include <filesystem>

#include "SaveFile.h"
#include "SceneFixture.h"
#include "Tarpon.h"
#include "TarponExport.h"

namespace fs = std::filesystem;

namespace {

// The three exporters, each with the file name it writes for "out".
struct Exporters {
    explicit Exporters(TarponShell& shell) : pvf(shell), pxf(shell), km1(shell) {}
    PvfExport pvf;
    PxfExport pxf;
    Km1Export km1;
    struct Entry {
        SceneExport* exp;
        std::string file;
    };
    // The entries point at this object's members, so it must outlive them.
    std::vector<Entry> All() { return {{&pvf, "out.pvf"}, {&pxf, "out.pxf"}, {&km1, "out.km1"}}; }
};

// A host window that turns the output name into a folder while the export runs.
class FolderMaker : public ScriptedUi {
  public:
    std::string target;
    // The inner folder keeps the target from being empty, so it cannot simply be replaced by a
    // file. Repeated updates do no harm, since creating folders that exist is no error.
    void ProgressUpdate(int, bool, const char*) override { fs::create_directories(target + "/keep"); }
};

// The one message of an export, or "" when there was not exactly one.
std::string OnlyMessage(const RecordingShell& shell) {
    // No message and several messages both give "", so a comparison with the expected text fails
    // in either case.
    return shell.messages.size() == 1 ? shell.messages[0].text : "";
}

}  // namespace

TEST(TarponSaves, ReplaceAnExistingFileOnlyOnCommit) {
    testsupport::TempFolder folder;
    std::string dir = folder.Path() + "/";
    std::string path = dir + "f.txt";
    // The first pass creates the file and the second replaces it, so both ways through Commit are
    // covered.
    for (const char* text : {"first", "second"}) {
        base::SaveFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.WriteText(text));
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(testsupport::ReadFileText(path), "second");
    {
        base::SaveFile f;
        ASSERT_TRUE(f.Open(path));
        // The object goes out of scope without Commit, so the text must not reach the file and no
        // temporary file may remain.
        f.WriteText("third\n");
    }  // dropped without commit
    EXPECT_EQ(testsupport::ReadFileText(path), "second");
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"f.txt"}));
}

TEST(TarponSaves, EveryFormatReportsAFailedWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "no file size limit to make a write fail";
#else
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    Exporters exporters(f.shell);
    for (const auto& e : exporters.All()) {
        std::string target = f.Dir() + e.file;
        // The earlier content gives the failed export something it could destroy; it must still be
        // there afterwards.
        ASSERT_TRUE(base::SaveBytes(target, "old"));
        f.shell.messages.clear();
        {
            // The inner block ends the limit's lifetime before the results are read and the next
            // target is prepared. Eight bytes leave room for "old" but not for an exported file.
            testsupport::FileSizeLimit limit(8);
            EXPECT_EQ(e.exp->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 0) << e.file;
        }
        EXPECT_EQ(OnlyMessage(f.shell), "Write error on file " + target + ": File too large");
        EXPECT_EQ(testsupport::ReadFileText(target), "old");
    }
    EXPECT_EQ(FilesIn(f.Dir()), (std::vector<std::string>{"out.km1", "out.pvf", "out.pxf"}));
#endif
}

TEST(TarponSaves, ATargetThatBecomesAFolderIsAWriteError) {
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    FolderMaker ui;
    // The fixture's own interface reports to its own ui, so a second one is needed to bring in the
    // FolderMaker.
    HostInterface ip(f.scene, &ui);
    Exporters exporters(f.shell);
    for (const auto& e : exporters.All()) {
        if (e.exp == &exporters.km1) continue;  // KM1 writes its file after the last progress update
        // Nothing exists under this name when the export starts, so the check for a usable target
        // passes. The folder appears with the first progress update, and the failure comes only
        // when the file is put in place.
        ui.target = f.Dir() + e.file;
        f.shell.messages.clear();
        EXPECT_EQ(e.exp->DoExport(ui.target.c_str(), &f.ei, &ip, TRUE, 0), 0) << e.file;
        // The reason after the colon comes from the system and differs between platforms, so only
        // the start is compared.
        EXPECT_THAT(OnlyMessage(f.shell), testing::StartsWith("Write error on file " + ui.target + ": ")) << e.file;
        EXPECT_TRUE(fs::is_directory(ui.target + "/keep"));
    }
    EXPECT_EQ(FilesIn(f.Dir()), (std::vector<std::string>{"out.pvf", "out.pxf"}));
}

TEST(TarponSaves, ATargetThatCannotBeReplacedIsRefused) {
    struct Case {
        const char* what;
        void (*make)(const std::string& target);
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& target) { fs::create_directories(target + "/keep"); }, "it is a folder"},
        {"a write-protected file",
         [](const std::string& target) {
             // ASSERT_TRUE needs a function returning void and leaves only this lambda, not the
             // test that calls it.
             ASSERT_TRUE(base::SaveBytes(target, "old"));
             fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         "it is write-protected"},
    };
    for (const Case& c : cases) {
        // Each case needs its own folder, because the targets made for the one before would still
        // be in the way.
        SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
        Exporters exporters(f.shell);
        for (const auto& e : exporters.All()) {
            std::string target = f.Dir() + e.file;
            c.make(target);
            f.shell.messages.clear();
            EXPECT_EQ(e.exp->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 0) << c.what << ": " << e.file;
            EXPECT_EQ(OnlyMessage(f.shell), "Can't create output file " + target + ": " + c.why);
            // In the folder case there is no text to compare; the listing below shows that the
            // target is still there.
            if (fs::is_regular_file(target)) {
                EXPECT_EQ(testsupport::ReadFileText(target), "old");
            }
        }
        // Exactly the three targets may be listed, so a temporary file left by a refused export
        // would show up here.
        EXPECT_EQ(FilesIn(f.Dir()), (std::vector<std::string>{"out.km1", "out.pvf", "out.pxf"})) << c.what;
    }
}

TEST(TarponSaves, LinksPlantedAtTemporaryNamesAreNotWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links";
#else
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    std::string victim = f.Dir() + "victim.txt";
    ASSERT_TRUE(base::SaveBytes(victim, "keep"));
    Exporters exporters(f.shell);
    for (const auto& e : exporters.All()) {
        std::string target = f.Dir() + e.file;
        ASSERT_TRUE(base::SaveBytes(target, "old"));
        // Both names the save could use next to the target are taken by links to the victim.
        // Writing through either of them would change the victim's text.
        for (const char* suffix : {".tmp~", ".old~"}) fs::create_symlink(victim, target + suffix);
        // The taken names must not stop the export: it succeeds and replaces the target, while the
        // links stay as they are.
        EXPECT_EQ(e.exp->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 1) << e.file;
        EXPECT_NE(testsupport::ReadFileText(target), "old") << e.file;
        for (const char* suffix : {".tmp~", ".old~"}) EXPECT_TRUE(fs::is_symlink(target + suffix)) << e.file;
    }
    EXPECT_EQ(testsupport::ReadFileText(victim), "keep");
    EXPECT_TRUE(f.shell.messages.empty());
#endif
}
