// Every save path (package, export, C header, DS header): a failed write keeps
// the old file and says why; a link planted where a temporary file could be
// expected is never written through.
#include "HeaderExport.h"
#include "PackageTestFixture.h"
#include "StringPackage.h"

#include <functional>

// File-size limits and links are what these cases need; both are POSIX.
#ifndef _WIN32

namespace {

StringPackage Hud(const PackageContext& context) {
    StringPackage p(context);
    p.SetID(5);
    p.SetReference("HUD");
    for (int s = 0; s < 200; ++s) {
        p.Entry(s)->SetReference("STRING_" + std::to_string(s));
        p.Entry(s)->SetText(0, std::string(100, 'e'));
        p.Entry(s)->SetText(3, std::string(100, 'g'));
        p.Entry(s)->SetUsed(true);
    }
    return p;
}

struct SavePath {
    const char* name;
    const char* file;
    std::function<bool(StringPackage&, const std::string&, std::string&)> save;
};

const SavePath kSavePaths[] = {
    {"package", "hud.sp",
     [](StringPackage& p, const std::string& path, std::string& why) {
         bool ok = p.Save(path, ALL_LANGUAGES, false, false);
         why = p.FileError();
         return ok;
     }},
    {"export", "hud.spe",
     [](StringPackage& p, const std::string& path, std::string& why) {
         bool ok = p.Save(path, 3, false, true);
         why = p.FileError();
         return ok;
     }},
    {"C header", "hud.h",
     [](StringPackage& p, const std::string& path, std::string& why) { return ExportCHeader(p, path, &why); }},
    {"DS header", "hud.ds",
     [](StringPackage& p, const std::string& path, std::string& why) { return ExportDsHeader(p, path, &why); }},
};

}  // namespace

TEST_F(PackageTest, AFullDiskKeepsTheOldFileAndSaysWhy) {
    for (const SavePath& c : kSavePaths) {
        SCOPED_TRACE(c.name);
        StringPackage p = Hud(m_context);
        std::string path = Path(c.file);
        WriteFile(c.file, "old contents");
        std::string why;
        bool saved_ok;
        {
            // A file-size limit stands in for a full disk: the writes fail part-way.
            testsupport::FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active());
            saved_ok = c.save(p, path, why);
        }
        EXPECT_FALSE(saved_ok);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(ReadFile(path), "old contents");
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u);  // no temporary file left behind
        std::filesystem::remove(path);
    }
}

TEST_F(PackageTest, ALinkAtAnOldTemporaryNameIsNotWrittenThrough) {
    for (const SavePath& c : kSavePaths) {
        SCOPED_TRACE(c.name);
        StringPackage p = Hud(m_context);
        std::string path = Path(c.file);
        WriteFile("victim", "precious");
        for (const char* suffix : {".tmp~", ".tmp", "~", ".bak"})
            std::filesystem::create_symlink(Path("victim"), path + suffix);
        std::string why;
        EXPECT_TRUE(c.save(p, path, why)) << why;
        EXPECT_EQ(ReadFile(Path("victim")), "precious");
        EXPECT_NE(ReadFile(path).find("HUD"), std::string::npos);
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) std::filesystem::remove(entry);
    }
}
#endif
