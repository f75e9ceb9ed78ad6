/*
 * Runs the script parser and writer over the files found in SHADER_EXAMPLES_DIR at run time, so a
 * new example is covered without a change here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PathName.h"
#include "ScriptText.h"
#include "TestFiles.h"

namespace {

// Every example script parses, and writing it, reading the result and
// writing again gives the same text.
TEST(ShaderExamples, NormalisedTextIsStable) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(SHADER_EXAMPLES_DIR)) {
        const std::string path = e.path().string();
        if (base::Extension(path) != ".shader") continue;
        ++seen;
        const std::string text = testsupport::ReadFileText(path);
        ShaderScript script;
        ScriptParseError error;
        ASSERT_TRUE(ParseScriptText(text, script, error))
            << e.path() << " line " << error.line << ": " << error.message;
        EXPECT_GT(script.Size(), 0u) << e.path();
        // The first written text may differ from the file, so it is compared with the second one
        // and not with the file's text.
        std::string once;
        script.Write(once);
        ShaderScript again;
        ASSERT_TRUE(ParseScriptText(once, again, error)) << e.path();
        std::string twice;
        again.Write(twice);
        EXPECT_EQ(once, twice) << e.path();
    }
    // Without a count, an empty folder would pass with nothing checked.
    EXPECT_GE(seen, 3);
}

}  // namespace
