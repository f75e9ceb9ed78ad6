// The example scenes: each reads to its expected dump; every prefix of the
// fixture that holds all templates reads without harm.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "XsiDump.h"
#include "XsiTestSupport.h"

namespace {

using testsupport::ReadFileText;

#if defined(_WIN32)
// Natively the dumps are checked through xsidump (tools/xsidump); here the
// Windows build of the reader gives the same bytes.
std::string DumpOrError(const std::string& file) {
    CXsiScene scene;
    std::string path = ExamplesDir() + file;
    CXsiLoadResult r = LoadXsiFile(scene, path);
    if (!r.ok) return "error: " + XsiDescribe(r) + "\n";
    // Without SI_FileInfo the project is named by the path read.
    if (path == scene.m_FileInfo.m_ProjectName.Safe()) scene.m_FileInfo.m_ProjectName.Set(file.c_str());
    return XsiDumpScene(scene);
}

TEST(XsiExamples, DumpsMatch) {
    const char* names[] = {"all_templates",   "box",        "animated",   "bad_version", "bad_revision", "bad_format",
                           "bad_compression", "bin_format", "com_format", "character"};
    for (const char* name : names) {
        std::string expected = ReadFileText(ExamplesDir() + name + ".dump");
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_EQ(DumpOrError(std::string(name) + ".xsi"), expected) << name;
    }
}
#endif

TEST(XsiExamples, EveryPrefixOfTheFixtureReads) {
    std::string text = ReadFileText(ExamplesDir() + "all_templates.xsi");
    ASSERT_FALSE(text.empty());
    size_t failures = 0;
    for (size_t n = 0; n <= text.size(); ++n) {
        CXsiScene scene;
        XsiImportTokenizer tokenizer;
        CXsiLoadResult r = XsiLoadText(scene, text.data(), n, tokenizer.Get());
        if (!r.ok) ++failures;
        XsiDumpScene(scene);
    }
    EXPECT_GT(failures, 0u);
}

}  // namespace
