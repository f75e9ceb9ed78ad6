// Saving: a failed write reports "Write error on file", fails the export and
// leaves neither a partial file nor a temporary one; what was there stays. A
// target that cannot be a file is refused before anything is written.
#include <filesystem>

#include "SaveFile.h"
#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponExport.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

// The three exporters and the name each gives its output file.
struct Exporter {
    SceneExport* exp;
    std::string file;
};

// Files larger than a few bytes cannot be written while one lives.
class FileSizeLimit {
  public:
#ifndef _WIN32
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
#endif
};

// A host window that turns the output name into a folder while the export runs.
class FolderMaker : public ScriptedUi {
  public:
    std::string target;
    void ProgressUpdate(int, bool, const char*) override { fs::create_directories(target + "/keep"); }
};

}  // namespace

TEST(TarponSaves, ReplaceAnExistingFileOnlyOnCommit) {
    testsupport::TempFolder folder;
    std::string dir = folder.Path() + "/";
    std::string path = dir + "f.txt";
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
    std::string dir = f.Dir();
    PvfExport pvf(f.shell);
    PxfExport pxf(f.shell);
    Km1Export km1(f.shell);
    const Exporter exporters[] = {{&pvf, "out.pvf"}, {&pxf, "out.pxf"}, {&km1, "out.km1"}};
    for (const Exporter& e : exporters) {
        std::string target = dir + e.file;
        ASSERT_TRUE(base::SaveBytes(target, "old"));
        f.shell.messages.clear();
        {
            FileSizeLimit limit(8);
            EXPECT_EQ(e.exp->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 0) << e.file;
        }
        ASSERT_EQ(f.shell.messages.size(), 1u) << e.file;
        EXPECT_EQ(f.shell.messages[0].text, "Write error on file");
        EXPECT_EQ(testsupport::ReadFileText(target), "old");
    }
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"out.km1", "out.pvf", "out.pxf"}));
#endif
}

TEST(TarponSaves, ATargetThatBecomesAFolderIsAWriteError) {
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    FolderMaker ui;
    HostInterface ip(f.scene, &ui);
    std::string dir = f.Dir();
    PvfExport pvf(f.shell);
    PxfExport pxf(f.shell);
    const Exporter exporters[] = {{&pvf, "out.pvf"}, {&pxf, "out.pxf"}};
    for (const Exporter& e : exporters) {
        ui.target = dir + e.file;
        f.shell.messages.clear();
        EXPECT_EQ(e.exp->DoExport(ui.target.c_str(), &f.ei, &ip, TRUE, 0), 0) << e.file;
        ASSERT_EQ(f.shell.messages.size(), 1u) << e.file;
        EXPECT_EQ(f.shell.messages[0].text, "Write error on file");
        EXPECT_TRUE(fs::is_directory(ui.target + "/keep"));
    }
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"out.pvf", "out.pxf"}));
}

TEST(TarponSaves, AFolderAsTargetIsRefused) {
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\nend\n");
    std::string dir = f.Dir();
    PvfExport pvf(f.shell);
    PxfExport pxf(f.shell);
    Km1Export km1(f.shell);
    const Exporter exporters[] = {{&pvf, "out.pvf"}, {&pxf, "out.pxf"}, {&km1, "out.km1"}};
    for (const Exporter& e : exporters) {
        std::string target = dir + e.file;
        fs::create_directories(target + "/keep");
        f.shell.messages.clear();
        EXPECT_EQ(e.exp->DoExport(target.c_str(), &f.ei, &f.ip, TRUE, 0), 0) << e.file;
        ASSERT_EQ(f.shell.messages.size(), 1u) << e.file;
        EXPECT_EQ(f.shell.messages[0].text, "Can't create output file");
        EXPECT_TRUE(fs::is_directory(target + "/keep"));
    }
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"out.km1", "out.pvf", "out.pxf"}));
}
