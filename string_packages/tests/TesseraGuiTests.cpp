// Drives Tessera.exe under wine: start-up, the main dialog's rows and
// fields, the package commands with their SourceSafe questions against the
// stand-in server, the clipboard copies and the exports.
#include "HeaderExport.h"
#include "PackageTestFixture.h"
#include "Robot.h"
#include "RobotApp.h"
#include "Store.h"
#include "StringPackage.h"
#include "resource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char kConfigBody[] =
    "LANGUAGETABLE\r\n{\r\nenglish\r\nfrench\r\ngerman\r\n}\r\n"
    "FLAGTABLE\r\n{\r\nCheck_Length\r\nNo_Translation\r\nnull\r\nMenu_Text\r\n}\r\n";

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Tessera started for one test, killed if still running at the end.
class Tessera {
  public:
    bool Start(const std::string& args) { return m_process.Start(testsupport::ProgramFolder() + "Tessera.exe", args); }
    DWORD Pid() const { return m_process.Pid(); }
    // The main dialog (found once it is shown).
    HWND Main() {
        if (!m_main) m_main = robot::FindTopWindowPrefix("Tessera", Pid());
        return m_main;
    }
    // Presses button in the next box with caption and returns its text
    // ("" when none came).
    std::string Answer(const std::string& caption, int button = IDOK) {
        robot::MessageBoxInfo info;
        if (!robot::AnswerMessageBox(button, &info, caption, Pid())) return "";
        return info.text;
    }
    // No box with the caption comes within a moment.
    bool NoBox(const std::string& caption) { return robot::FindTopWindow(caption, "#32770", Pid(), 700) == nullptr; }
    bool Command(const std::vector<std::string>& path) { return robot::MenuCommand(Main(), path); }
    bool MenuEnabled(const std::vector<std::string>& path) { return robot::MenuItem(Main(), path).enabled; }
    std::string Title() { return robot::WindowText(Main()); }
    bool WaitTitle(const std::string& title) {
        return robot::WaitFor([&] { return Title() == title; }, 5000);
    }
    std::string Field(int id) { return robot::GetText(Main(), id); }
    bool WaitField(int id, const std::string& text) {
        return robot::WaitFor([&] { return Field(id) == text; }, 5000);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        int count = robot::ListCount(Main(), IDC_STRING_LIST);
        for (int i = 0; i < count; ++i) rows.push_back(robot::ListItem(Main(), IDC_STRING_LIST, i));
        return rows;
    }
    bool WaitRows(const std::vector<std::string>& rows) {
        return robot::WaitFor([&] { return Rows() == rows; }, 5000);
    }
    int Selected() {
        return static_cast<int>(SendMessageA(robot::Control(Main(), IDC_STRING_LIST), LB_GETCURSEL, 0, 0));
    }
    // Selects a row as the user does and waits until its string is shown.
    bool SelectRow(int row, const std::string& reference) {
        return robot::SelectListItem(Main(), IDC_STRING_LIST, row) && WaitField(IDC_STRING_REFERENCE, reference);
    }
    bool SelectLanguage(const std::string& name) {
        return robot::SelectComboItem(Main(), IDC_LANGUAGE, name) && WaitField(IDC_TEXT_LABEL, name + " Text:");
    }
    bool Exited() { return m_process.Wait(10000) == 0; }
    bool Running() const { return m_process.Running(); }

  private:
    robot::Process m_process;
    HWND m_main = nullptr;
};

class TesseraTest : public PackageTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(Path("skein/strings"));
        m_package = Path("skein\\strings\\Menu.sp");
        m_configPath = Path("Tessera.CFG");
        WriteConfig(false);
        WritePackage(m_package);
    }

    // The configuration, with the SourceSafe settings of the test's store.
    void WriteConfig(bool sourceSafe) {
        std::string body = kConfigBody;
        body += "CONFIGTABLE\r\n{\r\n$spdir \"" + Path("skein\\strings\\") + "\"\r\n";
        if (sourceSafe) body += "$sourcesafe_ini \"" + m_ini + "\"\r\n$sourcesafe_prj \"$/Game/\"\r\n";
        body += "}\r\n";
        WriteFile("Tessera.CFG", body);
    }

    // Four strings: slot 2 an original with a French text, slot 5 one that
    // needs no translation and holds a quote and a tab.
    void WritePackage(const std::string& path) {
        StringPackage package(m_context);
        package.SetID(2);
        package.SetReference("MENU");
        auto put = [&](int slot, const char* reference, const char* english, const char* french, uint32_t flags) {
            StringEntry& e = *package.Entry(slot);
            e.SetUsed(true);
            e.SetReference(reference);
            e.SetText(0, english);
            e.SetText(1, french);
            e.SetFlags(flags);
        };
        put(0, "NEW_GAME", "New Game", "Nouvelle partie", SP_FLAG4);
        put(1, "LOAD_GAME", "Load Game", "", 0);
        put(2, "OPTIONS", "Options", "Reglages", SP_FLAG_ORIGINAL);
        put(5, "QUIT", "Quit to \"Desktop\"\tnow", "", SP_FLAG2);
        ASSERT_TRUE(testsupport::WriteFileText(path, package.FileText(ALL_LANGUAGES)));
    }

    // A store holding the package as $/Game/skein/strings/Menu.sp, and the
    // configuration naming it.
    void PutUnderSourceSafe() {
        ASSERT_EQ(sourcesafe::Store::Create(m_ini, "data", false), sourcesafe::Status::Ok);
        sourcesafe::Store store;
        ASSERT_EQ(store.Open(m_ini, ""), sourcesafe::Status::Ok);
        sourcesafe::StoreItem project{"$", true};
        for (const char* name : {"Game", "skein", "strings"})
            ASSERT_EQ(store.NewSubProject(project, name, &project), sourcesafe::Status::Ok);
        ASSERT_EQ(store.Add(project, m_package), sourcesafe::Status::Ok);
        WriteConfig(true);
    }
    sourcesafe::Status CheckOutAs(const std::string& user) {
        sourcesafe::Store store;
        if (sourcesafe::Status s = store.Open(m_ini, user); s != sourcesafe::Status::Ok) return s;
        sourcesafe::StoreItem item;
        if (sourcesafe::Status s = store.GetItem(kItem, item); s != sourcesafe::Status::Ok) return s;
        return store.CheckOut(item, user.empty() ? m_package : Path(user + ".sp"));
    }
    sourcesafe::ItemRecord Record() {
        sourcesafe::Store store;
        sourcesafe::StoreItem item;
        sourcesafe::ItemRecord record;
        EXPECT_EQ(store.Open(m_ini, ""), sourcesafe::Status::Ok);
        EXPECT_EQ(store.GetItem(kItem, item), sourcesafe::Status::Ok);
        EXPECT_EQ(store.Record(item, record), sourcesafe::Status::Ok);
        return record;
    }
    std::string StoredVersion(int version) {
        sourcesafe::Store store;
        sourcesafe::StoreItem item;
        std::string text;
        EXPECT_EQ(store.Open(m_ini, ""), sourcesafe::Status::Ok);
        EXPECT_EQ(store.GetItem(kItem, item), sourcesafe::Status::Ok);
        EXPECT_EQ(store.Version(item, version, text), sourcesafe::Status::Ok);
        return text;
    }

    // Tessera on the configuration and the package.
    bool StartOnPackage(Tessera& app) {
        return app.Start(Quoted(m_configPath) + " " + Quoted(m_package)) && app.Main() &&
               app.WaitTitle("Tessera - " + m_package);
    }
    // The package as the test reads it (with the test's own copy of the configuration).
    std::unique_ptr<StringPackage> Read(const std::string& path) {
        m_config.Load(m_configPath);
        auto package = std::make_unique<StringPackage>(m_context);
        EXPECT_EQ(package->LoadFile(path, ALL_LANGUAGES, true), LoadResult::Complete) << path;
        return package;
    }

    static constexpr const char* kItem = "$/Game/skein/strings/Menu.sp";
    std::string m_ini = Path("vss\\srcsafe.ini");
    std::string m_package;
    std::string m_configPath;
};

// "Merge && Re-Export" as the menu shows it.
constexpr char kMergeItem[] = "Merge & Re-Export";

const std::vector<std::string> kEnglishRows = {"New Game", "Load Game", "Options", "Quit to \"Desktop\"\tnow"};

}  // namespace

TEST_F(TesseraTest, StartsWithoutAPackageAndOffersOnlyWhatNeedsNone) {
    Tessera app;
    ASSERT_TRUE(app.Start(""));
    ASSERT_NE(app.Main(), nullptr);
    EXPECT_EQ(app.Title(), "Tessera");
    for (const char* item : {"Save", "Save As...", "Properties", "C Header", "DS Header", "Export", kMergeItem}) {
        robot::MenuItemState state = robot::MenuItem(app.Main(), {"File", item});
        EXPECT_TRUE(state.found && !state.enabled) << item;
    }
    EXPECT_FALSE(app.MenuEnabled({"Search", "... for Reference"}));
    EXPECT_TRUE(app.MenuEnabled({"File", "Open"}));
    for (int id : {IDC_NEW_STRING, IDC_DELETE_STRING, IDC_STRING_LIST, IDC_TRANSLATED_TEXT, IDC_COPY_TASKLET})
        EXPECT_FALSE(robot::IsEnabled(app.Main(), id)) << id;
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_TRUE(app.Exited());
}

// The case of the paths is kept; a short argument is ignored; the
// configuration names the languages and the flag boxes.
TEST_F(TesseraTest, CommandLineOpensThePackageWithItsConfiguration) {
    Tessera app;
    ASSERT_TRUE(app.Start(Quoted(m_package) + " " + Quoted(m_configPath) + " ab"));
    ASSERT_NE(app.Main(), nullptr);
    EXPECT_TRUE(app.WaitTitle("Tessera - " + m_package)) << app.Title();
    EXPECT_TRUE(app.WaitRows(kEnglishRows));
    // The configuration was loaded before the package was opened.
    EXPECT_TRUE(app.NoBox("Load Config File"));
    std::vector<std::string> languages;
    for (int i = 0; i < robot::ComboCount(app.Main(), IDC_LANGUAGE); ++i)
        languages.push_back(robot::ComboItem(app.Main(), IDC_LANGUAGE, i));
    EXPECT_EQ(languages, std::vector<std::string>({"english", "french", "german"}));
    const struct {
        int id;
        const char* name;  // "" when hidden
    } flags[] = {{IDC_FLAG1, "Check_Length"},
                 {IDC_FLAG2, "No_Translation"},
                 {IDC_FLAG3, ""},
                 {IDC_FLAG4, "Menu_Text"},
                 {IDC_FLAG5, ""},
                 {IDC_FLAG9, ""}};
    for (const auto& f : flags) {
        HWND box = robot::Control(app.Main(), f.id);
        EXPECT_EQ(IsWindowVisible(box) != FALSE, *f.name != 0) << f.id;
        if (*f.name) EXPECT_EQ(robot::WindowText(box), f.name);
    }
    // The first string is shown: ID = package ID * 256 + slot.
    EXPECT_EQ(app.Selected(), 0);
    EXPECT_EQ(app.Field(IDC_STRING_ID), "512");
    EXPECT_EQ(app.Field(IDC_REFERENCE_LABEL), "MENU_NEW_GAME");
    EXPECT_TRUE(robot::IsChecked(app.Main(), IDC_FLAG4));
    ASSERT_TRUE(app.SelectRow(3, "QUIT"));
    EXPECT_EQ(app.Field(IDC_STRING_ID), "517");
    EXPECT_TRUE(robot::IsChecked(app.Main(), IDC_FLAG2));
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_TRUE(app.Exited());
}

TEST_F(TesseraTest, PackageWithoutConfigurationWarnsOnOpening) {
    Tessera app;
    ASSERT_TRUE(app.Start(Quoted(m_package)));
    EXPECT_EQ(app.Answer("Load Config File"),
              "No config file has been loaded. Load a config file now or you will be destroyed.");
    EXPECT_TRUE(app.WaitRows(kEnglishRows));
}

// A failed open says why; the package shown before stays, with its commands.
TEST_F(TesseraTest, FailedOpenSaysWhyAndKeepsThePackage) {
    WriteFile("notes.sp", "just some notes\r\n");
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.Command({"File", "Open"}));
    ASSERT_TRUE(robot::AnswerFileDialog(Path("notes.sp"), "", app.Pid()));
    EXPECT_EQ(app.Answer("Error"), "Could not open \"" + Path("notes.sp") + "\": it is not a string package");
    EXPECT_EQ(app.Title(), "Tessera - " + m_package);
    EXPECT_EQ(app.Rows(), kEnglishRows);
    EXPECT_TRUE(app.MenuEnabled({"File", "Save"}));
    EXPECT_TRUE(robot::IsEnabled(app.Main(), IDC_NEW_STRING));

    // Without a package to keep, the package commands stay off.
    Tessera missing;
    ASSERT_TRUE(missing.Start(Quoted(m_configPath) + " " + Quoted(Path("missing.sp"))));
    std::string box = missing.Answer("Error");
    EXPECT_EQ(box.rfind("Could not open \"" + Path("missing.sp") + "\": ", 0), 0u) << box;
    ASSERT_NE(missing.Main(), nullptr);
    EXPECT_EQ(missing.Title(), "Tessera");
    EXPECT_FALSE(missing.MenuEnabled({"File", "Save"}));
    EXPECT_FALSE(missing.MenuEnabled({"File", "Properties"}));
    EXPECT_FALSE(robot::IsEnabled(missing.Main(), IDC_NEW_STRING));
}

// Selecting strings and languages is no edit: leaving offers the check-in,
// not the undo that would replace the local file.
TEST_F(TesseraTest, BrowsingLeavesThePackageUnmodified) {
    PutUnderSourceSafe();
    ASSERT_EQ(CheckOutAs(""), sourcesafe::Status::Ok);
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.WaitRows(kEnglishRows));
    ASSERT_TRUE(app.SelectRow(1, "LOAD_GAME"));
    ASSERT_TRUE(app.SelectRow(3, "QUIT"));
    ASSERT_TRUE(app.SelectLanguage("french"));
    ASSERT_TRUE(app.SelectLanguage("english"));
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Warning", IDNO),
              "Since you've finished with the file:\n\n\"" + m_package + "\"\n\n...do you want to do a Check In?");
    EXPECT_TRUE(app.Exited());
}

// Leaving an edited package that is checked out offers to undo the check-out.
TEST_F(TesseraTest, LeavingAnEditedPackageOffersTheUndoCheckOut) {
    PutUnderSourceSafe();
    ASSERT_EQ(CheckOutAs(""), sourcesafe::Status::Ok);
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_NOTES, "dropped"));
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Quit", IDYES), "String Package has not been saved!  Are you sure you want to exit?");
    EXPECT_EQ(app.Answer("Warning", IDYES), "Since you've decided to lose changes on the file:\n\n\"" + m_package +
                                                "\"\n\n...do you want to Undo Checkout as well?");
    EXPECT_TRUE(app.Exited());
    EXPECT_TRUE(Record().checkouts.empty());
}

// An edit saved through the check-out question and checked in on leaving:
// the store holds it as version 2.
TEST_F(TesseraTest, SavedEditIsCheckedOutAndInThroughSourceSafe) {
    PutUnderSourceSafe();
    Tessera app;
    ASSERT_TRUE(app.Start(Quoted(m_configPath) + " " + Quoted(m_package)));
    EXPECT_EQ(app.Answer("Warning", IDNO),
              "The file \"" + m_package + "\"\n\n...is under SourceSafe control, check it out now?");
    ASSERT_TRUE(app.WaitTitle("Tessera - " + m_package));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_TRANSLATED_TEXT, "Start a New Game"));
    ASSERT_TRUE(app.WaitRows({"New Game", "Load Game", "Options", kEnglishRows[3]}));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string box = app.Answer("Warning", IDYES);
    EXPECT_NE(box.find("...needs to be checked out so I can save over it"), std::string::npos) << box;
    ASSERT_TRUE(robot::WaitFor([&] { return Record().checkouts.size() == 1; }));
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Warning", IDYES),
              "Since you've finished with the file:\n\n\"" + m_package + "\"\n\n...do you want to do a Check In?");
    EXPECT_TRUE(app.Exited());
    EXPECT_TRUE(Record().checkouts.empty());
    EXPECT_EQ(Read(m_package)->Entry(0)->Text(0), "Start a New Game");
    EXPECT_EQ(StoredVersion(2), testsupport::ReadFileText(m_package));
}

// Another user's check-out refuses the save with its box; the file stays.
TEST_F(TesseraTest, SaveIsRefusedWhileAnotherUserHasTheFile) {
    PutUnderSourceSafe();
    ASSERT_EQ(CheckOutAs("other"), sourcesafe::Status::Ok);
    std::string before = testsupport::ReadFileText(m_package);
    Tessera app;
    ASSERT_TRUE(app.Start(Quoted(m_configPath) + " " + Quoted(m_package)));
    std::string box = app.Answer("Warning", IDYES);
    EXPECT_EQ(box.rfind("Warning: File \"" + m_package + "\" is checked out by:\n\nother\n", 0), 0u) << box;
    ASSERT_TRUE(app.WaitTitle("Tessera - " + m_package));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_NOTES, "changed"));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    box = app.Answer("Error");
    EXPECT_NE(box.find("Tough luck matey!....(bwahahahaha!!!!!)"), std::string::npos) << box;
    EXPECT_EQ(app.Answer("Save"), "Could not create file '" + m_package +
                                      "'!  File has NOT been saved! Perhaps it hasn't been checked out.");
    EXPECT_EQ(testsupport::ReadFileText(m_package), before);
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Quit", IDYES), "String Package has not been saved!  Are you sure you want to exit?");
    EXPECT_TRUE(app.Exited());
}

// Without SourceSafe a write-protected file is left alone, and Save As to it
// keeps the package on its own path.
TEST_F(TesseraTest, WriteProtectedFileIsNotSavedOver) {
    std::string locked = Path("skein\\strings\\locked.sp");
    WritePackage(locked);
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(m_package.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string before = testsupport::ReadFileText(m_package);
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_NOTES, "changed"));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    // The SourceSafe layer's own box about the missing set-up may come first.
    std::string box = app.Answer("Error");
    if (box.rfind("SourceSafe: ", 0) == 0) box = app.Answer("Error");
    EXPECT_NE(box.find("is write-protected, but you don't appear to have SourceSafe set up properly"),
              std::string::npos)
        << box;
    EXPECT_EQ(app.Answer("Save"), "Could not create file '" + m_package +
                                      "'!  File has NOT been saved! Perhaps it hasn't been checked out.");
    EXPECT_EQ(testsupport::ReadFileText(m_package), before);

    ASSERT_TRUE(app.Command({"File", "Save As..."}));
    // The file dialog waits for its own overwrite question, then Tessera refuses.
    robot::AnswerFileDialog(locked, "", app.Pid(), 3000);
    EXPECT_EQ(app.Answer("Error", IDYES).rfind("File already exists", 0), 0u);
    box = app.Answer("Error");
    EXPECT_NE(box.find("is write-protected"), std::string::npos) << box;
    EXPECT_EQ(app.Answer("Save As"), "Could not create file '" + locked + "'!  File has NOT been saved!");
    EXPECT_EQ(app.Title(), "Tessera - " + m_package);
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(m_package.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Save As an export writes the export; the package keeps its path and Save
// writes the package there.
TEST_F(TesseraTest, SaveAsExportKeepsThePackagePath) {
    std::string exportPath = Path("copy.spe");
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.Command({"File", "Save As..."}));
    ASSERT_TRUE(robot::AnswerFileDialog(exportPath, "", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return std::filesystem::exists(exportPath); }));
    EXPECT_TRUE(app.NoBox("Save As"));
    EXPECT_EQ(app.Title(), "Tessera - " + m_package);
    std::string exported = testsupport::ReadFileText(exportPath);

    ASSERT_TRUE(robot::SetText(app.Main(), IDC_TRANSLATED_TEXT, "Begin"));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::WaitFor([&] { return Read(m_package)->Entry(0)->Text(0) == "Begin"; }));
    EXPECT_EQ(testsupport::ReadFileText(exportPath), exported);
    // Saved: leaving asks nothing.
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_TRUE(app.Exited());
}

// A cancelled New or Open leaves the package, and its check-out, as it was.
TEST_F(TesseraTest, CancelledNewAndOpenKeepThePackage) {
    PutUnderSourceSafe();
    ASSERT_EQ(CheckOutAs(""), sourcesafe::Status::Ok);
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.Command({"File", "New"}));
    HWND properties = robot::FindTopWindow("Properties", "#32770", app.Pid());
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(robot::Click(properties, IDCANCEL));
    ASSERT_TRUE(robot::WaitGone(properties));
    ASSERT_TRUE(app.Command({"File", "Open"}));
    ASSERT_TRUE(robot::CancelFileDialog("", app.Pid()));
    EXPECT_TRUE(app.NoBox("Warning"));
    EXPECT_EQ(Record().checkouts.size(), 1u);
    EXPECT_EQ(app.Rows(), kEnglishRows);
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_NE(app.Answer("Warning", IDNO).find("do you want to do a Check In?"), std::string::npos);
    EXPECT_TRUE(app.Exited());
    EXPECT_EQ(Record().checkouts.size(), 1u);
}

// A configuration load asks before dropping an edited package, and after it
// nothing that needs a package is offered.
TEST_F(TesseraTest, LoadConfigAsksBeforeDroppingAnEditedPackage) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_NOTES, "unsaved"));
    ASSERT_TRUE(app.Command({"File", "Load Config File"}));
    EXPECT_EQ(app.Answer("Load Config File", IDNO),
              "String Package has not been saved!  Are you sure you want to load a new config file?");
    EXPECT_EQ(app.Title(), "Tessera - " + m_package);
    ASSERT_TRUE(app.Command({"File", "Load Config File"}));
    app.Answer("Load Config File", IDYES);
    EXPECT_EQ(app.Answer("Warning", IDNO), "Use \"s:\\bin\\tessera.cfg\"?");
    ASSERT_TRUE(robot::AnswerFileDialog(m_configPath, "", app.Pid()));
    ASSERT_TRUE(app.WaitTitle("Tessera"));
    EXPECT_TRUE(app.Rows().empty());
    EXPECT_TRUE(app.Field(IDC_STRING_REFERENCE).empty());
    EXPECT_FALSE(robot::IsEnabled(app.Main(), IDC_NEW_STRING));
    EXPECT_FALSE(app.MenuEnabled({"File", "Save"}));
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_TRUE(app.Exited());
}

// A search jump stores the pending edit and moves the highlight with the
// string, so Delete removes the string found.
TEST_F(TesseraTest, SearchJumpStoresTheEditAndMovesTheHighlight) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.SelectLanguage("french"));
    ASSERT_TRUE(app.WaitRows({"New Game", "* Load Game", kEnglishRows[3]}));
    ASSERT_TRUE(app.SelectRow(0, "NEW_GAME"));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_TRANSLATED_TEXT, "Partie neuve"));
    ASSERT_TRUE(app.Command({"Search", "... for Reference"}));
    HWND search = robot::FindTopWindow("Reference Search ", "#32770", app.Pid());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(robot::GetText(search, 1033), "( Don't include \"MENU_\" in the search )");
    ASSERT_TRUE(robot::SetText(search, 1025, "quit"));
    ASSERT_TRUE(robot::Click(search, 1026));
    ASSERT_TRUE(robot::WaitGone(search));
    ASSERT_TRUE(app.WaitField(IDC_STRING_REFERENCE, "QUIT"));
    EXPECT_EQ(app.Selected(), 2);
    ASSERT_TRUE(robot::Click(app.Main(), IDC_DELETE_STRING));
    ASSERT_TRUE(app.WaitRows({"New Game", "* Load Game"}));
    ASSERT_TRUE(app.SelectRow(0, "NEW_GAME"));
    EXPECT_EQ(app.Field(IDC_TRANSLATED_TEXT), "Partie neuve");

    // The text search finds by English text, ignoring case when asked.
    ASSERT_TRUE(app.Command({"Search", "... for String-Text"}));
    search = robot::FindTopWindow("Search Text", "#32770", app.Pid());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(robot::SetText(search, 1028, "load"));
    ASSERT_TRUE(robot::SetCheck(search, 1030, true));
    ASSERT_TRUE(robot::Click(search, 1027));
    ASSERT_TRUE(robot::WaitGone(search));
    EXPECT_TRUE(app.WaitField(IDC_STRING_REFERENCE, "LOAD_GAME"));
    EXPECT_EQ(app.Selected(), 1);
}

// After Delete the next string is shown and nothing is stored into the
// cleared slot.
TEST_F(TesseraTest, DeleteShowsTheNextStringAndKeepsTheSlotEmpty) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.SelectRow(1, "LOAD_GAME"));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_DELETE_STRING));
    ASSERT_TRUE(app.WaitField(IDC_STRING_REFERENCE, "OPTIONS"));
    EXPECT_EQ(app.Selected(), 1);
    EXPECT_EQ(app.Rows(), std::vector<std::string>({"New Game", "Options", kEnglishRows[3]}));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::WaitFor([&] { return !Read(m_package)->Entry(1)->IsUsed(); }));
    auto saved = Read(m_package);
    EXPECT_EQ(saved->UsedCount(), 3);
    EXPECT_EQ(saved->Entry(2)->Reference(), "OPTIONS");
    EXPECT_EQ(saved->Entry(2)->Text(0), "Options");
}

// The reference label and the Tasklet snippet, read back from the clipboard:
// the text is escaped and, after a clash, the snippet names the renamed string.
TEST_F(TesseraTest, ClipboardCopiesTheLabelAndTheTaskletSnippet) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.SelectRow(3, "QUIT"));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_COPY_LABEL));
    EXPECT_TRUE(robot::WaitFor([] { return robot::ClipboardText() == "MENU_QUIT"; }));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_COPY_TASKLET));
    const std::string quit =
        "//(TSKL)\nrem ( \"Invoke Tessera text:   [   Quit to 'Desktop'now   ]\" );\nset ( "
        "/*@SET_TYPES*/ \"SET_PRINT_TOKEN\", \"MENU_QUIT\" );\n";
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ClipboardText() == quit; })) << robot::ClipboardText();

    ASSERT_TRUE(app.SelectRow(0, "NEW_GAME"));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_STRING_REFERENCE, "QUIT"));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_COPY_TASKLET));
    EXPECT_EQ(app.Answer("Warning"),
              "Reference changed to \"QUIT_NOCLASH1\" to avoid clash with another of same name!");
    const std::string renamed =
        "//(TSKL)\nrem ( \"Invoke Tessera text:   [   New Game   ]\" );\nset ( "
        "/*@SET_TYPES*/ \"SET_PRINT_TOKEN\", \"MENU_QUIT_NOCLASH1\" );\n";
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ClipboardText() == renamed; })) << robot::ClipboardText();
    // Stored once: moving on warns no more.
    ASSERT_TRUE(app.SelectRow(1, "LOAD_GAME"));
    EXPECT_TRUE(app.NoBox("Warning"));
}

// The French view: its label and texts, "* " before what needs translating,
// originals with a translation hidden until Show All.
TEST_F(TesseraTest, LanguageViewsAndShowAll) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.SelectLanguage("french"));
    EXPECT_TRUE(app.WaitRows({"New Game", "* Load Game", kEnglishRows[3]}));
    EXPECT_EQ(app.Field(IDC_TRANSLATED_TEXT), "Nouvelle partie");
    EXPECT_EQ(app.Field(IDC_TEXT_LENGTH), "15");
    EXPECT_EQ(app.Field(IDC_ENGLISH_TEXT), "New Game");
    ASSERT_TRUE(app.Command({"Options", "Show All"}));
    EXPECT_TRUE(app.WaitRows({"New Game", "* Load Game", "Options", kEnglishRows[3]}));
    EXPECT_TRUE(robot::MenuItem(app.Main(), {"Options", "Show All"}).checked);
    ASSERT_TRUE(app.SelectRow(2, "OPTIONS"));
    EXPECT_EQ(app.Field(IDC_TRANSLATED_TEXT), "Reglages");

    // Removing the translations marks the row.
    ASSERT_TRUE(app.SelectRow(0, "NEW_GAME"));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_DELETE_FOREIGN));
    EXPECT_EQ(app.Answer("Warning", IDYES),
              "Warning: This will delete all the non-english versions of the "
              "currently-selected string, proceed?");
    EXPECT_TRUE(app.WaitRows({"* New Game", "* Load Game", "Options", kEnglishRows[3]}));
    EXPECT_EQ(app.Field(IDC_TRANSLATED_TEXT), "");
}

// References are upper case and refuse blanks; New adds a string in slot order.
TEST_F(TesseraTest, ReferenceFieldAndNewString) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(robot::Click(app.Main(), IDC_NEW_STRING));
    ASSERT_TRUE(app.WaitRows({"New Game", "Load Game", "Options", "New Text", kEnglishRows[3]}));
    EXPECT_EQ(app.Selected(), 3);
    EXPECT_EQ(app.Field(IDC_STRING_ID), "515");
    HWND reference = robot::Control(app.Main(), IDC_STRING_REFERENCE);
    ASSERT_TRUE(robot::TypeChars(reference, "go on"));
    EXPECT_TRUE(app.WaitField(IDC_STRING_REFERENCE, "GOON"));
    EXPECT_EQ(app.Field(IDC_REFERENCE_LABEL), "MENU_GOON");
    // Enter and Escape in a field do not close the program.
    ASSERT_TRUE(robot::PressKey(reference, VK_RETURN));
    ASSERT_TRUE(robot::PressKey(reference, VK_ESCAPE));
    Sleep(300);
    EXPECT_TRUE(app.Running());
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Quit", IDYES), "String Package has not been saved!  Are you sure you want to exit?");
    EXPECT_TRUE(app.Exited());
}

// The C and DS headers and the French export, as the package code writes them.
TEST_F(TesseraTest, ExportsAreWritten) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    auto package = Read(m_package);
    const struct {
        const char* item;
        std::string path;
        std::string expected;
    } headers[] = {
        {"C Header", Path("menu.h"), CHeaderText(*package, Path("menu.h"))},
        {"DS Header", Path("menu.ds"), DsHeaderText(*package, Path("menu.ds"))},
    };
    for (const auto& h : headers) {
        ASSERT_TRUE(app.Command({"File", h.item}));
        ASSERT_TRUE(robot::AnswerFileDialog(h.path, "", app.Pid()));
        EXPECT_TRUE(robot::WaitFor([&] { return testsupport::ReadFileText(h.path) == h.expected; })) << h.item;
    }
    ASSERT_TRUE(app.SelectLanguage("french"));
    ASSERT_TRUE(app.Command({"File", "Export"}));
    ASSERT_TRUE(robot::AnswerFileDialog(Path("menu.spe"), "", app.Pid()));
    ASSERT_TRUE(package->Save(Path("expected.spe"), 1, false, true));
    std::string expected = testsupport::ReadFileText(Path("expected.spe"));
    EXPECT_TRUE(robot::WaitFor([&] { return testsupport::ReadFileText(Path("menu.spe")) == expected; }));
}

TEST_F(TesseraTest, SystemMenuShowsTheAboutBox) {
    Tessera app;
    ASSERT_TRUE(app.Start(""));
    ASSERT_NE(app.Main(), nullptr);
    PostMessageA(app.Main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = robot::FindTopWindow("About tessera", "#32770", app.Pid());
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    // The close box goes the way of Exit.
    ASSERT_TRUE(robot::Close(app.Main()));
    EXPECT_TRUE(app.Exited());
}

// The log window of a batch tool: its text once the tool is done, then OK.
std::string FinishedLog(Tessera& app, const std::string& lastLine) {
    HWND log = robot::FindTopWindow("Processing...", "#32770", app.Pid());
    if (!log) return "";
    std::string text;
    robot::WaitFor([&] { return (text = robot::GetText(log, 1022)).find(lastLine) != std::string::npos; });
    robot::Click(log, IDOK);
    robot::WaitGone(log);
    return text;
}

// A merge rewrites the open package: the editor reads it again (asking
// first, as it holds an edit), so a later save keeps the translations.
TEST_F(TesseraTest, MergeReloadsTheOpenPackage) {
    std::filesystem::create_directories(Path("skein/returned"));
    {
        auto returned = Read(m_package);
        returned->Entry(1)->SetText(1, "Charger");
        ASSERT_TRUE(returned->Save(Path("skein\\returned\\menu.spe"), 1, false, true));
    }
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(robot::SetText(app.Main(), IDC_NOTES, "unsaved"));
    ASSERT_TRUE(app.Command({"File", kMergeItem}));
    EXPECT_NE(app.Answer("Information").find("to tell the merger/re-export code which dir to use"), std::string::npos);
    ASSERT_TRUE(robot::AnswerFileDialog(Path("skein\\returned\\any.spe"), "", app.Pid()));
    std::string log = FinishedLog(app, "Lines Added:");
    EXPECT_NE(log.find("Import Language is french"), std::string::npos) << log;
    EXPECT_NE(log.find("Text Lines Translated: 3"), std::string::npos) << log;
    EXPECT_EQ(app.Answer("Merge & Re-Export", IDYES).rfind("The merge has rewritten \"" + m_package + "\"", 0), 0u);
    ASSERT_TRUE(app.SelectLanguage("french"));
    EXPECT_TRUE(app.WaitRows({"New Game", "Load Game", kEnglishRows[3]}));
    ASSERT_TRUE(app.SelectRow(1, "LOAD_GAME"));
    EXPECT_EQ(app.Field(IDC_TRANSLATED_TEXT), "Charger");
    EXPECT_EQ(app.Field(IDC_NOTES), "");
    // Reloaded, nothing is unsaved.
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_TRUE(app.Exited());
    EXPECT_EQ(Read(m_package)->Entry(1)->Text(1), "Charger");
}

TEST_F(TesseraTest, CheckFillsTheLogWindow) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.Command({"Options", "Check"}));
    std::string log = FinishedLog(app, "Errors:");
    EXPECT_EQ(log.rfind("Check For Errors\r\nFiles: " + Path("skein\\strings\\") + "*.sp\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("\tChecking menu.sp...\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("( 3/4 strings untranslated, 4 untranslated language variants)"), std::string::npos) << log;
    EXPECT_TRUE(robot::WaitFor([&] { return robot::IsEnabled(app.Main(), IDC_STRING_LIST); }));
}

// Properties: Generate Unique ID proposes a free ID from the folder's
// packages; OK stores it and the reference, which the labels then use.
TEST_F(TesseraTest, PropertiesStoreTheGeneratedIdAndReference) {
    Tessera app;
    ASSERT_TRUE(StartOnPackage(app));
    ASSERT_TRUE(app.Command({"File", "Properties"}));
    HWND properties = robot::FindTopWindow("Properties", "#32770", app.Pid());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(robot::GetText(properties, 1006), "2");
    ASSERT_TRUE(robot::Click(properties, 1034));
    std::string log = FinishedLog(app, "Recommended (unused) ID = 1");
    EXPECT_NE(log.find("Recommended (unused) ID = 1"), std::string::npos) << log;
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(properties, 1006) == "1"; }));
    ASSERT_TRUE(robot::SetText(properties, 1007, "MAIN"));
    ASSERT_TRUE(robot::Click(properties, IDOK));
    ASSERT_TRUE(robot::WaitGone(properties));
    EXPECT_TRUE(app.WaitField(IDC_REFERENCE_LABEL, "MAIN_NEW_GAME"));
    EXPECT_EQ(app.Field(IDC_STRING_ID), "256");
    ASSERT_TRUE(app.Command({"File", "Exit"}));
    EXPECT_EQ(app.Answer("Quit", IDNO), "String Package has not been saved!  Are you sure you want to exit?");
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::WaitFor([&] { return Read(m_package)->ID() == 1; }));
    EXPECT_EQ(Read(m_package)->Reference(), "MAIN");
}
