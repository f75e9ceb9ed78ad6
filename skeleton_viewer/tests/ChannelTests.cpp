// Tamblin's side of the CommArea channel against the viewer stand-in and
// against blocks written by hand, with real processes and mappings.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

#include "CommArea.h"
#include "MessageSink.h"
#include "Model.h"
#include "ViewerLink.h"
#include "WindowsTestHelpers.h"

using namespace tamblintest;

namespace {

// The link's host over this program's channel; boxes are recorded.
class TestHost : public ViewerHost {
  public:
    // CommArea_Open returns an error text or nothing, so an empty result means success.
    bool OpenChannel() override { return !CommArea_Open().has_value(); }
    void CloseChannel() override { CommArea_Close(); }
    bool SendAndWait(const std::string& command, std::string& reply) override {
        // The leading :: is needed: without it the name would find this two-argument member
        // instead of the program's function.
        return ::SendAndWait(command.c_str(), nullptr, 0, &reply);
    }
    // Together with the No from AskYesNo, this makes Connect give up after one failed open, with
    // one box recorded, instead of asking again and again.
    bool StartViewer(const std::string&) override { return false; }
    void ShowOk(const std::string& text) override { boxes.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> boxes;
};

class Viewer {
  public:
    Viewer() {
        // The log path travels in the environment, so it must be set before the start. It is
        // removed afterwards so that later child processes don't inherit it.
        SetEnvironmentVariableA("ORBITER_LOG", m_log.c_str());
        m_started = m_process.Start(testsupport::ProgramFolder() + "Orbiter.exe");
        SetEnvironmentVariableA("ORBITER_LOG", nullptr);
        // The block is there once the viewer has logged that it is ready.
        m_ready = m_started && robot::WaitFor([&] { return Log().find("ready") != std::string::npos; });
    }
    ~Viewer() {
        // This side lets go of the mapping first, then the viewer's window is asked to close. A
        // process still running after five seconds is killed.
        CommArea_Close();
        if (HWND w = robot::FindTopWindow("Orbiter", "", m_process.Pid(), 2000)) robot::Close(w);
        if (m_process.Wait(5000) < 0) m_process.Kill();
    }
    bool Ready() const { return m_ready; }
    std::string Log() const { return testsupport::ReadFileText(m_log); }

  private:
    // The order of these members matters: m_log is built from m_folder, and the process object,
    // declared later, is destroyed before the folder that holds its log.
    testsupport::TempFolder m_folder{"orbiter"};
    std::string m_log = m_folder.File("orbiter.log");
    robot::Process m_process;
    bool m_started = false, m_ready = false;
};

// A block made here, as a misbehaving viewer would.
class RawBlock {
  public:
    explicit RawBlock(DWORD size = sizeof(commarea::Block)) {
        m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, commarea::kMappingName);
        m_view = m_mapping ? static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) : nullptr;
        // Initialise expects room for a whole block, so a smaller mapping is left as created and
        // the test writes the header fields itself.
        if (m_view && size >= sizeof(commarea::Block)) commarea::Channel::Initialise(m_view);
    }
    ~RawBlock() {
        // A mapping lives until its last handle and view are gone. If the program's side stayed
        // open, the next block made under this name would be the old one with its old contents.
        CommArea_Close();
        if (m_view) UnmapViewOfFile(m_view);
        if (m_mapping) CloseHandle(m_mapping);
    }
    // Offsets are byte positions in commarea::Block: 0 version, 4 size, 8 state, 12 text, 66572
    // data length, 66576 error text.
    void PutInt(size_t offset, std::int32_t v) { std::memcpy(m_view + offset, &v, 4); }
    std::int32_t GetInt(size_t offset) const {
        std::int32_t v;
        std::memcpy(&v, m_view + offset, 4);
        return v;
    }
    char* m_view = nullptr;

  private:
    HANDLE m_mapping = nullptr;
};

// Messages of the model reader, kept.
class MessageList : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// What the model reader itself finds in the example model.
std::vector<std::string> ExampleBones(std::vector<std::string>* animations) {
    // Gives the expected values for the viewer test. Animation names are appended in list order,
    // and a caller uses the position as the sequence number.
    MessageList messages;
    CModel model("S:\\base", "models\\soldier\\soldier.qmx", &messages);
    EXPECT_TRUE(messages.messages.empty());
    std::vector<std::string> names;
    // A bone without a name counts as an empty string, since a std::string must not be built from
    // a null pointer.
    for (const CModelBone* b = model.GetBones(); b; b = b->GetNext()) names.push_back(b->GetName() ? b->GetName() : "");
    for (const CModelAnimation* a = model.GetAnimations(); a; a = a->GetNext()) animations->push_back(a->GetName());
    return names;
}

constexpr const char* kSoldier = "S:\\base\\models\\soldier\\soldier.qmx";

}  // namespace

TEST(TamblinChannel, OpenWithoutViewerGivesSystemMessage) {
    auto error = CommArea_Open();
    ASSERT_TRUE(error);
    // The system's text for a mapping that is not there.
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND, 0, text,
                   sizeof text, nullptr);
    // System messages end in a line break, so trailing white space is cut before the comparison.
    std::string expected = text;
    while (!expected.empty() && std::isspace(static_cast<unsigned char>(expected.back()))) expected.pop_back();
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(*error, expected);
    // A channel that was never opened counts as idle.
    EXPECT_TRUE(CommArea_IsIdle());
    BoxAnswerer boxes(IDOK);
    std::string reply;
    // Closed: the send error is shown and nothing is waited for.
    EXPECT_FALSE(SendAndWait("startanim", nullptr, 0, &reply));
    ASSERT_TRUE(robot::WaitFor([&] { return boxes.Boxes().size() == 1; }));
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].text, commarea::kNotInitialisedError);
}

TEST(TamblinChannel, LinkDrivesViewerStandIn) {
    Viewer viewer;
    ASSERT_TRUE(viewer.Ready()) << viewer.Log();
    TestHost host;
    std::vector<std::string> animations;
    std::vector<std::string> bones = ExampleBones(&animations);
    ASSERT_FALSE(bones.empty());
    {
        // The inner scope ends the link, and its destructor closes the channel before the log is
        // examined.
        ViewerLink link(host);
        link.Connect();
        ASSERT_TRUE(link.Connected());
        EXPECT_EQ(link.LoadModel(kSoldier, true), "soldier");
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_GT(link.ModelHandle(), 0);
        // Every bone of the skeleton, each once, the root first.
        EXPECT_EQ(std::multiset<std::string>(link.BoneNames().begin(), link.BoneNames().end()),
                  std::multiset<std::string>(bones.begin(), bones.end()));
        ASSERT_FALSE(link.BoneNames().empty());
        for (const std::string& a : animations) EXPECT_EQ(link.Sequences().count(a), 1u) << a;
        // Sequences is a map by name, so equal sizes show that the viewer reported no extra names,
        // provided the model's animation names are distinct.
        EXPECT_EQ(link.Sequences().size(), animations.size());

        // The lookup uses only the file title, "walk"; folder and extension play no part. A title
        // not among the sequences would send nothing.
        link.PlayAnimation("models\\soldier\\anims\\walk.anm");
        EXPECT_TRUE(CommArea_IsIdle());
    }
    // The viewer logs a command after it has answered it.
    robot::WaitFor([&] { return !LinesStarting(viewer.Log(), "startanim").empty(); });
    // startanim is the last command sent, so once it is logged the earlier ones are there too.
    std::string log = viewer.Log();
    int walk = -1;
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i] == "walk") walk = static_cast<int>(i);
    ASSERT_GE(walk, 0);
    EXPECT_EQ(LinesStarting(log, "model_locksequence").size(), 1u) << log;
    // The link sends the sequence's index, not its name. If walk were third in the model's list,
    // the text looked for would be " 2 -> ".
    EXPECT_NE(log.find(" " + std::to_string(walk) + " -> "), std::string::npos) << log;
    EXPECT_EQ(LinesStarting(log, "startanim").size(), 1u) << log;
}

TEST(TamblinChannel, ViewerErrorsAreShownAndFail) {
    Viewer viewer;
    ASSERT_TRUE(viewer.Ready()) << viewer.Log();
    ASSERT_FALSE(CommArea_Open());
    BoxAnswerer boxes(IDOK);
    std::string reply;
    // The viewer's error makes the call fail but must leave the channel idle, or the next command
    // could not be sent.
    EXPECT_FALSE(SendAndWait("frobnicate 1", nullptr, 0, &reply));
    EXPECT_TRUE(CommArea_IsIdle());
    // With its terminator this text takes 1025 bytes, one more than the text area holds, so it is
    // refused on this side.
    EXPECT_FALSE(SendAndWait(std::string(1024, 'x').c_str(), nullptr, 0, &reply));
    EXPECT_TRUE(SendAndWait(("model_loadprimary " + std::string(kSoldier)).c_str(), nullptr, 0, &reply));
    EXPECT_EQ(reply, "1");

    TestHost host;
    ViewerLink link(host);
    link.Connect();
    link.LoadModel("S:\\base\\models\\nobody\\missing.qmx", true);
    // The exact list also shows that Connect succeeded while the channel was already open;
    // otherwise the not-available warning would be in it.
    EXPECT_EQ(host.boxes, std::vector<std::string>{"Viewer Failed To Load Model"});

    // The reasons for failure appear in real message boxes, one for each of the three failed
    // sends, while the link's own text goes to the host's list.
    ASSERT_TRUE(robot::WaitFor([&] { return boxes.Boxes().size() == 3; }));
    auto shown = boxes.Boxes();
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Other program reported an error:\n\n\"Orbiter: unknown command \"frobnicate 1\"\"");
    EXPECT_EQ(shown[1].text, "CommArea: command string too long");
    EXPECT_NE(shown[2].text.find("missing.qmx"), std::string::npos) << shown[2].text;
}

TEST(TamblinChannel, RawBlocksAreCheckedBeforeUse) {
    {
        RawBlock b;
        // The constructor has written a valid header, so only the version is wrong here. Each
        // scope destroys its block, which frees the name for the next.
        b.PutInt(0, 2);
        auto e = CommArea_Open();
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, "CommArea version # mismatch, found 2 but expected 1!");
    }
    {
        RawBlock b;
        b.PutInt(4, 1000);
        auto e = CommArea_Open();
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, "CommArea struct size mismatch, found 1000 but expected 70672!");
    }
    {
        // The header is right but the mapping is much smaller.
        RawBlock b(4096);
        b.PutInt(0, 1);
        b.PutInt(4, 70672);
        auto e = CommArea_Open();
        ASSERT_TRUE(e);
        // The size reported is that of the mapping, not the 70672 the header claims, so the
        // header's word alone is not enough.
        EXPECT_NE(e->find("struct size mismatch, found 4096"), std::string::npos) << *e;
    }
}

TEST(TamblinChannel, RepliesFromRawBlockAreBounded) {
    RawBlock b;
    ASSERT_FALSE(CommArea_Open());
    std::atomic<int> round{0};
    // The thread plays the viewer for two commands. Its wait can time out and return, so the join
    // below cannot block for good.
    std::thread peer([&] {
        for (int r = 0; r < 2; ++r) {
            if (!robot::WaitFor([&] { return b.GetInt(8) == commarea::kCommandFromSide0; })) return;
            std::memset(b.m_view + 12, 'r', 1024);  // no terminator
            // The first length fits the data area; 70000 exceeds its 65536 bytes, so the second
            // reply must be refused.
            b.PutInt(66572, r == 0 ? 3 : 70000);
            // The state is written last because it hands the block over; set earlier, it would let
            // the receiver read a half-written reply.
            b.PutInt(8, commarea::kAckBySide1);
            round = r + 1;
        }
    });
    BoxAnswerer boxes(IDOK);
    std::string reply;
    EXPECT_TRUE(SendAndWait("one", nullptr, 0, &reply));
    // All 1024 bytes of the text area are 'r', so the receiver keeps 1023 and ends the text inside
    // the area.
    EXPECT_EQ(reply, std::string(1023, 'r'));
    EXPECT_FALSE(SendAndWait("two", nullptr, 0, &reply));
    peer.join();
    // Even a refused reply returns the block to idle, so one bad answer does not jam the channel.
    EXPECT_EQ(b.GetInt(8), commarea::kIdle);
    ASSERT_TRUE(robot::WaitFor([&] { return boxes.Boxes().size() == 1; }));
    EXPECT_NE(boxes.Boxes()[0].text.find("70000"), std::string::npos);
}

TEST(TamblinChannel, ServeAnswersViewerCommandsAndErrors) {
    RawBlock b;
    ASSERT_FALSE(CommArea_Open());
    std::strcpy(b.m_view + 12, "hello");
    b.PutInt(8, commarea::kCommandFromSide1);
    {
        // Answering No to the query makes Serve acknowledge the command; Yes, further down, makes
        // it report an error instead.
        BoxAnswerer boxes(IDNO);
        CommArea_Serve();
        EXPECT_EQ(b.GetInt(8), commarea::kAckBySide0);
        ASSERT_TRUE(robot::WaitFor([&] { return boxes.Boxes().size() == 2; }));
        auto shown = boxes.Boxes();
        EXPECT_EQ(shown[0].caption, "Info");
        EXPECT_EQ(shown[0].text, "CommsTest: Command recieved: \"hello\"");
        EXPECT_EQ(shown[1].caption, "Query");
    }
    std::strcpy(b.m_view + 12, "hello");  // the acknowledgement emptied it
    b.PutInt(8, commarea::kCommandFromSide1);
    {
        BoxAnswerer boxes(IDYES);
        CommArea_Serve();
        EXPECT_EQ(b.GetInt(8), commarea::kErrorBySide0);
        // The reason lands in the error area and quotes the command, so the text had to be put
        // back before this round.
        EXPECT_STREQ(b.m_view + 66576, "CommsTest: Failed to complete task 'hello'");
    }
    std::strcpy(b.m_view + 66576, "it broke");
    b.PutInt(8, commarea::kErrorBySide1);
    {
        BoxAnswerer boxes(IDOK);
        CommArea_Serve();
        // Reading the other side's error also clears it; no answer is written back.
        EXPECT_EQ(b.GetInt(8), commarea::kIdle);
        ASSERT_TRUE(robot::WaitFor([&] { return boxes.Boxes().size() == 1; }));
        EXPECT_EQ(boxes.Boxes()[0].text, "CommTest: Other program reported an error:\n\n\"it broke\"");
    }
}
