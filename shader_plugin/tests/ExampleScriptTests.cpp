#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ScriptText.h"

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every example script parses, and writing it, reading the result and
// writing again gives the same text.
TEST(ShaderExamples, NormalisedTextIsStable) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(SHADER_EXAMPLES_DIR)) {
        if (e.path().extension() != ".shader") continue;
        ++seen;
        const std::string text = ReadBytes(e.path());
        ShaderScript script;
        ScriptParseError error;
        ASSERT_TRUE(ParseScriptText(text, script, error))
            << e.path() << " line " << error.line << ": " << error.message;
        EXPECT_GT(script.Size(), 0u) << e.path();
        std::string once;
        script.Write(once);
        ShaderScript again;
        ASSERT_TRUE(ParseScriptText(once, again, error)) << e.path();
        std::string twice;
        again.Write(twice);
        EXPECT_EQ(once, twice) << e.path();
    }
    EXPECT_GE(seen, 3);
}

}  // namespace
