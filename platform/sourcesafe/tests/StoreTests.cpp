/*
 * Exercises the folder-backed store directly, on real files in a temporary folder. The fixture
 * opens the same store twice, as ann and as bob, so the tests can show what one user's action
 * means for the other. Both share nothing but the files on disk, so whatever bob sees of ann's
 * work has been read from there. Checks cover the returned status as well as what is left behind:
 * local file text, write protection, version count and recorded check-outs.
 */
#include "Store.h"

#include "SaveFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sourcesafe {
namespace {

using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;

// A null value removes the variable.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    // On Windows, setting an empty value removes the variable, so both branches treat null alike.
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// A store with the project $/Game/skein holding menu.sp (version 1 "v1").
class StoreTest : public testing::Test {
  protected:
    void SetUp() override { MakeStore(false); }

    // Create comes first because Open needs both the ini and the store folder. Both users open the
    // store while it is still empty, so bob's Store has to discover everything ann adds
    // afterwards.
    void MakeStore(bool multiple) {
        ASSERT_EQ(Store::Create(m_ini, "store", multiple), Status::Ok);
        ASSERT_EQ(m_ann.Open(m_ini, "ann"), Status::Ok);
        ASSERT_EQ(m_bob.Open(m_ini, "bob"), Status::Ok);
        StoreItem root;
        ASSERT_EQ(m_ann.GetItem("$", root), Status::Ok);
        StoreItem game;
        ASSERT_EQ(m_ann.NewSubProject(root, "Game", &game), Status::Ok);
        ASSERT_EQ(m_ann.NewSubProject(game, "skein", &m_skein), Status::Ok);
        ASSERT_TRUE(WriteFileText(m_seed, "v1"));
        // The stored file is called menu.sp after the seed's file name; m_menu receives its stored
        // path for the tests to use.
        ASSERT_EQ(m_ann.Add(m_skein, m_seed, &m_menu), Status::Ok);
    }

    // For lookups that must succeed; a failure is reported with the path, and an empty item comes
    // back.
    StoreItem Item(const Store& store, const std::string& path) {
        StoreItem item;
        EXPECT_EQ(store.GetItem(path, item), Status::Ok) << path;
        return item;
    }

    // Declared first because the paths below are built from it, and members are initialized in
    // declaration order.
    TempFolder m_folder;
    std::string m_ini = m_folder.File("srcsafe.ini");
    std::string m_seed = m_folder.File("menu.sp");
    std::string m_annLocal = m_folder.File("ann_menu.sp");
    std::string m_bobLocal = m_folder.File("bob_menu.sp");
    Store m_ann;
    Store m_bob;
    StoreItem m_skein;
    StoreItem m_menu;
};

// Four ways to have no store: no ini, an ini without Data_Path, a Data_Path naming a folder that
// does not exist, and a folder given in place of the ini.
TEST(StoreOpen, FailsWithoutIniOrStore) {
    TempFolder folder;
    Store store;
    EXPECT_EQ(store.Open(folder.File("missing.ini"), "ann"), Status::NoIni);
    ASSERT_TRUE(WriteFileText(folder.File("nodata.ini"), "; nothing\n"));
    EXPECT_EQ(store.Open(folder.File("nodata.ini"), "ann"), Status::NoIni);
    ASSERT_TRUE(WriteFileText(folder.File("gone.ini"), "Data_Path = gone\n"));
    EXPECT_EQ(store.Open(folder.File("gone.ini"), "ann"), Status::NoIni);
    EXPECT_EQ(store.Open(folder.Path(), "ann"), Status::NoIni);
    // A failed Open must leave the root empty, since IsOpen tests just that.
    EXPECT_FALSE(store.IsOpen());
}

TEST(StoreUser, SsUserWinsOverLoginName) {
    const char* saved = std::getenv("SSUSER");
    // Copied because changing the environment may invalidate the pointer getenv returned.
    std::string old = saved ? saved : "";
    SetEnv("SSUSER", "Carol");
    EXPECT_EQ(DefaultUserName(), "Carol");
    SetEnv("SSUSER", nullptr);
    EXPECT_NE(DefaultUserName(), "Carol");
    EXPECT_FALSE(DefaultUserName().empty());
    // Puts back the earlier state, including not set at all, so later tests see the environment
    // they started with.
    SetEnv("SSUSER", saved ? old.c_str() : nullptr);
}

TEST_F(StoreTest, ProjectsAndFilesMatchIgnoringCase) {
    StoreItem item = Item(m_ann, "$/GAME/Skein/MENU.SP");
    // The path comes back in its stored spelling, not as typed.
    EXPECT_EQ(item.path, "$/Game/skein/menu.sp");
    EXPECT_FALSE(item.isProject);
    EXPECT_TRUE(Item(m_ann, "$/game/").isProject);
    ASSERT_EQ(m_ann.SetCurrentProject("$/game"), Status::Ok);
    // A path without "$" is looked up below the current project, here $/Game.
    EXPECT_EQ(Item(m_ann, "skein/menu.sp").path, "$/Game/skein/menu.sp");
    EXPECT_EQ(m_ann.SetCurrentProject("$/Game/skein/menu.sp"), Status::NotAProject);
    EXPECT_EQ(m_ann.SetCurrentProject("$/Nowhere"), Status::NotFound);
}

// A store that has looked into a project still sees what another user adds
// there later, under its stored name.
TEST_F(StoreTest, FilesAddedByAnotherStoreAreFoundIgnoringCase) {
    // Makes bob's Store look into skein before ann adds to it, so the names it remembers for that
    // folder are out of date in the checks below.
    EXPECT_EQ(Item(m_bob, "$/game/SKEIN/Menu.sp").path, "$/Game/skein/menu.sp");
    StoreItem missing;
    EXPECT_EQ(m_bob.GetItem("$/Game/skein/HUD.sp", missing), Status::NotFound);
    std::string hud = m_folder.File("Hud.sp");
    ASSERT_TRUE(WriteFileText(hud, "hud"));
    ASSERT_EQ(m_ann.Add(m_skein, hud), Status::Ok);
    // Neither the remembered names nor the typed spelling match "Hud.sp" directly; the lookup has
    // to notice the new entry and still ignore case.
    EXPECT_EQ(Item(m_bob, "$/Game/skein/HUD.sp").path, "$/Game/skein/Hud.sp");
    EXPECT_EQ(Item(m_ann, "$/Game/skein/hud.SP").path, "$/Game/skein/Hud.sp");
    StoreItem sub;
    ASSERT_EQ(m_bob.NewSubProject(m_skein, "Menus", &sub), Status::Ok);
    // The reverse direction: bob made "Menus", and ann must be refused although her own Store did
    // not create it.
    EXPECT_EQ(m_ann.NewSubProject(m_skein, "MENUS", nullptr), Status::AlreadyExists);
    EXPECT_EQ(Item(m_ann, "$/game/skein/menus").path, "$/Game/skein/Menus");
}

TEST_F(StoreTest, RefusesPathsOutsideTheStore) {
    // Malformed paths give BadPath even where part of them exists, as in "$/Game/../Game". The
    // last two entries name things inside a file's own folder on disk; the record and the versions
    // must not be reachable as items.
    const struct {
        const char* path;
        Status status;
    } cases[] = {
        {"$/..", Status::BadPath},
        {"$/Game/../Game", Status::BadPath},
        {"$/Game/./skein", Status::BadPath},
        {"$/Game\\skein", Status::BadPath},
        {"$/a:b", Status::BadPath},
        {"$/a|b", Status::BadPath},
        {"$/a*", Status::BadPath},
        {"$/Game.", Status::BadPath},
        {"$Game", Status::BadPath},
        {"$/Game/nothing.sp", Status::NotFound},
        {"$/Game/skein/menu.sp/item.ssr", Status::NotFound},
        {"$/Game/skein/menu.sp/1", Status::NotFound},
    };
    for (const auto& c : cases) {
        StoreItem item;
        EXPECT_EQ(m_ann.GetItem(c.path, item), c.status) << c.path;
    }
    StoreItem root = Item(m_ann, "$");
    EXPECT_EQ(m_ann.NewSubProject(root, ".."), Status::BadPath);
    EXPECT_EQ(m_ann.NewSubProject(root, "a/b"), Status::BadPath);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("a")));
}

TEST_F(StoreTest, CheckOutInKeepsNumberedVersions) {
    ASSERT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::Ok);
    EXPECT_EQ(ReadFileText(m_annLocal), "v1");
    // The local copy is writable only while it is checked out; check-in protects it again below.
    EXPECT_FALSE(base::IsWriteProtected(m_annLocal));
    ASSERT_TRUE(WriteFileText(m_annLocal, "v2"));
    ASSERT_EQ(m_ann.CheckIn(m_menu, m_annLocal), Status::Ok);
    EXPECT_TRUE(base::IsWriteProtected(m_annLocal));

    ItemRecord record;
    ASSERT_EQ(m_ann.Record(m_menu, record), Status::Ok);
    EXPECT_EQ(record.versions, 2);
    // Check-in raised the version count from 1 to 2 and removed the check-out in the same record.
    EXPECT_TRUE(record.checkouts.empty());
    std::string text;
    ASSERT_EQ(m_ann.Version(m_menu, 1, text), Status::Ok);
    EXPECT_EQ(text, "v1");
    ASSERT_EQ(m_ann.Version(m_menu, 0, text), Status::Ok);
    EXPECT_EQ(text, "v2");
    // Only versions 1 and 2 exist, so 3 is not found rather than replaced by the latest.
    EXPECT_EQ(m_ann.Version(m_menu, 3, text), Status::NotFound);

    // The next check-out writes the latest version over a read-only local file.
    ASSERT_EQ(m_bob.CheckOut(m_menu, m_annLocal), Status::Ok);
    EXPECT_EQ(ReadFileText(m_annLocal), "v2");
    EXPECT_FALSE(base::IsWriteProtected(m_annLocal));
}

TEST_F(StoreTest, CheckOutIsExclusiveByDefault) {
    ASSERT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::Ok);
    EXPECT_EQ(m_bob.CheckOut(m_menu, m_bobLocal), Status::CheckedOutByOther);
    // The refusal must come before anything is written locally.
    EXPECT_FALSE(std::filesystem::exists(m_bobLocal));
    EXPECT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::CheckedOutByYou);
    // The file has to exist, so that the refusal below can only be about the missing check-out.
    ASSERT_TRUE(WriteFileText(m_bobLocal, "bob's"));
    EXPECT_EQ(m_bob.CheckIn(m_menu, m_bobLocal), Status::NotCheckedOutByYou);
    EXPECT_EQ(m_bob.UndoCheckOut(m_menu, ""), Status::NotCheckedOutByYou);

    ItemRecord record;
    // Read through bob's Store to show that the record on disk still holds ann's check-out and
    // that his refused calls changed nothing.
    ASSERT_EQ(m_bob.Record(m_menu, record), Status::Ok);
    EXPECT_EQ(record.versions, 1);
    ASSERT_EQ(record.checkouts.size(), 1u);
    EXPECT_EQ(record.checkouts[0].user, "ann");
    EXPECT_EQ(record.checkouts[0].localPath, m_annLocal);
    int count = 0;
    ASSERT_EQ(m_bob.CheckoutCount(m_menu, count), Status::Ok);
    EXPECT_EQ(count, 1);
}

TEST(StoreMultiple, StoreSettingAllowsSeveralCheckOuts) {
    TempFolder other;
    std::string ini = other.File("multi.ini");
    // Here the data path comes from the temporary folder itself, while the fixture uses one
    // relative to the ini.
    ASSERT_EQ(Store::Create(ini, other.File("data"), true), Status::Ok);
    Store ann, bob;
    ASSERT_EQ(ann.Open(ini, "ann"), Status::Ok);
    ASSERT_EQ(bob.Open(ini, "bob"), Status::Ok);
    EXPECT_TRUE(ann.MultipleCheckouts());
    StoreItem root;
    ASSERT_EQ(ann.GetItem("$", root), Status::Ok);
    StoreItem menu;
    ASSERT_TRUE(WriteFileText(other.File("menu.sp"), "v1"));
    ASSERT_EQ(ann.Add(root, other.File("menu.sp"), &menu), Status::Ok);

    ASSERT_EQ(ann.CheckOut(menu, other.File("a.sp")), Status::Ok);
    ASSERT_EQ(bob.CheckOut(menu, other.File("b.sp")), Status::Ok);
    int count = 0;
    ASSERT_EQ(ann.CheckoutCount(menu, count), Status::Ok);
    EXPECT_EQ(count, 2);
    ItemRecord record;
    ASSERT_EQ(ann.Record(menu, record), Status::Ok);
    // Check-outs are kept in the order they were made.
    ASSERT_EQ(record.checkouts.size(), 2u);
    EXPECT_EQ(record.checkouts[0].user, "ann");
    EXPECT_EQ(record.checkouts[1].user, "bob");

    // Checking in keeps the other user's check-out.
    ASSERT_EQ(bob.CheckIn(menu, ""), Status::Ok);
    // Two check-outs less bob's leave one, ann's.
    ASSERT_EQ(ann.CheckoutCount(menu, count), Status::Ok);
    EXPECT_EQ(count, 1);
}

TEST_F(StoreTest, UndoRestoresLatestVersionReadOnly) {
    ASSERT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::Ok);
    ASSERT_TRUE(WriteFileText(m_annLocal, "edited"));
    // An empty local path means the one recorded at check-out.
    ASSERT_EQ(m_ann.UndoCheckOut(m_menu, ""), Status::Ok);
    // The edit is discarded: the local file returns to the latest stored text.
    EXPECT_EQ(ReadFileText(m_annLocal), "v1");
    EXPECT_TRUE(base::IsWriteProtected(m_annLocal));
    int count = -1;
    ASSERT_EQ(m_ann.CheckoutCount(m_menu, count), Status::Ok);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::Ok);
    // A path given to undo takes precedence over the recorded one, so the restored text goes to
    // bob's file name.
    ASSERT_EQ(m_ann.UndoCheckOut(m_menu, m_bobLocal), Status::Ok);
    EXPECT_EQ(ReadFileText(m_bobLocal), "v1");
    ItemRecord record;
    ASSERT_EQ(m_ann.Record(m_menu, record), Status::Ok);
    // Two check-outs and two undos later there is still one version; undo stores nothing.
    EXPECT_EQ(record.versions, 1);
}

TEST_F(StoreTest, AddAndSubProjectsRefuseExistingNames) {
    // Where the file system ignores case this is the same local file as m_seed; the add is refused
    // either way because the store already has menu.sp.
    std::string other = m_folder.File("MENU.SP");
    ASSERT_TRUE(WriteFileText(other, "x"));
    EXPECT_EQ(m_ann.Add(m_skein, other), Status::AlreadyExists);
    EXPECT_EQ(m_ann.Add(m_menu, m_seed), Status::NotAProject);
    EXPECT_EQ(m_ann.Add(m_skein, m_folder.File("missing.sp")), Status::IoError);
    StoreItem missing;
    // An add that failed for want of a local file must not leave a half-made item behind.
    EXPECT_EQ(m_ann.GetItem("$/Game/skein/missing.sp", missing), Status::NotFound);
    EXPECT_EQ(m_ann.NewSubProject(Item(m_ann, "$"), "GAME"), Status::AlreadyExists);
    // Files and sub-projects share one set of names within a project, so a file's name blocks a
    // sub-project too.
    EXPECT_EQ(m_ann.NewSubProject(m_skein, "menu.sp"), Status::AlreadyExists);
    EXPECT_EQ(m_ann.NewSubProject(m_menu, "x"), Status::NotAProject);

    StoreItem strings;
    ASSERT_EQ(m_ann.NewSubProject(m_skein, "strings", &strings), Status::Ok);
    EXPECT_EQ(strings.path, "$/Game/skein/strings");
    EXPECT_TRUE(Item(m_bob, "$/game/skein/strings").isProject);
    std::vector<StoreItem> children;
    ASSERT_EQ(m_ann.Children(m_skein, children), Status::Ok);
    // Just menu.sp and strings: the refused calls above added nothing. The order is by name,
    // ignoring case.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].path, "$/Game/skein/menu.sp");
    EXPECT_FALSE(children[0].isProject);
    EXPECT_TRUE(children[1].isProject);
}

TEST_F(StoreTest, BrokenRecordIsReported) {
    // Overwrites the record on disk, which lies in the folder named after the file, below the
    // store folder "store".
    ASSERT_TRUE(WriteFileText(m_folder.File("store/Game/skein/menu.sp/item.ssr"), "garbage"));
    EXPECT_EQ(m_ann.CheckOut(m_menu, m_annLocal), Status::BadRecord);
    int count = 0;
    EXPECT_EQ(m_ann.CheckoutCount(m_menu, count), Status::BadRecord);
    // The record is read before the local file is written, so a broken one leaves no local copy.
    EXPECT_FALSE(std::filesystem::exists(m_annLocal));
}

}  // namespace
}  // namespace sourcesafe
