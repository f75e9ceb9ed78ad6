// Package model rules: slots, references, translation needs.
#include "StringPackage.h"
#include "PackageTestFixture.h"

// EntryAt takes the slot by reference: -1 asks for the lowest free slot and gets its number
// written back, and a null result means there is none.
TEST_F(PackageTest, EntryAtFindsFreeSlotsUntilFull) {
    StringPackage p(m_context);
    int slot = -1;
    ASSERT_EQ(p.EntryAt(slot), p.Entry(0));
    EXPECT_EQ(slot, 0);
    for (int s = 0; s < kSlotCount; ++s) p.Entry(s)->SetUsed(true);
    // Every slot is in use by now, so clearing 7 leaves exactly one answer for the next search.
    p.ClearEntry(7);
    slot = -1;
    EXPECT_EQ(p.EntryAt(slot), p.Entry(7));
    EXPECT_EQ(slot, 7);
    p.Entry(7)->SetUsed(true);
    slot = -1;
    EXPECT_EQ(p.EntryAt(slot), nullptr);
    // A named variable is needed because EntryAt may write to its argument, so a literal would not
    // bind.
    int outside = 256;
    EXPECT_EQ(p.EntryAt(outside), nullptr);
}

TEST_F(PackageTest, ReferenceChecksDifferInLetterCase) {
    StringPackage p(m_context);
    const char* refs[] = {"START", "start", "QUIT", "QUIT", ""};
    for (int s = 0; s < 5; ++s) {
        p.Entry(s)->SetReference(refs[s]);
        p.Entry(s)->SetText(0, "t" + std::to_string(s));
        p.Entry(s)->SetUsed(true);
    }
    // No slot holds the spelling "Start", so a match here proves that the letter case is ignored.
    EXPECT_TRUE(p.ReferenceInUse("Start", 0));
    EXPECT_TRUE(p.ReferenceInUse("START", 9));
    EXPECT_FALSE(p.ReferenceInUse("", 0));
    EXPECT_FALSE(p.ReferenceInUse("MENU", 0));
    // Unlike ReferenceInUse, this check respects letter case: "START" and "start" pass as
    // different, while "QUIT" in slots 2 and 3 is reported once with a count of 2. The empty
    // reference in slot 4 gets its own error box first.
    p.CheckReferences();
    ASSERT_EQ(m_ui.boxes.size(), 2u);
    EXPECT_EQ(m_ui.boxes[0].caption, "Error");
    EXPECT_EQ(m_ui.boxes[0].text, "String #4 (English: \"t4\") has no reference, fix it!!");
    EXPECT_EQ(m_ui.boxes[1].caption, "Warning");
    EXPECT_EQ(m_ui.boxes[1].text,
              "The following references were duplicates and need fixing (usage count in brackets):\n\n"
              "\"QUIT\" (2)\n\n\n(This check is only carried out once at load time, so write these down if there "
              "are a lot)");
}

TEST_F(PackageTest, NeedsTranslationFollowsFlagsAndAsianLanguages) {
    SetLanguages({"english", "french", "Japanese", "korean", "german"});
    StringEntry e;
    e.SetText(0, "Hello");
    e.SetUsed(true);
    EXPECT_FALSE(NeedsTranslation(e, 0, m_config));
    EXPECT_FALSE(NeedsTranslation(e, 255, m_config));
    EXPECT_TRUE(NeedsTranslation(e, 1, m_config));
    e.SetText(1, "Bonjour");
    EXPECT_FALSE(NeedsTranslation(e, 1, m_config));
    // With this flag german (4) no longer needs a translation, but Japanese (2) and korean (3)
    // still do. Adding SP_FLAG2 below releases Japanese as well.
    e.SetFlags(SP_FLAG9);
    EXPECT_FALSE(NeedsTranslation(e, 4, m_config));
    EXPECT_TRUE(NeedsTranslation(e, 2, m_config));
    EXPECT_TRUE(NeedsTranslation(e, 3, m_config));
    e.SetFlags(SP_FLAG9 | SP_FLAG2);
    EXPECT_FALSE(NeedsTranslation(e, 2, m_config));
    // Only the low ten bits are kept, so 32 set bits come back as 0x3FF.
    e.SetFlags(0xFFFFFFFF);
    EXPECT_EQ(e.Flags(), 0x3FFu);
}
