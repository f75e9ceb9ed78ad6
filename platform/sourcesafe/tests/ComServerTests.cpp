// The automation server against a store of its own, loaded from the
// program's folder; every object it hands out is released again.
#include "SourceSafeAutomation.h"
#include "Store.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;

using GetClassObjectFn = HRESULT(STDMETHODCALLTYPE*)(REFCLSID, REFIID, void**);
using ObjectCountFn = LONG(STDMETHODCALLTYPE*)();

// Owns one BSTR for a call. Used as a temporary argument it lives until the end of the full
// expression, so the string stays valid while the server runs and is freed right after the call
// returns.
class Bstr {
  public:
    // Converts from the ANSI code page in two passes: the first, with no buffer, only counts the
    // wide characters, and the second fills the string allocated to that count. The explicit
    // length leaves the terminator out of the count; SysAllocStringLen adds its own.
    explicit Bstr(const std::string& text) {
        int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
        m_text = SysAllocStringLen(nullptr, size);
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), m_text, size);
    }
    ~Bstr() { SysFreeString(m_text); }
    // Lends the pointer without giving up ownership, so a callee must not free it.
    operator BSTR() const { return m_text; }

  private:
    BSTR m_text;
};

// Takes ownership of a BSTR the server returned and frees it, so the caller must not use it again.
// Each UTF-16 unit is cut to a char, which is enough for the ASCII names used here. Null gives an
// empty string.
std::string Narrow(BSTR text) {
    std::string out;
    for (UINT i = 0; text && i < SysStringLen(text); ++i) out += char(text[i]);
    SysFreeString(text);
    return out;
}

// A missing file counts as not read-only. INVALID_FILE_ATTRIBUTES has every bit set, so without
// the first test it would look read-only.
bool ReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Loads the server DLL afresh for each test and calls its exports directly, so these tests need no
// registration. A test must release every interface it obtains before it ends, because TearDown
// expects the server's object count to be back at zero.
class ComServerTest : public testing::Test {
  protected:
    void SetUp() override {
        CoInitialize(nullptr);
        m_dll = LoadLibraryA((testsupport::ProgramFolder() + "sourcesafe_server.dll").c_str());
        ASSERT_NE(m_dll, nullptr);
        m_getClassObject = reinterpret_cast<GetClassObjectFn>(GetProcAddress(m_dll, "DllGetClassObject"));
        m_objectCount = reinterpret_cast<ObjectCountFn>(GetProcAddress(m_dll, "SourceSafeObjectCount"));
        ASSERT_TRUE(m_getClassObject && m_objectCount);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, hence the null checks. The count is read before
        // FreeLibrary because the function lives in the DLL.
        if (m_objectCount) EXPECT_EQ(m_objectCount(), 0);
        if (m_dll) FreeLibrary(m_dll);
        CoUninitialize();
    }

    // Builds the store through the Store class rather than through the server, so the server
    // starts from known contents: $/Game/menu.sp at version 1 with the text "v1". Must run before
    // OpenDatabase, which needs the ini.
    void MakeStore(bool multiple) {
        ASSERT_EQ(sourcesafe::Store::Create(m_ini, "data", multiple), sourcesafe::Status::Ok);
        sourcesafe::Store store;
        ASSERT_EQ(store.Open(m_ini, "seed"), sourcesafe::Status::Ok);
        sourcesafe::StoreItem root, game;
        ASSERT_EQ(store.GetItem("$", root), sourcesafe::Status::Ok);
        ASSERT_EQ(store.NewSubProject(root, "Game", &game), sourcesafe::Status::Ok);
        ASSERT_TRUE(WriteFileText(m_folder.File("menu.sp"), "v1"));
        ASSERT_EQ(store.Add(game, m_folder.File("menu.sp")), sourcesafe::Status::Ok);
    }

    // Goes from class factory to database object, opens it as the given user and sets the current
    // project. The caller owns the returned reference; null means that creation failed.
    IVSSDatabase* OpenDatabase(const std::string& user) {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(m_getClassObject(CLSID_SourceSafeStandIn, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        if (!factory) return nullptr;
        IVSSDatabase* database = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVSSDatabase, reinterpret_cast<void**>(&database)), S_OK);
        // The factory is needed only for this one creation; the database has a reference of its
        // own.
        factory->Release();
        if (database) {
            EXPECT_EQ(database->Open(Bstr(m_ini), Bstr(user), Bstr("")), S_OK);
            // The stored name is "Game", so this also covers matching that ignores case and a
            // trailing slash. Relative specs such as "menu.sp" then resolve below it.
            EXPECT_EQ(database->put_CurrentProject(Bstr("$/game/")), S_OK);
        }
        return database;
    }

    // Returns a reference the caller must release, or null after a failed lookup, which is why the
    // tests assert on the result.
    IVSSItem* Item(IVSSDatabase* database, const std::string& spec) {
        IVSSItem* item = nullptr;
        EXPECT_EQ(database->get_VSSItem(Bstr(spec), VARIANT_FALSE, &item), S_OK) << spec;
        return item;
    }

    // The user names of the item's check-outs, through the enumerator.
    std::vector<std::string> CheckoutUsers(IVSSItem* item) {
        // Follows the route a script's For Each takes: collection, _NewEnum, IEnumVARIANT, then
        // one VARIANT for each check-out. Every interface on the way is a separate reference.
        std::vector<std::string> users;
        IVSSCheckouts* checkouts = nullptr;
        EXPECT_EQ(item->get_Checkouts(&checkouts), S_OK);
        if (!checkouts) return users;
        IUnknown* unknown = nullptr;
        EXPECT_EQ(checkouts->_NewEnum(&unknown), S_OK);
        IEnumVARIANT* enumerator = nullptr;
        if (unknown) unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator));
        VARIANT element;
        ULONG fetched = 0;
        // At the end Next returns S_FALSE instead of S_OK, which stops the loop.
        while (enumerator && enumerator->Next(1, &element, &fetched) == S_OK && fetched == 1) {
            IVSSCheckout* checkout = nullptr;
            // pdispVal may be read only when the type tag says VT_DISPATCH. QueryInterface adds a
            // reference besides the one the VARIANT holds.
            if (element.vt == VT_DISPATCH &&
                element.pdispVal->QueryInterface(IID_IVSSCheckout, reinterpret_cast<void**>(&checkout)) == S_OK) {
                BSTR name = nullptr;
                EXPECT_EQ(checkout->get_Username(&name), S_OK);
                users.push_back(Narrow(name));
                checkout->Release();
            }
            // Drops the VARIANT's own reference; without this the object count in TearDown would
            // stay above zero.
            VariantClear(&element);
        }
        if (enumerator) enumerator->Release();
        if (unknown) unknown->Release();
        checkouts->Release();
        return users;
    }

    // Must stay ahead of m_ini, whose initializer calls it; members are initialized in declaration
    // order.
    TempFolder m_folder;
    std::string m_ini = m_folder.File("srcsafe.ini");
    HMODULE m_dll = nullptr;
    GetClassObjectFn m_getClassObject = nullptr;
    ObjectCountFn m_objectCount = nullptr;
};

TEST_F(ComServerTest, CheckOutInAndUndoSetTheReadOnlyBit) {
    MakeStore(false);
    IVSSDatabase* database = OpenDatabase("ann");
    ASSERT_TRUE(database);
    BSTR user = nullptr;
    ASSERT_EQ(database->get_UserName(&user), S_OK);
    EXPECT_EQ(Narrow(user), "ann");
    IVSSItem* item = Item(database, "$/Game/menu.sp");
    ASSERT_TRUE(item);
    std::string local = m_folder.File("work.sp");

    ASSERT_EQ(item->Checkout(Bstr(""), Bstr(local), 0), S_OK);
    EXPECT_FALSE(ReadOnly(local));
    long status = 0;
    ASSERT_EQ(item->get_IsCheckedOut(&status), S_OK);
    EXPECT_NE(status, 0);
    ASSERT_TRUE(WriteFileText(local, "v2"));
    ASSERT_EQ(item->Checkin(Bstr(""), Bstr(local), 0), S_OK);
    EXPECT_TRUE(ReadOnly(local));
    ASSERT_EQ(item->get_IsCheckedOut(&status), S_OK);
    EXPECT_EQ(status, 0);
    // The check-in above ended ann's check-out, so a second one has nothing to close.
    EXPECT_EQ(item->Checkin(Bstr(""), Bstr(local), 0), kVssNotCheckedOutByYou);

    ASSERT_EQ(item->Checkout(Bstr(""), Bstr(local), 0), S_OK);
    ASSERT_TRUE(WriteFileText(local, "edited"));
    ASSERT_EQ(item->UndoCheckout(Bstr(""), 0), S_OK);
    // Undo brings back the latest stored version, neither the local edit nor the original "v1".
    EXPECT_EQ(ReadFileText(local), "v2");
    EXPECT_TRUE(ReadOnly(local));
    item->Release();
    database->Release();
}

TEST_F(ComServerTest, AddAndSubProjects) {
    MakeStore(false);
    IVSSDatabase* database = OpenDatabase("ann");
    ASSERT_TRUE(database);
    IVSSItem* game = Item(database, "$/Game");
    ASSERT_TRUE(game);
    IVSSItem* sub = nullptr;
    ASSERT_EQ(game->NewSubproject(Bstr("skein"), Bstr(""), &sub), S_OK);
    ASSERT_TRUE(sub);
    // Differs from "skein" only in case and must collide. No item is wanted back, so the out
    // pointer is null.
    EXPECT_EQ(game->NewSubproject(Bstr("SKEIN"), Bstr(""), nullptr), kVssAlreadyExists);
    ASSERT_TRUE(WriteFileText(m_folder.File("hud.sp"), "hud"));
    IVSSItem* added = nullptr;
    ASSERT_EQ(sub->Add(Bstr(m_folder.File("hud.sp")), Bstr(""), 0, &added), S_OK);
    ASSERT_TRUE(added);
    BSTR spec = nullptr;
    ASSERT_EQ(added->get_Spec(&spec), S_OK);
    // The new file takes its name from the local file and its project path from the names as
    // stored.
    EXPECT_EQ(Narrow(spec), "$/Game/skein/hud.sp");
    EXPECT_EQ(sub->Add(Bstr(m_folder.File("hud.sp")), Bstr(""), 0, nullptr), kVssAlreadyExists);
    IVSSItem* missing = nullptr;
    EXPECT_EQ(database->get_VSSItem(Bstr("$/Game/none.sp"), VARIANT_FALSE, &missing), kVssNotFound);
    EXPECT_EQ(missing, nullptr);
    // Neither ".." nor "x" names a stored item, yet the answer is a bad path rather than not
    // found.
    EXPECT_EQ(database->get_VSSItem(Bstr("$/Game/../x"), VARIANT_FALSE, &missing), kVssBadPath);
    added->Release();
    sub->Release();
    game->Release();
    database->Release();
}

TEST_F(ComServerTest, TwoUsersListedThroughTheEnumerator) {
    MakeStore(true);
    IVSSDatabase* ann = OpenDatabase("ann");
    IVSSDatabase* bob = OpenDatabase("bob");
    ASSERT_TRUE(ann && bob);
    IVSSItem* annItem = Item(ann, "$/Game/menu.sp");
    // Resolved against the current project that OpenDatabase set, so both items mean the same
    // file.
    IVSSItem* bobItem = Item(bob, "menu.sp");
    ASSERT_TRUE(annItem && bobItem);
    ASSERT_EQ(annItem->Checkout(Bstr(""), Bstr(m_folder.File("a.sp")), 0), S_OK);
    ASSERT_EQ(bobItem->Checkout(Bstr(""), Bstr(m_folder.File("b.sp")), 0), S_OK);
    long status = 0;
    ASSERT_EQ(annItem->get_IsCheckedOut(&status), S_OK);
    EXPECT_EQ(status, 2);
    // The enumerator lists the check-outs in the order they were made.
    EXPECT_EQ(CheckoutUsers(annItem), (std::vector<std::string>{"ann", "bob"}));
    annItem->Release();
    bobItem->Release();
    ann->Release();
    bob->Release();
}

TEST_F(ComServerTest, ExclusiveStoreRefusesASecondUser) {
    MakeStore(false);
    IVSSDatabase* ann = OpenDatabase("ann");
    IVSSDatabase* bob = OpenDatabase("bob");
    ASSERT_TRUE(ann && bob);
    IVSSItem* annItem = Item(ann, "$/Game/menu.sp");
    IVSSItem* bobItem = Item(bob, "$/Game/menu.sp");
    ASSERT_TRUE(annItem && bobItem);
    ASSERT_EQ(annItem->Checkout(Bstr(""), Bstr(m_folder.File("a.sp")), 0), S_OK);
    EXPECT_EQ(bobItem->Checkout(Bstr(""), Bstr(m_folder.File("b.sp")), 0), kVssCheckedOutByOther);
    // Ann's check-out does not entitle bob to undo it.
    EXPECT_EQ(bobItem->UndoCheckout(Bstr(""), 0), kVssNotCheckedOutByYou);
    annItem->Release();
    bobItem->Release();
    ann->Release();
    bob->Release();
}

TEST_F(ComServerTest, OpenFailsForAMissingIni) {
    IClassFactory* factory = nullptr;
    // Creates the database by hand because OpenDatabase expects Open to succeed.
    ASSERT_EQ(m_getClassObject(CLSID_SourceSafeStandIn, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IVSSDatabase* database = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVSSDatabase, reinterpret_cast<void**>(&database)), S_OK);
    factory->Release();
    EXPECT_EQ(database->Open(Bstr(m_folder.File("none.ini")), Bstr(""), Bstr("")), kVssNoIni);
    // After a failed Open the object stays usable, and calls that need a store report the same
    // status.
    EXPECT_EQ(database->put_CurrentProject(Bstr("$/")), kVssNoIni);
    IVSSItem* item = nullptr;
    EXPECT_EQ(database->get_VSSItem(Bstr("$/"), VARIANT_FALSE, &item), kVssNoIni);
    // Calls by dispatch id are not implemented; clients have to use the interface's own methods.
    EXPECT_EQ(database->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    database->Release();
}

// ./suite setup registers the server under its program id.
TEST(ComRegistration, ProgramIdNamesTheStandIn) {
    CoInitialize(nullptr);
    CLSID clsid;
    // Reads the machine's registry, so this test fails where the server has not been registered.
    ASSERT_EQ(CLSIDFromProgID(kSourceSafeProgId, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_SourceSafeStandIn));
    IVSSDatabase* database = nullptr;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVSSDatabase, reinterpret_cast<void**>(&database)),
        S_OK);
    // Has to come before CoUninitialize, which may unload the server that holds the object's code.
    database->Release();
    CoUninitialize();
}

}  // namespace
