// Exports the example scenes and compares every file with the golden copy.
// TARPON_UPDATE_GOLDEN=1 in the environment rewrites the golden files.
#include <cstdlib>
#include <filesystem>

#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponShell.h"

namespace fs = std::filesystem;

namespace {

// With the variable set, the golden copy is replaced and nothing is compared. Both folders are
// read without going into subfolders.
void CompareFolder(const std::string& produced, const std::string& golden) {
    bool update = std::getenv("TARPON_UPDATE_GOLDEN") != nullptr;
    if (update) {
        // Removes golden files of outputs that are no longer produced.
        fs::remove_all(golden);
        fs::create_directories(golden);
        for (auto& e : fs::directory_iterator(produced))
            fs::copy_file(e.path(), fs::path(golden) / e.path().filename());
        return;
    }
    int files = 0;
    for (auto& e : fs::directory_iterator(golden)) {
        ++files;
        std::string name = e.path().filename().string();
        // Compared as a bool, so a mismatch prints the file name instead of whole files.
        EXPECT_TRUE(testsupport::ReadFileText((fs::path(produced) / name).string()) ==
                    testsupport::ReadFileText(e.path().string()))
            << name << " differs";
    }
    int made = 0;
    for (auto& e : fs::directory_iterator(produced)) {
        (void)e;
        ++made;
    }
    // The loop above goes by the golden names; the count catches extra files.
    EXPECT_EQ(made, files);
    // An empty golden folder would otherwise match an empty result.
    EXPECT_GT(files, 0);
}

void ExportExample(const std::string& example) {
    SceneFixture f(testsupport::ReadFileText(std::string(TARPON_EXAMPLES) + "/" + example + ".scene"));
    // Used as a prefix, so it must end with a separator.
    std::string dir = f.Dir();
    PvfExport pvf(f.shell);
    PxfExport pxf(f.shell);
    Km1Export km1(f.shell);
    EXPECT_EQ(pvf.DoExport((dir + example + ".pvf").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_EQ(pxf.DoExport((dir + example + ".pxf").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_EQ(km1.DoExport((dir + example + ".km1").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    // A result of 1 also covers a stopped export, such as one without data, so no message may have
    // appeared.
    EXPECT_TRUE(f.shell.messages.empty());
    CompareFolder(dir, std::string(TARPON_TEST_DATA) + "/golden/" + example);
}

}  // namespace

// The name selects both the scene file and the golden folder.
TEST(TarponExamples, Courtyard) {
    ExportExample("courtyard");
}
TEST(TarponExamples, Spinner) {
    ExportExample("spinner");
}
