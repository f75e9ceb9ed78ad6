/*
 * Checks the exact text the entity writer produces and what a failed save leaves behind. Models
 * are built in code, saved into a scratch folder and compared with lines put together by small
 * helpers that repeat the layout rules. The failure tests share one pattern: the save returns
 * false, one message gives the reason, the old file keeps its contents and no temporary file
 * remains.
 */
#include "EntityFile.h"
#include "EntityFixture.h"
#include "EntityTestSupport.h"
#include "TestFiles.h"
#include "IndentWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#ifndef _WIN32
#endif

namespace {

// Repeats the writer's column rule: values start 35 columns after the indent. The indent cancels
// out, so the gap is 35 minus the key's length: "health" with its quotes has 8 characters and gets
// 27 spaces. A key of 35 or more leaves no room and gets four spaces instead.
std::string Pad(const std::string& key, int indent) {
    int column = indent + static_cast<int>(key.size());
    int n = indent + 35 - column;
    return std::string(static_cast<std::size_t>(indent), ' ') + key +
           std::string(static_cast<std::size_t>(n >= 1 ? n : 4), ' ');
}

// The caller supplies the quotes as part of key and value, because some keys, such as name, are
// written bare.
std::string Line(const std::string& key, const std::string& value, int indent) {
    return Pad(key, indent) + value + "\r\n";
}

// Files of the folder whose names say they are temporary.
int TemporaryFiles(const testsupport::TempFolder& dir) {
    int n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        n += entry.path().filename().string().find(".tmp") != std::string::npos;
    return n;
}

const char kHeader[] = "QuaverEd\r\n{\r\n    Version                            2\r\n}\r\n";

std::string Save(CEntityFile& file, const testsupport::TempFolder& dir, const char* name = "out.ent") {
    std::string path = dir.File(name);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(file.SaveAs(nullptr, path.c_str()));
    return testsupport::ReadFileText(path);
}

}  // namespace

TEST(EntityWriter, HeaderOnly) {
    testsupport::TempFolder dir("entity");
    CEntityFile file;
    EXPECT_EQ(Save(file, dir), kHeader);
}

// Every plain field is written even at its default, in a fixed order, with unset texts as "" and
// numbers in quotes. An entity without events or a loadmodel writes nothing for them.
TEST(EntityWriter, NewEntityLines) {
    testsupport::TempFolder dir("entity");
    CEntityFile file;
    file.AddEntity(new CEntity);
    std::string expected =
        std::string(kHeader) + "entity\r\n{\r\n" + Line("\"classname\"", "\"\"", 4) + Line("\"health\"", "\"0\"", 4) +
        Line("\"bbox minimum extent\"", "\"0 0 0\"", 4) + Line("\"bbox maximum extent\"", "\"0 0 0\"", 4) +
        Line("\"Physics type\"", "\"PHYSICS_TYPE_NONE\"", 4) + Line("\"designer comment\"", "\"\"", 4) +
        Line("\"skinfile\"", "\"\"", 4) + Line("\"skin\"", "\"0\"", 4) +
        Line("\"bbox minimum when shot at\"", "\"0 0 0\"", 4) + Line("\"bbox maximum when shot at\"", "\"0 0 0\"", 4) +
        Line("\"defy gravity\"", "\"0\"", 4) + Line("\"explosion health\"", "\"0\"", 4) +
        Line("\"use explosion health\"", "\"0\"", 4) + Line("\"nothing collides with this\"", "\"0\"", 4) + "}\r\n";
    EXPECT_EQ(Save(file, dir), expected);
    // The classname line: 4 spaces, the key (11 characters), 24 spaces.
    EXPECT_NE(expected.find("    \"classname\"                        \"\""), std::string::npos);
}

// Events come out in slot order, not in the order they were set: Use is set first, yet blocked is
// written before it. Names keep the case they were given. Within a hook the parameters come after
// the name, and sub-hooks come last, four columns further in at each level: 12, 16, 20.
TEST(EntityWriter, EventsLoadModelAndHooks) {
    testsupport::TempFolder dir("entity");
    CEntityFile file;
    auto* e = new CEntity;
    auto* lm = new CLoadModel;
    e->SetLoadModel(lm);
    auto* use = new CEntityEvent;
    use->SetName("Use");
    auto* timer = new CQuaverEdHookTimer;
    timer->SetPeriod(0.5f);
    auto* check = new CQuaverEdHookHealthCheck;
    // Condition 0 has no name in the table, and the expected text has no condition line for this
    // hook. The empty comment does get its line, while the hooks whose comment was never set have
    // none.
    check->SetCondition(0);
    check->SetComment("");
    timer->AddSubHook(check);
    auto* jump = new CQuaverEdHookJump;
    jump->SetCondition(HOOKEXEC_PARENT_FAILS);
    check->AddSubHook(jump);
    use->AddHook(timer);
    auto* blocked = new CEntityEvent;
    blocked->SetName("blocked");
    blocked->AddHook(new CQuaverEdHookKillEntity);
    e->SetEvent(use);
    e->SetEvent(blocked);
    file.AddEntity(e);
    std::string text = Save(file, dir);

    std::string events = text.substr(text.find("    loadmodel"));
    std::string expected =
        "    loadmodel\r\n    {\r\n    }\r\n"
        "    event\r\n    {\r\n        name    \"blocked\"\r\n"
        "        hook\r\n        {\r\n" +
        Line("name", "\"Kill Entity\"", 12) + Line("\"execution condition\"", "\"HOOKEXEC_ALWAYS\"", 12) +
        "        }\r\n    }\r\n"
        "    event\r\n    {\r\n        name    \"Use\"\r\n"
        "        hook\r\n        {\r\n" +
        Line("name", "\"Timer\"", 12) + Line("\"period\"", "\"0.5\"", 12) + Line("\"range minimum\"", "\"0\"", 12) +
        Line("\"range maximum\"", "\"100\"", 12) + Line("\"random\"", "\"0\"", 12) +
        Line("\"execution condition\"", "\"HOOKEXEC_ALWAYS\"", 12) + "            hook\r\n            {\r\n" +
        Line("name", "\"Health Check\"", 16) + Line("\"health value\"", "\"100\"", 16) +
        Line("\"less-than/greater-than\"", "\"HOOK_LESSTHANEQUAL\"", 16) + Line("\"comment\"", "\"\"", 16) +
        "                hook\r\n                {\r\n" + Line("name", "\"Jump\"", 20) +
        Line("\"minimum forward motion\"", "\"50\"", 20) + Line("\"maximum forward motion\"", "\"100\"", 20) +
        Line("\"minimum right motion\"", "\"50\"", 20) + Line("\"maximum right motion\"", "\"100\"", 20) +
        Line("\"minimum upward motion\"", "\"50\"", 20) + Line("\"maximum upward motion\"", "\"100\"", 20) +
        Line("\"execution condition\"", "\"HOOKEXEC_PARENT_FAILS\"", 20) +
        "                }\r\n            }\r\n        }\r\n    }\r\n}\r\n";
    EXPECT_EQ(events, expected);
}

TEST(EntityWriter, LongKeyGetsDefaultPadAndFloatsUseShortForm) {
    testsupport::TempFolder dir("entity");
    CEntityFile file;
    auto* e = new CEntity;
    auto* ev = new CEntityEvent;
    ev->SetName("Init");
    auto* effect = new CQuaverEdHookPlayEffect;  // "play from origin and face up" is 30 + 2 quotes
    auto* rotate = new CQuaverEdHookRotate;
    rotate->SetAngles(30.0f, 1.0f, -0.25f);
    ev->AddHook(effect);
    ev->AddHook(rotate);
    e->SetEvent(ev);
    // Numbers use the shortest of the usual forms: 100 without decimals, 1e7 as 1e+07 and 0.125 in
    // full.
    e->SetBBoxMaxExtent(100.0f, 1e7f, 0.125f);
    file.AddEntity(e);
    std::string text = Save(file, dir);
    EXPECT_NE(text.find(Line("\"play from origin and face up\"", "\"0\"", 12)), std::string::npos);
    EXPECT_NE(text.find(Line("\"degrees to rotate\"", "\"30 1 -0.25\"", 12)), std::string::npos);
    EXPECT_NE(text.find("\"100 1e+07 0.125\""), std::string::npos);
    // A key that reaches the value column is followed by four spaces.
    CIndentWriter w(nullptr, dir.File("pad.ent").c_str());
    w.Indent();
    w.WriteText("0123456789012345678901234567890123456789");
    // A negative width aims at a column counted from the indent. The target is 4 + 35 = 39, but
    // the text already ends at 44, so four spaces follow and the column is 48. Width 0 also gives
    // four spaces, for 52, and a positive width gives exactly that many, for 55.
    w.Pad(-35);
    EXPECT_EQ(w.GetColumn(), 4 + 40 + 4);
    w.Pad(0);
    EXPECT_EQ(w.GetColumn(), 52);
    w.Pad(3);
    EXPECT_EQ(w.GetColumn(), 55);
}

// Numbers without a name in their table are written as the field's default name, so the file can
// still be read. The original number is lost in the process.
TEST(EntityWriter, UnknownEnumValuesWriteTheDefaultName) {
    testsupport::TempFolder dir("entity");
    CEntityFile file;
    auto* e = new CEntity;
    e->SetPhysicsType(7);
    auto* ev = new CEntityEvent;
    ev->SetName("Think");
    auto* joint = new CQuaverEdHookAddJoint;
    joint->SetUpAxis(999);
    joint->SetCondition(55);
    ev->AddHook(joint);
    e->SetEvent(ev);
    file.AddEntity(e);
    std::string text = Save(file, dir);
    EXPECT_NE(text.find(Line("\"Physics type\"", "\"PHYSICS_TYPE_NONE\"", 4)), std::string::npos);
    EXPECT_NE(text.find(Line("\"up axis\"", "\"POSITIVE_Z\"", 12)), std::string::npos);
    EXPECT_NE(text.find(Line("\"execution condition\"", "\"HOOKEXEC_ALWAYS\"", 12)), std::string::npos);
    EXPECT_EQ(text.find("\"\"\r\n            \"up"), std::string::npos);
}

TEST(EntityWriter, UnreadableTextsFailTheSaveAndKeepTheOldFile) {
    testsupport::TempFolder dir("entity");
    std::string path = dir.File("keep.ent");
    testsupport::WriteFileText(path, "old contents");
    // Each text would not come back as it was: a quote ends the value early, line breaks split it,
    // and 2048 characters are one more than the longest text that can be saved.
    struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"quote", "say \"hi\""},
        {"line break", "two\nlines"},
        {"carriage return", "a\rb"},
        {"too long", std::string(2048, 'x')},
    };
    for (const auto& c : cases) {
        CCollectMessages messages;
        CEntityFile file(&messages);
        auto* e = new CEntity;
        auto* ev = new CEntityEvent;
        ev->SetName("Init");
        auto* h = new CQuaverEdHookRunScript;
        h->SetScript(c.text.c_str());
        auto* sub = new CQuaverEdHookTimer;
        h->AddSubHook(sub);
        ev->AddHook(h);
        e->SetEvent(ev);
        file.AddEntity(e);
        EXPECT_FALSE(file.SaveAs(nullptr, path.c_str())) << c.what;
        ASSERT_EQ(messages.m_messages.size(), 1u) << c.what;
        // The message names the key of the offending value, so the user can find it.
        EXPECT_NE(messages.m_messages[0].find("name of script"), std::string::npos) << messages.m_messages[0];
        EXPECT_EQ(testsupport::ReadFileText(path), "old contents") << c.what;
        // Both checks are needed: TemporaryFiles looks for ".tmp", which a name ending in ".~tmp"
        // does not contain.
        EXPECT_FALSE(std::filesystem::exists(path + ".~tmp"));
        EXPECT_EQ(TemporaryFiles(dir), 0);
    }
    // 2047 characters still save.
    CEntityFile file;
    auto* e = new CEntity;
    e->SetClassname(std::string(2047, 'y').c_str());
    file.AddEntity(e);
    EXPECT_TRUE(file.SaveAs(nullptr, path.c_str()));
}

TEST(EntityWriter, SaveFailuresAreReported) {
    testsupport::TempFolder dir("entity");
    CCollectMessages messages;
    CEntityFile file(&messages);
    EXPECT_FALSE(file.SaveAs(nullptr, dir.File("missing/folder/x.ent").c_str()));
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_NE(messages.m_messages[0].find("Cannot create"), std::string::npos);
    // This file never got a path, so Write has no target and fails.
    CEntityFile unnamed(&messages);
    EXPECT_FALSE(unnamed.Write());

    // A non-finite number has no written form that reads back.
    auto* e = new CEntity;
    e->SetBBoxMinExtent(0, std::numeric_limits<float>::infinity(), 0);
    file.AddEntity(e);
    EXPECT_FALSE(file.SaveAs(nullptr, dir.File("inf.ent").c_str()));
    // The bad value must stop the save before anything appears under the target name.
    EXPECT_FALSE(std::filesystem::exists(dir.File("inf.ent")));

    // A target that cannot be replaced (here a folder) fails the save; nothing
    // is left beside it and the target is untouched.
    {
        CCollectMessages renameMessages;
        std::string folder = dir.File("taken.ent");
        // The inner folder gives the target some contents, so the test can tell afterwards that it
        // was not removed or replaced.
        std::filesystem::create_directories(folder + "/inside");
        CEntityFile blocked(&renameMessages);
        EXPECT_FALSE(blocked.SaveAs(nullptr, folder.c_str()));
        ASSERT_EQ(renameMessages.m_messages.size(), 1u);
        EXPECT_NE(renameMessages.m_messages[0].find("Cannot write"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder + ".~tmp"));
        EXPECT_EQ(TemporaryFiles(dir), 0);
        EXPECT_TRUE(std::filesystem::exists(folder + "/inside"));
    }

    // Saving over an existing file replaces it.
    CEntityFile good;
    std::string path = dir.File("over.ent");
    testsupport::WriteFileText(path, "old");
    EXPECT_TRUE(good.SaveAs(nullptr, path.c_str()));
    EXPECT_EQ(testsupport::ReadFileText(path), kHeader);
}

// A save that fails names the file and the reason; the old file stays as it
// was and no temporary file is left beside it.
TEST(EntityWriter, FailedSavesSayWhyAndKeepTheOldFile) {
    testsupport::TempFolder dir("entity");
    std::string folder = dir.File("taken.ent");
    std::filesystem::create_directories(folder);
    std::string locked = dir.File("locked.ent");
    testsupport::WriteFileText(locked, "old contents");
    // Takes away the write permission of owner, group and others but leaves reading allowed, so
    // the contents can still be compared at the end.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    struct {
        std::string target;
        const char* reason;
    } cases[] = {
        {folder, "it is a folder"},
        {locked, "it is write-protected"},
    };
    for (const auto& c : cases) {
        CCollectMessages messages;
        CEntityFile file(&messages);
        file.AddEntity(new CEntity);
        EXPECT_FALSE(file.SaveAs(nullptr, c.target.c_str())) << c.reason;
        ASSERT_EQ(messages.m_messages.size(), 1u) << c.reason;
        EXPECT_NE(messages.m_messages[0].find(file.GetPath() + ": " + c.reason), std::string::npos)
            << messages.m_messages[0];
    }
    EXPECT_EQ(testsupport::ReadFileText(locked), "old contents");
    EXPECT_EQ(TemporaryFiles(dir), 0);

#ifndef _WIN32
    // A write that fails half-way (here the process's file size limit).
    std::string full = dir.File("full.ent");
    testsupport::WriteFileText(full, "old contents");
    CCollectMessages messages;
    CEntityFile big(&messages);
    // Fifty entities are far over the limit of 4096 bytes: the fourteen plain lines of one entity
    // alone take more than 490 bytes. With too few entities the save would succeed and the test
    // would fail.
    AddBulkEntities(big, 50, 5);
    bool savedOk;
    {
        // The limit object lives only for the save, so the checks below run after its scope has
        // ended.
        testsupport::FileSizeLimit limit(4096);
        savedOk = big.SaveAs(nullptr, full.c_str());
    }
    EXPECT_FALSE(savedOk);
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_NE(messages.m_messages[0].find("Cannot write " + big.GetPath() + ": "), std::string::npos)
        << messages.m_messages[0];
    EXPECT_NE(messages.m_messages[0].find("The file on disk was left as it was."), std::string::npos);
    EXPECT_EQ(testsupport::ReadFileText(full), "old contents");
    EXPECT_EQ(TemporaryFiles(dir), 0);
#endif
}
