// The editor's SourceSafe layer against the registered stand-in server.
#include "AutomationSourceSafe.h"
#include "Merge.h"
#include "PackageTestFixture.h"
#include "Store.h"
#include "StringPackage.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

namespace {

using ObjectCountFn = LONG(STDMETHODCALLTYPE*)();

// A missing file gives INVALID_FILE_ATTRIBUTES, which has all bits set, so without the first test
// it would count as read-only.
bool ReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// While alive, this thread's activation context maps the program id
// "SourceSafe" to a class whose server is nowhere: the automation server is
// not registered, for this process only.
class UnregisteredServer {
  public:
    explicit UnregisteredServer(const std::string& folder) {
        std::string manifest = folder + "unregistered.manifest";
        // The manifest has to be on disk before CreateActCtxA, which reads it from the path in
        // lpSource.
        testsupport::WriteFileText(
            manifest,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
            "  <assemblyIdentity type=\"win32\" name=\"Unregistered.SourceSafe\" version=\"1.0.0.0\"/>\n"
            "  <file name=\"no_sourcesafe_server.dll\">\n"
            "    <comClass clsid=\"{6C1E0F52-7B1D-4C39-9E41-2A0D5F3B8C17}\" progid=\"SourceSafe\"\n"
            "              threadingModel=\"Apartment\"/>\n"
            "  </file>\n"
            "</assembly>\n");
        ACTCTXA context{};
        context.cbSize = sizeof context;
        context.lpSource = manifest.c_str();
        m_context = CreateActCtxA(&context);
        if (m_context != INVALID_HANDLE_VALUE && !ActivateActCtx(m_context, &m_cookie)) {
            // When activation fails the context is released here and the handle marked invalid, so
            // Active reports false and the destructor does not release it again.
            ReleaseActCtx(m_context);
            m_context = INVALID_HANDLE_VALUE;
        }
    }
    ~UnregisteredServer() {
        if (m_context == INVALID_HANDLE_VALUE) return;
        // Deactivation comes before the release and must happen on the activating thread, with
        // this context still the topmost one there. The scope of the object takes care of both.
        DeactivateActCtx(0, m_cookie);
        ReleaseActCtx(m_context);
    }
    // A copy would deactivate the same cookie and release the same handle a second time.
    UnregisteredServer(const UnregisteredServer&) = delete;
    UnregisteredServer& operator=(const UnregisteredServer&) = delete;
    bool Active() const { return m_context != INVALID_HANDLE_VALUE; }

  private:
    HANDLE m_context = INVALID_HANDLE_VALUE;
    ULONG_PTR m_cookie = 0;
};

// SSUSER set for the life of the object, then as it was.
class UserSetting {
  public:
    explicit UserSetting(const std::string& name) {
        const char* before = std::getenv("SSUSER");
        // Copied at once, because the pointer from getenv may not survive the _putenv below.
        m_before = before ? before : "";
        _putenv(("SSUSER=" + name).c_str());
    }
    // If the variable was not set before, m_before is empty, and "SSUSER=" removes the variable
    // again.
    ~UserSetting() { _putenv(("SSUSER=" + m_before).c_str()); }
    UserSetting(const UserSetting&) = delete;
    UserSetting& operator=(const UserSetting&) = delete;

  private:
    std::string m_before;
};

// Runs the SourceSafe object of the fixture on the automation layer and checks after each test
// that the server has no objects left.
class AutomationTest : public PackageTest {
  protected:
    void SetUp() override {
        // Held loaded so the server's object count can be read after COM lets go.
        m_server = LoadLibraryA((testsupport::ProgramFolder() + "sourcesafe_server.dll").c_str());
        ASSERT_NE(m_server, nullptr);
        m_objectCount = reinterpret_cast<ObjectCountFn>(GetProcAddress(m_server, "SourceSafeObjectCount"));
        ASSERT_NE(m_objectCount, nullptr);
        m_sourceSafe.SetLayer(&m_layer);
    }
    // GoogleTest calls this even when SetUp failed, hence the null checks. The order matters: the
    // connection lets go of its server objects, then the count is read through a function inside
    // the DLL, and the DLL is freed last.
    void TearDown() override {
        m_layer.DropConnection();
        // m_layer is destroyed before the members of the base fixture, so m_sourceSafe must not
        // keep pointing to it.
        m_sourceSafe.SetLayer(nullptr);
        if (m_objectCount) EXPECT_EQ(m_objectCount(), 0);
        if (m_server) FreeLibrary(m_server);
    }

    // A store at ini with $/Game/skein/strings/menu.sp, and the local copy.
    void MakeStore(bool multiple) {
        // With multiple set, several users can have the same file checked out at once; the tests
        // about a refused check-out pass false.
        ASSERT_EQ(sourcesafe::Store::Create(m_ini, "data", multiple), sourcesafe::Status::Ok);
        std::filesystem::create_directories(Path("skein/strings"));
        WriteFile("skein/strings/menu.sp", "v1");
        sourcesafe::Store store;
        ASSERT_EQ(store.Open(m_ini, "seed"), sourcesafe::Status::Ok);
        sourcesafe::StoreItem project{"$", true};
        for (const char* name : {"Game", "skein", "strings"})
            ASSERT_EQ(store.NewSubProject(project, name, &project), sourcesafe::Status::Ok);
        ASSERT_EQ(store.Add(project, m_local), sourcesafe::Status::Ok);
        m_sourceSafe.SS_SetIniPath(m_ini);
        // With this root, m_local maps to $/Game/skein/strings/menu.sp, the item added above.
        m_sourceSafe.SS_SetProjectRoot("$/Game/");
    }

    AutomationSourceSafe m_layer{m_sourceSafe, m_messages};
    std::string m_ini = Path("srcsafe.ini");
    std::string m_local = Path("skein/strings/menu.sp");
    HMODULE m_server = nullptr;
    ObjectCountFn m_objectCount = nullptr;
};

// Lets the connection fail at the INI file, at the project and at the server class, and expects
// one box for each pair of settings however often the layer is asked.
TEST_F(AutomationTest, FailedConnectionShowsItsBoxOncePerSettings) {
    MakeStore(false);
    const struct {
        std::string ini, root, box;
        bool unregistered;
    } cases[] = {
        {Path("none.ini"), "$/Game/", "SourceSafe: Failed during open of INI file \"" + Path("none.ini") + "\"", false},
        {m_ini, "$/Nowhere/", "SourceSafe: Failed to set current project to \"$/Nowhere/\"", false},
        {m_ini, "$/Game/", "SourceSafe: Failed to get ClassFactory interface", true},
    };
    for (const auto& c : cases) {
        m_ui.boxes.clear();
        // Lives for one pass of the loop, so the server class is hidden in the third case and
        // found again after the loop.
        std::optional<UnregisteredServer> unregistered;
        if (c.unregistered) {
            unregistered.emplace(Folder());
            ASSERT_TRUE(unregistered->Active()) << GetLastError();
        }
        // Every case differs from the settings before it in at least one value, so SetSetting
        // drops the connection and the layer starts afresh.
        m_sourceSafe.SS_SetIniPath(c.ini);
        m_sourceSafe.SS_SetProjectRoot(c.root);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(m_sourceSafe.SS_Available());
        EXPECT_FALSE(m_sourceSafe.SS_CheckOutFile(m_local));
        // Four requests were made, three directly and one through SS_CheckOutFile, yet one box is
        // expected.
        ASSERT_EQ(m_ui.boxes.size(), 1u) << c.box;
        EXPECT_EQ(m_ui.boxes[0].text, c.box);
        EXPECT_EQ(m_objectCount(), 0);
    }
    // These are the settings of the third case, so SetSetting drops nothing here. The layer has to
    // try again by itself after a failed connection.
    m_sourceSafe.SS_SetIniPath(m_ini);
    m_sourceSafe.SS_SetProjectRoot("$/Game/");
    EXPECT_TRUE(m_sourceSafe.SS_Available());
    EXPECT_TRUE(m_sourceSafe.SS_IsUnderControl(m_local));
}

// Follows the local file through two check-outs: it must be writable while checked out and
// read-only after the check-in and after the undo.
TEST_F(AutomationTest, CheckOutInUndoAndTheReadOnlyBit) {
    MakeStore(false);
    m_messages.OpenProcessingLog();
    EXPECT_TRUE(m_sourceSafe.SS_IsUnderControl(m_local));
    EXPECT_FALSE(m_sourceSafe.SS_IsCheckedOut(m_local));
    ASSERT_TRUE(m_sourceSafe.SS_CheckOutFile(m_local));
    EXPECT_FALSE(ReadOnly(m_local));
    EXPECT_TRUE(m_sourceSafe.SS_IsCheckedOut(m_local));
    EXPECT_TRUE(m_sourceSafe.SS_IsCheckedOutByMe(m_local));
    WriteFile("skein/strings/menu.sp", "v2");
    ASSERT_TRUE(m_sourceSafe.SS_CheckInFile(m_local));
    EXPECT_TRUE(ReadOnly(m_local));
    // Nothing is checked out any more, so this second check-in fails and shows the box tested at
    // the end.
    EXPECT_FALSE(m_sourceSafe.SS_CheckInFile(m_local));
    ASSERT_TRUE(m_sourceSafe.SS_CheckOutFile(m_local));
    SetFileAttributesA(m_local.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFile("skein/strings/menu.sp", "edited");
    ASSERT_TRUE(m_sourceSafe.SS_UndoCheckOutFile(m_local));
    // The undo brings back the text last checked in, "v2", and discards "edited".
    EXPECT_EQ(ReadFile(m_local), "v2");
    EXPECT_TRUE(ReadOnly(m_local));
    ASSERT_FALSE(m_ui.boxes.empty());
    EXPECT_EQ(m_ui.boxes[0].text, "SourceSafe: Error during _CheckIn() for file \"$/Game/skein/strings/menu.sp\"");
    // The log keeps only the latest status line.
    EXPECT_EQ(m_messages.LogText(), "SourceSafe: Ready\r\n");
}

TEST_F(AutomationTest, TwoUsersAreListedWithBothNames) {
    MakeStore(true);
    sourcesafe::Store bob;
    ASSERT_EQ(bob.Open(m_ini, "bob"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(bob.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    // The second user's working copy goes to a path of its own, so m_local stays as it is.
    ASSERT_EQ(bob.CheckOut(item, Path("bob.sp")), sourcesafe::Status::Ok);
    std::string users;
    int count = 0;
    ASSERT_TRUE(m_sourceSafe.SS_ListCheckOuts(m_local, users, count));
    EXPECT_EQ(count, 1);
    // A check-out by someone else is listed but does not count as the user's own.
    EXPECT_FALSE(m_sourceSafe.SS_IsCheckedOutByMe(m_local));
    ASSERT_TRUE(m_sourceSafe.SS_CheckOutFile(m_local));
    ASSERT_TRUE(m_sourceSafe.SS_ListCheckOuts(m_local, users, count));
    EXPECT_EQ(count, 2);
    // Names come in the order of the check-outs, each ending in a line feed.
    EXPECT_EQ(users, "bob\n" + sourcesafe::DefaultUserName() + "\n");
    EXPECT_TRUE(m_sourceSafe.SS_IsCheckedOutByMe(m_local));
}

// The store has $/Game/skein but neither new nor deep below it, so adding the file must create
// both.
TEST_F(AutomationTest, AddCreatesMissingSubProjectsTopDown) {
    MakeStore(false);
    std::filesystem::create_directories(Path("skein/new/deep"));
    WriteFile("skein/new/deep/x.sp", "x");
    ASSERT_TRUE(m_sourceSafe.SS_AddToDatabase(Path("skein/new/deep/x.sp")));
    EXPECT_TRUE(m_sourceSafe.SS_IsUnderControl(Path("skein/new/deep/x.sp")));
    // Adding the same file again fails. The single box counted next belongs to this call, so the
    // first add must have shown none.
    EXPECT_FALSE(m_sourceSafe.SS_AddToDatabase(Path("skein/new/deep/x.sp")));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "SourceSafe: Error during _Add() for file \"$/Game/skein/new/deep/x.sp\"");
    // Looks the item up in the store directly, not through the layer that added it.
    sourcesafe::Store store;
    ASSERT_EQ(store.Open(m_ini, "seed"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    EXPECT_EQ(store.GetItem("$/Game/skein/new/deep/x.sp", item), sourcesafe::Status::Ok);
}

// An exclusive check-out held by another user fails with its box.
TEST_F(AutomationTest, CheckOutRefusedWhileAnotherUserHasIt) {
    MakeStore(false);
    sourcesafe::Store bob;
    ASSERT_EQ(bob.Open(m_ini, "bob"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(bob.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    ASSERT_EQ(bob.CheckOut(item, Path("bob.sp")), sourcesafe::Status::Ok);
    // True for a check-out by any user; the next line asks about the user's own.
    EXPECT_TRUE(m_sourceSafe.SS_IsCheckedOut(m_local));
    EXPECT_FALSE(m_sourceSafe.SS_IsCheckedOutByMe(m_local));
    EXPECT_FALSE(m_sourceSafe.SS_CheckOutFile(m_local));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "SourceSafe: Error during _CheckOut() for file \"$/Game/skein/strings/menu.sp\"");
}

// The package code's load and save prompts, and the merge's pre-check,
// against a file another user has checked out.
TEST_F(AutomationTest, PackageFlowsStopAtAnotherUsersCheckOut) {
    MakeStore(false);
    sourcesafe::Store bob;
    ASSERT_EQ(bob.Open(m_ini, "bob"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(bob.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    ASSERT_EQ(bob.CheckOut(item, Path("bob.sp")), sourcesafe::Status::Ok);

    StringPackage package(m_context);
    // Answers the one question of the load with no, which has to end it as Aborted.
    m_ui.answers = {false};
    EXPECT_EQ(package.LoadFile(m_local, ALL_LANGUAGES, false), LoadResult::Aborted);
    ASSERT_EQ(m_ui.questions.size(), 1u);
    // rfind with position 0 tests whether the text starts with the given string.
    EXPECT_EQ(m_ui.questions[0].text.rfind("Warning: File \"" + m_local + "\" is checked out by:\n\nbob\n\n", 0), 0u);

    // With batch and exportFile both false the SourceSafe handling applies. Saving shows a box and
    // gives up, where loading asked a question.
    EXPECT_FALSE(package.Save(m_local, ALL_LANGUAGES, false, false));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(
        m_ui.boxes[0].text.rfind("File \"" + m_local + "\" is checked out by:\n\nbob\n\n... so you can't save", 0), 0u);
    EXPECT_EQ(ReadFile(m_local), "v1");

    std::filesystem::create_directories(Path("returned"));
    // A returned translation with English "A" and French "B" for slot 0, so the merge has
    // something to bring in.
    WriteFile("returned/menu.spe",
              "VERSION 1\r\nID 2\r\nCOUNT 1\r\nINDEX 0\r\n{\r\n   TEXT_LANGUAGE1 \"A\"\r\n"
              "   TEXT_LANGUAGE2 \"B\"\r\n}\r\n");
    SetLanguages({"english", "french"});
    EnglishDiffersDecision decision;
    MergeResults results =
        MergeTranslations(Path("returned") + "\\*.spe", Path("skein/strings") + "\\*.sp", 0, m_context, decision);
    EXPECT_FALSE(results.ran);
    // The first box is still the one from Save; the merge adds the second.
    ASSERT_EQ(m_ui.boxes.size(), 2u);
    EXPECT_NE(m_ui.boxes[1].text.find("... so you can't save over it...\r\n\r\nAborting merge..."), std::string::npos);
    // The merge stopped before touching anything: the target keeps its text and the returned file
    // is still in place.
    EXPECT_EQ(ReadFile(m_local), "v1");
    EXPECT_TRUE(std::filesystem::exists(Path("returned/menu.spe")));
}

}  // namespace

namespace {

// A user name outside ASCII comes back from the server as the store keeps it
// (system code page both ways), so the user's own check-out is found.
TEST_F(AutomationTest, AUserNameOutsideAsciiIsTheStoresName) {
    // The names below are spelled as Windows-1252 bytes, which would stand for other characters
    // under another system code page.
    ASSERT_EQ(GetACP(), 1252u);
    // Several check-outs must be possible, because the second user keeps the file throughout the
    // loop.
    MakeStore(true);
    sourcesafe::Store bob;
    ASSERT_EQ(bob.Open(m_ini, "bob"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(bob.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    ASSERT_EQ(bob.CheckOut(item, Path("bob.sp")), sourcesafe::Status::Ok);
    // U+00F6, U+0160 and U+20AC: the last two are not their code page byte.
    for (const std::string name : {"J\xf6rg", "\x8a\xe1rka", "Ren\xe9 \x80"}) {
        UserSetting user(name);
        // The server reads the user when a connection opens.
        m_layer.DropConnection();
        ASSERT_TRUE(m_sourceSafe.SS_CheckOutFile(m_local)) << name;
        sourcesafe::ItemRecord record;
        ASSERT_EQ(bob.Record(item, record), sourcesafe::Status::Ok);
        ASSERT_EQ(record.checkouts.size(), 2u);
        // Entry 0 is the second user's older check-out. The name is compared in the store's own
        // record here and as returned by the server below.
        EXPECT_EQ(record.checkouts[1].user, name);
        std::string users;
        int count = 0;
        ASSERT_TRUE(m_sourceSafe.SS_ListCheckOuts(m_local, users, count));
        EXPECT_EQ(users, "bob\n" + name + "\n");
        EXPECT_TRUE(m_sourceSafe.SS_IsCheckedOutByMe(m_local)) << name;
        // Takes the check-out back, so the next name again finds one other holder and the count of
        // 2 holds in each pass.
        ASSERT_TRUE(m_sourceSafe.SS_UndoCheckOutFile(m_local)) << name;
    }
    EXPECT_TRUE(m_ui.boxes.empty());
}

}  // namespace
