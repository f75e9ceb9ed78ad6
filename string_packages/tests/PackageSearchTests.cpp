// The reference and text searches and the properties dialog's ID field.
#include "PackageSearch.h"
#include "PackageTestFixture.h"
#include "StringPackage.h"

namespace {

class SearchTest : public PackageTest {
  protected:
    void Put(int slot, const std::string& reference, const std::string& english) {
        StringEntry* e = m_package.Entry(slot);
        e->SetUsed(true);
        e->SetReference(reference);
        e->SetText(0, english);
    }
    StringPackage m_package{m_context};
};

}  // namespace

TEST_F(SearchTest, ReferenceSearch) {
    Put(3, "MENU_START", "Start game");
    Put(10, "MENU_QUIT", "Quit");
    Put(200, "menu_start", "Start again");
    Put(255, "LAST_MENU", "Last");
    struct Case {
        std::string text;
        bool partial, findNext;
        int lastFoundBefore, found, lastFoundAfter;
    } cases[] = {
        {"menu_start", false, false, 77, 3, 3},     // exact ignores case, starts at 0
        {"MENU_START", false, true, 3, 200, 200},   // next after 3
        {"MENU_START", false, true, 200, -1, 200},  // nothing after 200: last found kept
        {"MENU", true, false, 0, 3, 3},             // partial is case-sensitive
        {"MENU", true, true, 10, 255, 255},
        {"MENU", true, true, 255, 3, 3},  // after 255 starts over at 0
        {"MENU", true, true, -1, 3, 3},   // after a failed search starts at 0
        {"MENU", true, true, -7, 3, 3},
        {"menu", true, false, 0, 200, 200},
        {"START", false, false, 5, -1, 0},  // a whole reference only; without Find Next reset to 0
        {"", true, false, 0, 3, 3},         // empty references never match, an empty text is in any
    };
    for (const Case& c : cases) {
        int lastFound = c.lastFoundBefore;
        EXPECT_EQ(FindReference(m_package, c.text, c.partial, c.findNext, lastFound), c.found) << c.text;
        EXPECT_EQ(lastFound, c.lastFoundAfter) << c.text;
    }
}

TEST_F(SearchTest, TextSearch) {
    Put(0, "A", "");
    Put(4, "B", "Open the Door");
    Put(9, "C", "door bell");
    Put(255, "D", "Doormat");
    struct Case {
        std::string text;
        bool ignoreCase, findNext;
        int lastFoundBefore, found, lastFoundAfter;
    } cases[] = {
        {"Door", false, false, 50, 4, 4},   {"Door", false, true, 4, 255, 255},
        {"Door", false, true, 255, 4, 4},  // wraps after 255
        {"door", false, true, 9, -1, -1},  // a failed search forgets the slot
        {"door", false, true, -1, 9, 9},   // and the next starts at 0
        {"DOOR", true, false, 0, 4, 4},     {"DOOR", true, true, 4, 9, 9},
        {"window", true, false, 3, -1, -1}, {"", false, false, 0, 4, 4},  // empty English never matches
    };
    for (const Case& c : cases) {
        int lastFound = c.lastFoundBefore;
        EXPECT_EQ(FindEnglishText(m_package, c.text, c.ignoreCase, c.findNext, lastFound), c.found) << c.text;
        EXPECT_EQ(lastFound, c.lastFoundAfter) << c.text;
    }
}

TEST(PackageIdField, CheckedConversion) {
    struct Case {
        const char* text;
        bool ok;
        int id;
    } cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"255", true, 255},
        {"0255", true, 255},
        {"+12", true, 12},
        {"-0", true, 0},
        {"256", false, 0},
        {"-1", false, 0},
        {"9999999999999999999", false, 0},  // 19 digits: no overflow into the range
        {"18446744073709551617", false, 0},
        {"4294967297", false, 0},  // wraps to 1 in 32 bits
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {" 12", false, 0},
    };
    for (const Case& c : cases) {
        int id = -99;
        EXPECT_EQ(ParsePackageId(c.text, id), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}
