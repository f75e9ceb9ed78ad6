/*
 * Loads entity files and checks three results together: the entities built, the messages shown and
 * the load status. Most tests write a short text into a scratch folder and load it through the
 * CEntityFile constructor; others save a model built in code, load it and save it again, then
 * compare the two files as text. The error tests fix how much survives a mistake, since the reader
 * keeps part of a broken file and marks it incomplete instead of refusing it. Changes to the
 * reader's recovery or to the writer's layout will show up here.
 */
#include "EntityFile.h"
#include "EntityFixture.h"
#include "EntityTestSupport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The messages are copied out because the sink that collected them is local to LoadText.
struct SLoaded {
    std::unique_ptr<CEntityFile> file;
    std::vector<std::string> messages;
};

// Writes the text to a file and loads it from there. Calls that share a folder and a name
// overwrite the earlier file, which is fine because each load has finished by then.
SLoaded LoadText(const testsupport::TempFolder& dir, const std::string& text, const char* name = "in.ent") {
    std::string path = dir.File(name);
    testsupport::WriteFileText(path, text);
    CCollectMessages messages;
    SLoaded result;
    result.file = std::make_unique<CEntityFile>(nullptr, path.c_str(), &messages);
    result.messages = messages.m_messages;
    return result;
}

int CountEntities(const CEntityFile& f) {
    int n = 0;
    for (CEntity* e = f.GetFirstEntity(); e; e = e->GetNext()) ++n;
    return n;
}

const char kHead[] = "QuaverEd\n{\n Version 2\n}\n";

}  // namespace

// Saves a model, loads it and saves the result; the two files must have the same contents. This
// catches values lost on either side without naming each field, but a value the writer leaves out
// altogether would go unnoticed.
TEST(EntityReader, RoundTripIsByteForByte) {
    testsupport::TempFolder dir("entity");
    CEntityFile original;
    AddAllKindsEntity(original);
    AddSoldierEntity(original);
    AddBulkEntities(original, 3, 5);
    std::string first = dir.File("first.ent");
    ASSERT_TRUE(original.SaveAs(nullptr, first.c_str()));

    CCollectMessages messages;
    CEntityFile loaded(nullptr, first.c_str(), &messages);
    // The streamed text is evaluated only when the check fails, so the first message is not asked
    // for while the list is empty.
    EXPECT_TRUE(messages.m_messages.empty()) << messages.m_messages[0];
    EXPECT_EQ(loaded.GetLoadStatus(), ELoadStatus::Complete);
    // One entity with all hook kinds, one soldier and three bulk entities make five.
    EXPECT_EQ(CountEntities(loaded), 5);
    std::string second = dir.File("second.ent");
    ASSERT_TRUE(loaded.SaveAs(nullptr, second.c_str()));
    EXPECT_EQ(testsupport::ReadFileText(first), testsupport::ReadFileText(second));

    // Kinds, nesting and display names survive.
    const CEntity* e = loaded.GetFirstEntity();
    EXPECT_STREQ(e->GetClassname(), "test_allkinds");
    // Indexed directly by hook type, hence the extra element for the last one. Only top-level
    // hooks are counted, and each must have two levels of sub-hooks below it.
    int kinds[HOOK_LAST_TYPE + 1] = {};
    for (int s = 0; s < kEventSlotCount; ++s) {
        ASSERT_NE(e->GetEvent(s), nullptr);
        for (CQuaverEdHook* h = e->GetEvent(s)->GetFirstHook(); h; h = h->GetNext()) {
            ++kinds[h->GetType()];
            ASSERT_NE(h->GetFirstSubHook(), nullptr);
            ASSERT_NE(h->GetFirstSubHook()->GetFirstSubHook(), nullptr);
        }
    }
    for (int t = HOOK_FIRST_TYPE; t <= HOOK_LAST_TYPE; ++t) EXPECT_EQ(kinds[t], 1) << t;
    const CEntity* soldier = e->GetNext();
    EXPECT_STREQ(soldier->GetInitEvent()->GetFirstHook()->GetDisplayName(), "Play Animation idle");
    EXPECT_STREQ(soldier->GetLoadModel()->GetModelFile(), "models/soldier/soldier.QMX");
}

// A text that was never set is written as "" and comes back as an empty string, not as null. The
// display name shows the difference: an unset animation gives "Play Animation", an empty one adds
// the separating space and gives "Play Animation ".
TEST(EntityReader, NullTextsComeBackEmpty) {
    testsupport::TempFolder dir("entity");
    CEntityFile original;
    auto* e = new CEntity;
    auto* ev = new CEntityEvent;
    ev->SetName("Init");
    ev->AddHook(new CQuaverEdHookPlayAnimation);
    e->SetEvent(ev);
    original.AddEntity(e);
    ASSERT_TRUE(original.SaveAs(nullptr, dir.File("a.ent").c_str()));
    CEntityFile loaded(nullptr, dir.File("a.ent").c_str());
    const CEntity* r = loaded.GetFirstEntity();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->GetClassname(), "");
    EXPECT_STREQ(r->GetInitEvent()->GetFirstHook()->GetDisplayName(), "Play Animation ");
}

TEST(EntityReader, LenientKeysAndValues) {
    testsupport::TempFolder dir("entity");
    // Keys match in any case and may stand bare if they are one word; values may be quoted or
    // bare. A number is read as far as it goes, so 12abc gives 12, and an empty triple gives three
    // zeros. Of the flag values tried here only "0" means false: no, false and the empty text all
    // turn the flag on.
    SLoaded r = LoadText(dir, std::string(kHead) +
                                  "entity {\n \"CLASSNAME\" \"crate\"\n health 12abc\n"
                                  " \"bbox minimum extent\" 1 2 3\n \"bbox maximum extent\" \"\"\n"
                                  " \"Physics type\" physics_type_mover\n skin \"4\"\n"
                                  " \"defy gravity\" \"0\"\n \"use explosion health\" no\n"
                                  " \"nothing collides with this\" \"\"\n}\n"
                                  "entity { classname bare \"defy gravity\" \"1\" }\n"
                                  "entity { \"defy gravity\" false \"bbox maximum extent\" \"4 5 6\" }\n");
    EXPECT_TRUE(r.messages.empty());
    ASSERT_EQ(CountEntities(*r.file), 3);
    const CEntity* e = r.file->GetFirstEntity();
    EXPECT_STREQ(e->GetClassname(), "crate");
    EXPECT_EQ(e->GetHealth(), 12);
    float x, y, z;
    e->GetBBoxMinExtent(x, y, z);
    // Folds three numbers into one so that their order is checked too: 1 2 3 gives 123, while 3 2
    // 1 would give 321.
    EXPECT_EQ(x * 100 + y * 10 + z, 123.0f);
    e->GetBBoxMaxExtent(x, y, z);
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_EQ(e->GetPhysicsType(), PHYSICS_TYPE_MOVER);
    EXPECT_EQ(e->GetSkinVariations(), 4);
    EXPECT_FALSE(e->GetDefyGravity());
    EXPECT_TRUE(e->GetUseExplosionHealth());
    EXPECT_TRUE(e->GetNothingCollides());
    e = e->GetNext();
    EXPECT_STREQ(e->GetClassname(), "bare");
    EXPECT_TRUE(e->GetDefyGravity());
    e = e->GetNext();
    EXPECT_TRUE(e->GetDefyGravity());
    e->GetBBoxMaxExtent(x, y, z);
    EXPECT_EQ(x * 100 + y * 10 + z, 456.0f);
}

// A quoted triple must hold exactly three numbers by itself. With "1 2" the reader may not fetch
// the missing third from the next token, classname, and with "1 2 3 4" it may not drop the fourth.
// The last case shows the number forms accepted: "1e2 -.5 7." gives 100, -0.5 and 7.
TEST(EntityReader, QuotedTriplesNeverSpill) {
    testsupport::TempFolder dir("entity");
    struct {
        const char* value;
        bool ok;
    } cases[] = {{"\"1 2\"", false}, {"\"1 2 3 4\"", false}, {"\"a b c\"", false}, {"\"1e2 -.5 7.\"", true}};
    for (const auto& c : cases) {
        SLoaded r = LoadText(dir, std::string(kHead) + "entity { \"bbox minimum extent\" " + c.value +
                                      " classname after }\nentity { classname second }\n");
        if (c.ok) {
            EXPECT_TRUE(r.messages.empty()) << c.value;
            ASSERT_EQ(CountEntities(*r.file), 2);
            float x, y, z;
            r.file->GetFirstEntity()->GetBBoxMinExtent(x, y, z);
            EXPECT_FLOAT_EQ(x, 100.0f);
            EXPECT_FLOAT_EQ(y, -0.5f);
            EXPECT_FLOAT_EQ(z, 7.0f);
            // The key after the triple is still read as a key, so the triple used up its own token
            // and nothing more.
            EXPECT_STREQ(r.file->GetFirstEntity()->GetClassname(), "after");
        } else {
            ASSERT_GE(r.messages.size(), 1u) << c.value;
            // The message shows the value without its quotes, so the first and last characters are
            // cut off: "1 2" is reported as Error parsing entity -- 1 2.
            std::string inner = std::string(c.value).substr(1, std::string(c.value).size() - 2);
            EXPECT_EQ(r.messages[0], "Error parsing entity -- " + inner);
            EXPECT_TRUE(r.file->IsIncomplete());
            // The broken entity is dropped; what follows it is met at the top
            // level, as after any broken entity.
            EXPECT_EQ(CountEntities(*r.file), 0) << c.value;
        }
    }

    // Rotate angles: quoted, bare, empty.
    SLoaded r = LoadText(dir, std::string(kHead) +
                                  "entity { event { name \"Init\"\n"
                                  " hook { name Rotate \"degrees to rotate\" \"10 20 30\" }\n"
                                  " hook { name Rotate \"degrees to rotate\" 10 20 30 \"rotation time\" 2 }\n"
                                  " hook { name Rotate \"degrees to rotate\" \"\" \"rotation time\" 3 }\n"
                                  "} }\n");
    EXPECT_TRUE(r.messages.empty());
    const CQuaverEdHook* h = r.file->GetFirstEntity()->GetInitEvent()->GetFirstHook();
    for (int i = 0; i < 3; ++i, h = h->GetNext()) {
        ASSERT_NE(h, nullptr);
        auto* rot = static_cast<const CQuaverEdHookRotate*>(h);
        float x, y, z;
        rot->GetAngles(x, y, z);
        // The first two hooks hold 10 20 30, which folds to 10 * 10000 + 20 * 100 + 30 = 102030;
        // the third has the empty text and gives zeros.
        EXPECT_EQ(x * 10000 + y * 100 + z, i < 2 ? 102030.0f : 0.0f) << i;
        // The first hook names no time and keeps the default of 30; the others give 2 and 3, which
        // is i + 1. Reading these after the angles proves that the bare and the empty form both
        // stop at the right token.
        EXPECT_FLOAT_EQ(rot->GetRotationTime(), i == 0 ? 30.0f : static_cast<float>(i + 1));
    }
}

// A second event of the same name replaces the first without a message, so Die ends with the Timer
// hook. Attack has no slot: it is dropped with one message and makes the file incomplete, but
// reading goes on and the touch event after it is still stored.
TEST(EntityReader, EventsBySlotAndUnknownNames) {
    testsupport::TempFolder dir("entity");
    SLoaded r = LoadText(dir, std::string(kHead) +
                                  "entity {\n"
                                  " event { name \"Die\" hook { name \"Jump\" } }\n"
                                  " event { name \"Die\" hook { name \"Timer\" } }\n"
                                  " event { name \"Attack\" hook { name \"Timer\" } }\n"
                                  " event { name \"touch\" hook { name \"Toggle Total Invulnerability\""
                                  " \"invulnerable to bullets\" \"1\" } }\n"
                                  "}\n");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Unknown event type");
    EXPECT_TRUE(r.file->IsIncomplete());
    const CEntity* e = r.file->GetFirstEntity();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDieEvent()->GetFirstHook()->GetType(), HOOK_TIMER);
    const CQuaverEdHook* inv = e->GetTouchEvent()->GetFirstHook();
    EXPECT_EQ(inv->GetType(), HOOK_TOGGLE_TOTAL_INVULNERABILITY);
    EXPECT_TRUE(static_cast<const CQuaverEdHookToggleTotalInvulnerability*>(inv)->GetInvulnerable());
}

TEST(EntityReader, BrokenElementsAndTheirMessages) {
    testsupport::TempFolder dir("entity");
    // Each case gives the text after the header, all messages in order from the innermost element
    // outwards, and the number of entities left. A bad value directly in an entity, such as skin
    // abc, drops that entity. An unknown key in it, or a mistake inside its event, hook or
    // loadmodel, keeps it with what was read so far. In none of these cases is an entity that
    // follows the mistake loaded.
    struct {
        const char* body;
        std::vector<std::string> messages;
        int entities;
    } cases[] = {
        {"entity { event { name \"Init\" hook { name Jump } hook { name \"Jumpp\" } hook { name Timer } } }\n",
         {"Error parsing hook -- Jumpp", "Error parsing quaverEdfile event."},
         1},
        {"entity { event { name \"Init\" hook { name Timer period 2 \"volume\" 3 } } }\nentity { }\n",
         {"Error parsing quaverEdfile event."},
         1},
        {"entity { classname a modelfile x }\nentity { }\n", {"Error parsing quaverEdfile entity."}, 1},
        {"entity { loadmodel { name \"m\" volume 1 } }\n", {"Error parsing quaverEdfile loadmodel."}, 1},
        {"entity { loadmodel { name bare } classname b }\n",
         {"Error parsing loadmodel -- bare", "Error parsing quaverEdfile entity."},
         1},
        {"entity { skin abc }\nentity { classname ok }\n",
         {"Error parsing entity -- abc", "Error parsing quaverEdfile->"},
         0},
        {"entity { event { name \"Init\" hook { name Timer period x } } }\n",
         {"Error parsing hook -- x", "Error parsing quaverEdfile event."},
         1},
        {"entity { event { name 5 } }\n", {"Error parsing event -- 5", "Error parsing quaverEdfile entity."}, 1},
        {"bogus\nentity { }\n", {"Error parsing quaverEdfile->"}, 0},
        {"QuaverEd { Version x }\nentity { }\n",
         {"Error parsing QuaverEd header -- x", "Error parsing quaverEdfile->"},
         0},
    };
    for (const auto& c : cases) {
        SLoaded r = LoadText(dir, std::string(kHead) + c.body);
        EXPECT_EQ(r.messages, c.messages) << c.body;
        EXPECT_EQ(CountEntities(*r.file), c.entities) << c.body;
        EXPECT_TRUE(r.file->IsIncomplete()) << c.body;
    }
    // What was read before a skip stays.
    SLoaded r = LoadText(dir, std::string(kHead) + cases[1].body);
    const CQuaverEdHook* timer = r.file->GetFirstEntity()->GetInitEvent()->GetFirstHook();
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(static_cast<const CQuaverEdHookTimer*>(timer)->GetPeriod(), 2.0f);
    // The assignment destroys the earlier CEntityFile, so timer, which came from it, must not be
    // used from here on. In case 0 the event keeps Jump, loses the unknown "Jumpp", and the Timer
    // behind it is not read either.
    r = LoadText(dir, std::string(kHead) + cases[0].body);
    const CQuaverEdHook* jump = r.file->GetFirstEntity()->GetInitEvent()->GetFirstHook();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetType(), HOOK_JUMP);
    EXPECT_EQ(jump->GetNext(), nullptr);
}

TEST(EntityReader, HeaderAndEmptyFiles) {
    testsupport::TempFolder dir("entity");
    // The version comes from the file and is written back as it was read, not replaced by the
    // default of 2. A file with only a header is complete even though it has no entities.
    SLoaded r = LoadText(dir, "QuaverEd { Version 3 }\n");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FLOAT_EQ(r.file->GetVersion(), 3.0f);
    EXPECT_EQ(r.file->GetFirstEntity(), nullptr);
    EXPECT_EQ(r.file->GetLoadStatus(), ELoadStatus::Complete);
    ASSERT_TRUE(r.file->SaveAs(nullptr, dir.File("v3.ent").c_str()));
    EXPECT_NE(testsupport::ReadFileText(dir.File("v3.ent")).find("Version                            3\r\n"),
              std::string::npos);

    CCollectMessages messages;
    // A file that cannot be opened shows no message. Callers have to look at the status: it is
    // NotOpened, and IsIncomplete is true for it as well.
    CEntityFile missing(nullptr, dir.File("nothing.ent").c_str(), &messages);
    EXPECT_TRUE(messages.m_messages.empty());
    EXPECT_EQ(missing.GetLoadStatus(), ELoadStatus::NotOpened);
    EXPECT_TRUE(missing.IsIncomplete());

    // Text the tokenizer skips makes the file incomplete; the skip is shown
    // with the file's name and the tokenizer's message.
    SLoaded skipped = LoadText(dir, std::string(kHead) + "#bogus\nentity { classname a }\n");
    ASSERT_EQ(skipped.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the rest of its wording open.
    EXPECT_EQ(skipped.messages[0].rfind("Error reading " + skipped.file->GetPath() + ": Error -- 14, ", 0), 0u)
        << skipped.messages[0];
    EXPECT_EQ(CountEntities(*skipped.file), 1);
    EXPECT_EQ(skipped.file->GetLoadStatus(), ELoadStatus::Incomplete);
    // The comment of 3000 characters is over the tokenizer's length limit. The value is lost, so
    // the file may not count as complete.
    SLoaded tooLong =
        LoadText(dir, std::string(kHead) + "entity { \"designer comment\" \"" + std::string(3000, 'x') + "\" }\n");
    EXPECT_EQ(tooLong.file->GetLoadStatus(), ELoadStatus::Incomplete);

    // A truncated file keeps what it has and says it is incomplete.
    SLoaded cut = LoadText(dir, std::string(kHead) + "entity { classname cut event { name \"Init\" hook { name Timer");
    EXPECT_TRUE(cut.messages.empty());
    ASSERT_EQ(CountEntities(*cut.file), 1);
    EXPECT_TRUE(cut.file->IsIncomplete());
    EXPECT_NE(cut.file->GetFirstEntity()->GetInitEvent(), nullptr);
}

TEST(EntityReader, NestingIsLimited) {
    testsupport::TempFolder dir("entity");
    // Ten hooks more than the limit are nested, with all braces closed. The surplus levels must be
    // skipped as one block, with one message, up to their matching brace; only then do the Jump
    // hook beside them and the next entity still land in the right place.
    std::string deep = std::string(kHead) + "entity { classname deep event { name \"Init\"\n";
    for (int i = 0; i < kMaxHookDepth + 10; ++i) deep += "hook { name Timer\n";
    for (int i = 0; i < kMaxHookDepth + 10; ++i) deep += "}\n";
    deep += "hook { name Jump } } }\nentity { classname next }\n";
    SLoaded r = LoadText(dir, deep);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("Error parsing hook -- "), std::string::npos);
    ASSERT_EQ(CountEntities(*r.file), 2);
    // Follows the first sub-hook down from the top hook, which counts as level 1, so exactly
    // kMaxHookDepth levels remain and the ten beyond are gone.
    int depth = 0;
    for (const CQuaverEdHook* h = r.file->GetFirstEntity()->GetInitEvent()->GetFirstHook(); h; h = h->GetFirstSubHook())
        ++depth;
    EXPECT_EQ(depth, kMaxHookDepth);
    EXPECT_EQ(r.file->GetFirstEntity()->GetInitEvent()->GetFirstHook()->GetNext()->GetType(), HOOK_JUMP);

    // Hostile depth: a million braces neither crash nor hang.
    std::string hostile = std::string(kHead) + "entity { event { name \"Init\" ";
    // These hooks are never closed, so skipping has to cope with the end of the file as well. A
    // reader that called itself for each surplus level could run out of stack.
    for (int i = 0; i < 200000; ++i) hostile += "hook { name Timer ";
    SLoaded h = LoadText(dir, hostile);
    EXPECT_EQ(CountEntities(*h.file), 1);
}

// The first file defines npc_x as replaced and sees the replacement in its own text. If
// definitions outlived the load, the second file's classname would come back as replaced too.
TEST(EntityReader, EachFileStartsWithAFreshTokenizer) {
    testsupport::TempFolder dir("entity");
    SLoaded first =
        LoadText(dir, "#define npc_x replaced\n" + std::string(kHead) + "entity { classname npc_x }\n", "one.ent");
    EXPECT_STREQ(first.file->GetFirstEntity()->GetClassname(), "replaced");
    SLoaded second = LoadText(dir, std::string(kHead) + "entity { classname npc_x }\n", "two.ent");
    EXPECT_STREQ(second.file->GetFirstEntity()->GetClassname(), "npc_x");
}

// The stored files must already be in exactly the form the writer produces, down to spacing and
// line ends. Any change to the output layout means that they have to be saved anew.
TEST(EntityReader, CommittedFilesRoundTrip) {
    const std::string files[] = {std::string(ENTITY_SOURCE_DIR) + "/tests/data/allkinds.ent",
                                 std::string(ENTITY_SOURCE_DIR) + "/../examples/studio/S/base/entities/soldier.ent"};
    for (const std::string& path : files) {
        testsupport::TempFolder dir("entity");
        CCollectMessages messages;
        CEntityFile file(nullptr, path.c_str(), &messages);
        EXPECT_EQ(file.GetLoadStatus(), ELoadStatus::Complete) << path;
        EXPECT_TRUE(messages.m_messages.empty()) << path;
        ASSERT_NE(file.GetFirstEntity(), nullptr) << path;
        std::string out = dir.File("copy.ent");
        ASSERT_TRUE(file.SaveAs(nullptr, out.c_str()));
        std::string original = testsupport::ReadFileText(path);
        // Without this check, two empty reads would compare equal and the test would pass without
        // testing anything.
        EXPECT_FALSE(original.empty());
        EXPECT_EQ(testsupport::ReadFileText(out), original) << path;
    }
}

// Values that are also keys, braces, comments or directives must stay plain text because they are
// written in quotes. A reader that compared only the text of a token, without regard to its place,
// would take the animation "hook" for the start of a sub-hook.
TEST(EntityReader, TextsThatLookLikeSyntaxRoundTrip) {
    testsupport::TempFolder dir("entity");
    CEntityFile original;
    auto* e = new CEntity;
    e->SetClassname("entity");
    e->SetDesignerComment("// not a comment /* nor this */ #define x");
    // A backslash is an ordinary character in the file: the \n and \t in this path must not turn
    // into a line break and a tab.
    e->SetSkinFile("c:\\skins\\n\\t.skin");
    auto* ev = new CEntityEvent;
    ev->SetName("Use");
    auto* play = new CQuaverEdHookPlayAnimation;
    play->SetAnimation("hook");
    play->SetComment("}");
    auto* script = new CQuaverEdHookRunScript;
    script->SetScript("{");
    auto* sound = new CQuaverEdHookPlaySound;
    sound->SetSoundFile("name");
    sound->SetVolume(-0.001f);
    ev->AddHook(play);
    ev->AddHook(script);
    ev->AddHook(sound);
    e->SetEvent(ev);
    original.AddEntity(e);
    std::string first = dir.File("odd.ent");
    ASSERT_TRUE(original.SaveAs(nullptr, first.c_str()));
    CCollectMessages messages;
    CEntityFile loaded(nullptr, first.c_str(), &messages);
    EXPECT_TRUE(messages.m_messages.empty()) << messages.m_messages[0];
    ASSERT_NE(loaded.GetFirstEntity(), nullptr);
    const CEntity* r = loaded.GetFirstEntity();
    EXPECT_STREQ(r->GetClassname(), "entity");
    EXPECT_STREQ(r->GetDesignerComment(), "// not a comment /* nor this */ #define x");
    EXPECT_STREQ(r->GetSkinFile(), "c:\\skins\\n\\t.skin");
    std::string second = dir.File("odd2.ent");
    ASSERT_TRUE(loaded.SaveAs(nullptr, second.c_str()));
    // Also covers the values not compared one by one above, such as the negative volume, the
    // comment "}" and the script "{".
    EXPECT_EQ(testsupport::ReadFileText(first), testsupport::ReadFileText(second));
}

// Values the tokenizer cannot take whole: a text over its length limit is
// skipped (the next token then stands in its place) and a zero byte ends a
// quoted value. Each is shown with the file and the line, and the file
// counts as read in part.
TEST(EntityReader, SkippedAndCutValuesAreShown) {
    // The expected message is the part after the file's path. The classname shows the damage: the
    // overlong comment leaves "crate" whole, while the zero byte leaves just the "cra" before it.
    struct {
        const char* file;
        const char* message;
        const char* classname;
    } cases[] = {
        {"longcomment.ent", ": Error -- 5, \"String length exceeded\" (line 8)", "crate"},
        {"zeroinvalue.ent", ": the file holds a zero byte (line 7)", "cra"},
    };
    for (const auto& c : cases) {
        std::string path = std::string(ENTITY_SOURCE_DIR) + "/tests/data/" + c.file;
        CCollectMessages messages;
        CEntityFile file(nullptr, path.c_str(), &messages);
        // Only the first message is fixed; a skipped value may cause further ones, so the count is
        // a minimum.
        ASSERT_GE(messages.m_messages.size(), 1u) << c.file;
        EXPECT_EQ(messages.m_messages[0], "Error reading " + file.GetPath() + c.message) << c.file;
        EXPECT_EQ(file.GetLoadStatus(), ELoadStatus::Incomplete) << c.file;
        ASSERT_NE(file.GetFirstEntity(), nullptr) << c.file;
        EXPECT_STREQ(file.GetFirstEntity()->GetClassname(), c.classname) << c.file;
    }
}
