/*
 * Tests CHostBridge's dealings with the host and, at the end, how FrameList keeps its current
 * index. The host is played by free functions placed in the slots of the bridge's function table,
 * which record requests, hooks and console text in the RecordingHost that g_host points to. The
 * fixture sets only the entries that several tests share; the file entries are added by the test
 * that loads a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameList.h"
#include "HostBridge.h"

namespace {

// A host whose entries record what the plug-in asks; it refuses the table
// named in m_refuse.
struct RecordingHost {
    std::vector<std::string> m_requests;
    std::vector<int> m_hooked;
    std::string m_console;
    std::string m_refuse;
    std::string m_texture = "base/red";
    std::string m_file;
    int m_freed = 0;
};
RecordingHost* g_host = nullptr;

// Gives the name that the bridge's failure message also uses, so that one string serves to record
// a request, refuse it and check the message.
const char* TableName(const QERGuid& id) {
    if (id == kQERQglTableId) return "_QERQglTable";
    if (id == kQERSelectedFaceTableId) return "_QERSelectedFaceTable";
    if (id == kQERMessagingTableId) return "_QERMessagingTable";
    if (id == kQERShadersTableId) return "_QERShadersTable";
    return "?";
}

void HookListener(IHostListener*, int message) {
    g_host->m_hooked.push_back(message);
}

int Request(const QERGuid* id, void* table) {
    std::string name = TableName(*id);
    // Recorded before the refusal, so that refused requests are counted too.
    g_host->m_requests.push_back(name);
    if (name == g_host->m_refuse) return 0;
    // The bridge registers its listener through this entry, which is how a hook gets into
    // m_hooked.
    if (name == "_QERMessagingTable")
        static_cast<QERMessagingTable*>(table)->SetEntry(kQERHookListenerOffset, &HookListener);
    return 1;
}
void Print(const char* text) {
    g_host->m_console += text;
}
const char* CurrentTexture() {
    return g_host->m_texture.c_str();
}
int LoadFile(const char*, void** buffer) {
    // An empty m_file plays a missing file: the buffer stays untouched.
    if (g_host->m_file.empty()) return 0;
    char* copy = new char[g_host->m_file.size() + 1];
    std::memcpy(copy, g_host->m_file.c_str(), g_host->m_file.size() + 1);
    *buffer = copy;
    return 1;
}
void FreeFile(void* buffer) {
    ++g_host->m_freed;
    delete[] static_cast<char*>(buffer);
}

// Counts references but does not delete itself at zero, so it can live on the stack or in the
// fixture.
struct CountingListener : IHostListener {
    void IncRef() override { ++m_count; }
    void DecRef() override { --m_count; }
    void OnMessage(unsigned int) override {}
    int m_count = 0;
};

class HostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_host = &m_host;
        m_bridge.Init(nullptr);
        QERFuncTable& table = *m_bridge.FuncTable();
        table.SetEntry(kQERRequestInterfaceOffset, &Request);
        table.SetEntry(kQERPrintOffset, &Print);
        table.SetEntry(kQERGetCurrentTextureOffset, &CurrentTexture);
    }
    void TearDown() override { g_host = nullptr; }

    RecordingHost m_host;
    CHostBridge m_bridge;
    CountingListener m_listener;
};

// The order counts: a refusal ends the sequence at that table's place.
const std::vector<std::string> kAllTables = {"_QERQglTable", "_QERSelectedFaceTable", "_QERMessagingTable",
                                             "_QERShadersTable"};

TEST_F(HostBridgeTest, InitStampsVersionAndRealSize) {
    CHostBridge bridge;
    EXPECT_STREQ(bridge.Init(reinterpret_cast<void*>(0x1234)), "Tolva plugin for Q3Radiant");
    const QERFuncTable& table = *bridge.FuncTable();
    uint32_t bits;
    // Copying the bytes compares the exact bit pattern, here that of the float nearest to 1.7, and
    // avoids reading a float through an integer pointer.
    std::memcpy(&bits, &table.m_slots[0].m_float, sizeof bits);
    EXPECT_EQ(bits, 0x3FD9999Au);
    EXPECT_EQ(table.m_slots[1].m_int, static_cast<int>(sizeof(QERFuncTable)));
    // The table's size follows the pointer size: 288 bytes with 4-byte pointers, 576 with 8-byte
    // ones.
    EXPECT_EQ(sizeof(QERFuncTable), 72 * sizeof(void*));
    EXPECT_EQ(table.m_slots[2].m_pointer, nullptr);
    EXPECT_EQ(bridge.MainWindow(), reinterpret_cast<void*>(0x1234));
}

TEST_F(HostBridgeTest, TablesAreRequestedOnceInOrder) {
    EXPECT_TRUE(m_bridge.RequestTables(m_listener));
    // The second call must succeed without asking the host again.
    EXPECT_TRUE(m_bridge.RequestTables(m_listener));
    EXPECT_EQ(m_host.m_requests, kAllTables);
    EXPECT_EQ(m_host.m_hooked, std::vector<int>{2});
    // Hooking takes one reference on the listener.
    EXPECT_EQ(m_listener.m_count, 1);
    EXPECT_EQ(m_host.m_console, "");
}

TEST_F(HostBridgeTest, RefusedTableStopsTheSequenceAndIsRetried) {
    struct Case {
        std::string refuse;
        std::size_t requests;
        int hooks;
    };
    // The counts are for one attempt, the refused request included. The hook follows the grant of
    // the messaging table, so only a refusal of the fourth table leaves a listener hooked.
    for (const Case& c : {Case{"_QERQglTable", 1, 0}, Case{"_QERSelectedFaceTable", 2, 0},
                          Case{"_QERMessagingTable", 3, 0}, Case{"_QERShadersTable", 4, 1}}) {
        SCOPED_TRACE(c.refuse);
        RecordingHost host;
        host.m_refuse = c.refuse;
        // A host for each case starts the counts at zero. The fixture's own host is put back
        // before this one goes out of scope.
        g_host = &host;
        CHostBridge bridge;
        bridge.Init(nullptr);
        bridge.FuncTable()->SetEntry(kQERRequestInterfaceOffset, &Request);
        bridge.FuncTable()->SetEntry(kQERPrintOffset, &Print);
        CountingListener listener;
        EXPECT_FALSE(bridge.RequestTables(listener));
        EXPECT_FALSE(bridge.RequestTables(listener));
        // Each attempt starts again at the first table: with the messaging table refused, two
        // attempts make 2 * 3 = 6 requests.
        EXPECT_EQ(host.m_requests.size(), 2 * c.requests);
        std::string message = "Tolva plugin: " + c.refuse + " interface request failed\r\n";
        EXPECT_EQ(host.m_console, message + message);
        // The listener is registered once however often the request is retried.
        EXPECT_EQ(static_cast<int>(host.m_hooked.size()), c.hooks);
        EXPECT_EQ(listener.m_count, c.hooks);
        EXPECT_FALSE(bridge.TablesGranted());
        g_host = &m_host;
    }
}

TEST_F(HostBridgeTest, ConsoleTurnsLineFeedsIntoCrLf) {
    m_bridge.ConsolePrint("Command \"%s\"\n", "Go...");
    m_bridge.ConsolePrint("a\nb\n");
    EXPECT_EQ(m_host.m_console, "Command \"Go...\"\r\na\r\nb\r\n");
}

TEST_F(HostBridgeTest, ConsoleCutsTextLongerThanItsBuffers) {
    // One place of the buffer is kept for the terminator.
    const std::size_t limit = CHostBridge::kConsoleBufferSize - 1;
    m_bridge.ConsolePrint("%s", std::string(100000, 'x').c_str());
    EXPECT_EQ(m_host.m_console.size(), limit);
    m_host.m_console.clear();
    // Line feeds doubling past the end: no CR without its LF at the cut.
    m_bridge.ConsoleWrite(std::string(20000, '\n'));
    EXPECT_LE(m_host.m_console.size(), limit);
    // The output holds nothing but CR LF pairs, so an odd length would mean a split one.
    EXPECT_EQ(m_host.m_console.size() % 2, 0u);
    EXPECT_EQ(m_host.m_console.substr(m_host.m_console.size() - 2), "\r\n");
}

TEST_F(HostBridgeTest, LoadFileFreesTheHostsBufferAndReportsNothingLoaded) {
    m_bridge.FuncTable()->SetEntry(kQERLoadFileOffset, &LoadFile);
    m_bridge.FuncTable()->SetEntry(kQERFreeFileOffset, &FreeFile);
    // Starts with text to show that a failed load empties it and does not leave the caller the old
    // contents.
    std::string text = "old";
    EXPECT_FALSE(m_bridge.LoadFile("scripts/base.shader", text));
    EXPECT_EQ(text, "");
    m_host.m_file = "textures/base/red\n{\n}\n";
    EXPECT_TRUE(m_bridge.LoadFile("scripts/base.shader", text));
    EXPECT_EQ(text, m_host.m_file);
    // One buffer was handed out and one came back; the failed load had none to free.
    EXPECT_EQ(m_host.m_freed, 1);
}

TEST_F(HostBridgeTest, EmptySlotsAnswerNothing) {
    // Only Init has run here, so no host entry is set, and each call has to notice that and give
    // its empty answer.
    CHostBridge bridge;
    bridge.Init(nullptr);
    std::string text;
    EXPECT_EQ(bridge.CurrentTexture(), "");
    EXPECT_FALSE(bridge.HasShader("base/red"));
    EXPECT_FALSE(bridge.LoadFile("scripts/a.shader", text));
    EXPECT_EQ(bridge.TextureForName("notexture"), nullptr);
    EXPECT_EQ(bridge.TryTextureForName("base/red"), nullptr);
    bridge.ConsolePrint("nowhere\n");
    // The same call on the fixture's bridge, whose slot is filled, does reach the host.
    EXPECT_EQ(m_bridge.CurrentTexture(), "base/red");
}

TEST(FrameListTest, CurrentIndexFollowsAddSetAndRemove) {
    // Only their addresses are used, so they need no values.
    int a, b, c;
    struct Case {
        int* remove;
        int current;
    };
    // Closing the second of three leaves the new last index; closing the first leaves 0.
    for (const Case& test : {Case{&b, 1}, Case{&a, 0}, Case{&c, 1}}) {
        FrameList<int> frames;
        EXPECT_EQ(frames.Current(), nullptr);
        frames.Add(&a);
        frames.Add(&b);
        frames.Add(&c);
        EXPECT_EQ(frames.CurrentIndex(), 2);
        frames.SetCurrent(&a);
        EXPECT_EQ(frames.Current(), &a);
        // The new index goes by the place of the removed frame, limited to the last index left,
        // and not by the frame that was current. With "a" current at 0, removing "c" from place 2
        // gives 1.
        frames.Remove(test.remove);
        EXPECT_EQ(frames.Count(), 2);
        EXPECT_EQ(frames.CurrentIndex(), test.current);
    }
    FrameList<int> one;
    one.Add(&a);
    one.Remove(&a);
    EXPECT_EQ(one.Current(), nullptr);
    // Removing a frame that is not in the list changes nothing.
    one.Remove(&b);
    EXPECT_EQ(one.Count(), 0);
}

}  // namespace
