/*
 * Tests how CFrameScript follows the host's selected texture, from the texture's script path
 * through loading the file to the parsed model. The host's side is played by free functions placed
 * in the bridge's function table. They take no context argument, so they find their data through
 * g_host, which the fixture points at its own ScriptHost for the length of a test. Select changes
 * the current texture and calls Refresh, after which a test reads the outcome, the model and the
 * console text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "FrameScript.h"

namespace {

// A host with textures, their script paths and the files behind them.
struct ScriptHost {
    std::map<std::string, qtexture_t> records;
    std::map<std::string, std::string> files;  // relative path -> text
    std::string current;
    std::string console;
    std::string lastLoad;
    qtexture_t notexture{};

    void Add(const std::string& name, const std::string& script) {
        // The record starts zeroed, and snprintf cuts a long name to its field and still
        // terminates it.
        qtexture_t record{};
        std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
        std::snprintf(record.shadername, sizeof record.shadername, "%s", script.c_str());
        records[name] = record;
    }
};
// Set in SetUp and cleared in TearDown. The functions that read it do not check it, so the bridge
// must not call them outside a test.
ScriptHost* g_host = nullptr;

void Print(const char* text) {
    g_host->console += text;
}
const char* Current() {
    return g_host->current.c_str();
}
int HasShader(const char* name) {
    auto it = g_host->records.find(name);
    // A known texture with an empty script path, such as "plain", has no shader.
    return it != g_host->records.end() && it->second.shadername[0];
}
qtexture_t* TextureForName(const char* name) {
    auto it = g_host->records.find(name);
    // An unknown name gives the zeroed notexture record, not null.
    return it == g_host->records.end() ? &g_host->notexture : &it->second;
}
int LoadFile(const char* path, void** buffer) {
    g_host->lastLoad = path;
    auto it = g_host->files.find(path);
    // A missing file leaves the buffer untouched. Success returns 0 here, while the fake in
    // HostBridgeTests.cpp returns 0 for a missing file, so the buffer is the sign that both fakes
    // share.
    if (it == g_host->files.end()) return -1;
    // The extra byte holds the terminator, and FreeFile must release the copy with delete[].
    char* copy = new char[it->second.size() + 1];
    std::memcpy(copy, it->second.c_str(), it->second.size() + 1);
    *buffer = copy;
    return 0;
}
void FreeFile(void* buffer) {
    delete[] static_cast<char*>(buffer);
}
int Request(const QERGuid* id, void* table) {
    // Only this table gets an entry; the other requests are granted with their tables left as they
    // came.
    if (*id == kQERSelectedFaceTableId)
        static_cast<QERSelectedFaceTable*>(table)->SetEntry(kQERTextureForNameOffset, &TextureForName);
    return 1;
}

struct NoListener : IHostListener {
    void IncRef() override {}
    void DecRef() override {}
    void OnMessage(unsigned int) override {}
};

class FrameScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_host = &m_host;
        m_bridge.Init(nullptr);
        QERFuncTable& t = *m_bridge.FuncTable();
        t.SetEntry(kQERPrintOffset, &Print);
        t.SetEntry(kQERGetCurrentTextureOffset, &Current);
        t.SetEntry(kQERHasShaderOffset, &HasShader);
        t.SetEntry(kQERLoadFileOffset, &LoadFile);
        t.SetEntry(kQERFreeFileOffset, &FreeFile);
        t.SetEntry(kQERRequestInterfaceOffset, &Request);
        // Comes after the entries are set, because the bridge asks for its tables through the
        // Request entry.
        ASSERT_TRUE(m_bridge.RequestTables(m_listener));
        m_host.Add("base/red", "scripts/base.shader");
        // Differs from the path of base/red only in case, so moving between the two must count as
        // staying in one script.
        m_host.Add("base/blue", "Scripts/BASE.shader");
        m_host.Add("other/slime", "C:/Game/baseq3/SCRIPTS/other.shader");
        m_host.Add("plain", "");
        // The map's lookup is exact, so a load succeeds only when the path was cut at the scripts
        // folder, its slashes were turned into backslashes and its case was kept.
        m_host.files["scripts\\base.shader"] = "textures/base/red\n{\n}\ntextures/base/blue\n{\n}\n";
        m_host.files["SCRIPTS\\other.shader"] = "textures/other/slime\n{\n}\n";
    }
    void TearDown() override { g_host = nullptr; }
    CFrameScript::Outcome Select(const std::string& texture) {
        m_host.current = texture;
        return m_frame.Refresh(m_bridge);
    }

    ScriptHost m_host;
    CHostBridge m_bridge;
    NoListener m_listener;
    CFrameScript m_frame;
};

TEST_F(FrameScriptTest, LoadsTheSelectedTexturesScript) {
    EXPECT_EQ(Select("base/red"), CFrameScript::Outcome::kReloaded);
    EXPECT_EQ(m_frame.Title(), "scripts\\base.shader");
    EXPECT_EQ(m_frame.m_script.Size(), 2u);
    EXPECT_EQ(m_host.console, "Tolva : Loaded scripts\\base.shader\r\n");
    EXPECT_EQ(m_host.lastLoad, "scripts\\base.shader");
}

TEST_F(FrameScriptTest, SameScriptIgnoringCaseKeepsModelAndEdits) {
    Select("base/red");
    m_frame.m_modified = true;
    // Makes the model differ from the file: a reload would bring the size back to 2.
    m_frame.m_script.Erase("textures/base/blue");
    EXPECT_EQ(Select("base/blue"), CFrameScript::Outcome::kReselected);
    EXPECT_TRUE(m_frame.m_modified);
    EXPECT_EQ(m_frame.m_script.Size(), 1u);
    EXPECT_EQ(m_frame.m_textureName, "base/blue");
}

TEST_F(FrameScriptTest, TheScriptsFolderIsFoundIgnoringCase) {
    EXPECT_EQ(CFrameScript::RelativePath("C:\\Game\\baseq3\\SCRIPTS\\other.shader"), "SCRIPTS\\other.shader");
    EXPECT_EQ(CFrameScript::RelativePath("other.shader"), "other.shader");
    EXPECT_EQ(Select("other/slime"), CFrameScript::Outcome::kReloaded);
    EXPECT_EQ(m_frame.m_script.Size(), 1u);
}

TEST_F(FrameScriptTest, ATextureWithoutScriptIsNotAShader) {
    Select("base/red");
    // Set so that the check below can see the flag being cleared along with the old model.
    m_frame.m_modified = true;
    EXPECT_EQ(Select("plain"), CFrameScript::Outcome::kReloaded);
    EXPECT_EQ(m_frame.Title(), "Not a Shader");
    EXPECT_EQ(m_frame.m_script.Size(), 0u);
    EXPECT_FALSE(m_frame.m_modified);
    EXPECT_EQ(m_frame.m_scriptPath, "");
}

TEST_F(FrameScriptTest, AFailedLoadIsReportedAndLeavesAnEmptyModel) {
    Select("base/red");
    ASSERT_EQ(m_frame.m_script.Size(), 2u);
    m_host.Add("gone/one", "scripts/gone.shader");
    m_host.console.clear();
    EXPECT_EQ(Select("gone/one"), CFrameScript::Outcome::kLoadFailed);
    EXPECT_EQ(m_host.console, "Tolva : Could not load scripts\\gone.shader\r\n");
    EXPECT_EQ(m_frame.m_script.Size(), 0u);
    // The path is already that of the missing file, although the model is empty.
    EXPECT_EQ(m_frame.m_scriptPath, "scripts\\gone.shader");
}

TEST_F(FrameScriptTest, AParseErrorKeepsTheShadersBeforeIt) {
    struct Case {
        const char* text;
        size_t kept;
        int line;
    };
    // In both cases the expected line is one less than the number of line feeds in the text: nine
    // give 8, none gives -1.
    for (const Case& c : {Case{"textures/a\n{\n}\ntextures/b\n{\n}\ntextures/c\n{\n{\n", 2, 8}, Case{"}", 0, -1}}) {
        SCOPED_TRACE(c.text);
        m_host.files["scripts\\bad.shader"] = c.text;
        m_host.Add("bad/one", "scripts/bad.shader");
        // Both cases use the same path, so a frame kept from the first would only reselect and not
        // read the second text.
        CFrameScript frame;
        m_host.current = "bad/one";
        EXPECT_EQ(frame.Refresh(m_bridge), CFrameScript::Outcome::kParseError);
        EXPECT_EQ(frame.m_script.Size(), c.kept);
        EXPECT_TRUE(frame.m_script.IsPartial());
        const std::string prefix = "Parsing Error in\nscripts\\bad.shader\n\nLine " + std::to_string(c.line) + " : ";
        EXPECT_EQ(frame.ParseMessage().substr(0, prefix.size()), prefix) << frame.ParseMessage();
    }
}

}  // namespace
