/*
 * Exercises the in-memory model of entities, events and hooks, together with the keyword tables
 * and path helpers, without reading or writing an entity file. Objects are made with new and
 * handed over: an entity takes its events, an event its hooks, a hook its sub-hooks and a file its
 * entities. Taking a hook or entity out of its list gives it back to the caller, which is why
 * several tests end with their own deletes. Problems are reported through a message sink, so the
 * tests count messages as well as checking state.
 */
#include "EntityFile.h"
#include "EntityTestSupport.h"

#include <gtest/gtest.h>

TEST(EntityModel, NewEntityDefaults) {
    CEntity e;
    EXPECT_EQ(e.GetPhysicsType(), PHYSICS_TYPE_NONE);
    EXPECT_EQ(e.GetClassname(), nullptr);
    EXPECT_EQ(e.GetHealth(), 0);
    EXPECT_FALSE(e.GetDefyGravity());
    EXPECT_EQ(e.GetLoadModel(), nullptr);
    for (int s = 0; s < kEventSlotCount; ++s) EXPECT_EQ(e.GetEvent(s), nullptr);
    float x, y, z;
    e.GetBBoxMaxShotAt(x, y, z);
    EXPECT_EQ(x + y + z, 0.0f);
}

// The event's name alone picks the slot: "pain" and "Pain" both land in slot 3. Once the second is
// set, the pointer to the first is dead and must not be used.
TEST(EntityModel, SetEventChoosesSlotByNameIgnoringCase) {
    CCollectMessages messages;
    CEntity e;
    auto* pain = new CEntityEvent;
    pain->SetName("pain");
    e.SetEvent(pain, &messages);
    EXPECT_EQ(e.GetPainEvent(), pain);
    EXPECT_STREQ(e.GetPainEvent()->GetName(), "pain");

    auto* second = new CEntityEvent;
    second->SetName("Pain");
    e.SetEvent(second, &messages);  // replaces and destroys the first
    EXPECT_EQ(e.GetPainEvent(), second);

    // "Pains" shows that a name must match as a whole, not by its beginning. It and the unnamed
    // event each give one message and leave every slot as it was.
    auto* bad = new CEntityEvent;
    bad->SetName("Pains");
    e.SetEvent(bad, &messages);
    auto* unnamed = new CEntityEvent;
    e.SetEvent(unnamed, &messages);
    ASSERT_EQ(messages.m_messages.size(), 2u);
    EXPECT_EQ(messages.m_messages[0], "Unknown event type");
    for (int s = 0; s < kEventSlotCount; ++s) EXPECT_EQ(e.GetEvent(s), s == 3 ? second : nullptr);
}

// RemoveHook only unlinks: a is added again after its removal, and the test deletes all three
// hooks itself. The event is different, since it disappears from the entity with its last hook, so
// ev must not be touched after that.
TEST(EntityModel, RemoveEventAndHooks) {
    CCollectMessages messages;
    CEntity e;
    auto* ev = new CEntityEvent;
    ev->SetName("Die");
    CQuaverEdHook* a = CreateHook(HOOK_TIMER);
    CQuaverEdHook* b = CreateHook(HOOK_JUMP);
    ev->AddHook(a);
    ev->AddHook(b);
    e.SetEvent(ev, &messages);

    CQuaverEdHook* stranger = CreateHook(HOOK_RANDOM);
    EXPECT_FALSE(ev->RemoveHook(stranger, &e, &messages));
    // Here a is the head and links to b. That link must be gone by the time a is appended again,
    // or the list would run from b to a and back to b for ever.
    EXPECT_TRUE(ev->RemoveHook(a, &e, &messages));
    EXPECT_EQ(e.GetDieEvent(), ev);
    EXPECT_EQ(ev->GetFirstHook(), b);
    // Appending after a removal still appends at the end.
    ev->AddHook(a);
    EXPECT_EQ(b->GetNext(), a);
    EXPECT_TRUE(ev->RemoveHook(b, &e, &messages));
    EXPECT_TRUE(ev->RemoveHook(a, &e, &messages));  // last hook: the event goes
    EXPECT_EQ(e.GetDieEvent(), nullptr);
    delete a;
    delete b;
    delete stranger;

    // This event lives on the stack, so a RemoveEvent that deleted what it could not find would
    // crash here. The single message also proves that the earlier RemoveHook calls, even the one
    // for the stranger, reported nothing.
    CEntityEvent loose;
    e.RemoveEvent(&loose, &messages);
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_EQ(messages.m_messages[0], "Event not found");
}

TEST(EntityModel, EntityListAppendAndRemove) {
    CEntityFile file;
    auto* a = new CEntity;
    auto* b = new CEntity;
    auto* c = new CEntity;
    file.AddEntity(a);
    file.AddEntity(b);
    // Removing the tail must also move the point where the next entity is appended; otherwise c
    // would be hung on b and a would stay without a successor.
    file.RemoveEntity(b);
    EXPECT_EQ(a->GetNext(), nullptr);
    file.AddEntity(c);
    EXPECT_EQ(a->GetNext(), c);
    // An entity outside the list and a null pointer are both ignored, and the stack object must
    // not be deleted.
    CEntity notInList;
    file.RemoveEntity(&notInList);
    file.RemoveEntity(nullptr);
    EXPECT_EQ(file.GetFirstEntity(), a);
    delete b;
    EXPECT_FLOAT_EQ(file.GetVersion(), 2.0f);
}

// Lookups by name ignore case and give -1 for an unknown name; lookups by id give null for an
// unknown id.
TEST(EntityModel, KeywordLookups) {
    EXPECT_EQ(KeywordIdByName(g_PhysicsTypeTable, "physics_type_npc"), 137);
    EXPECT_STREQ(KeywordNameById(g_ExecConditionTable, 100), "HOOKEXEC_ALWAYS");
    EXPECT_EQ(KeywordNameById(g_ExecConditionTable, 0), nullptr);
    EXPECT_EQ(KeywordIdByName(g_EventNameTable, "nothing"), -1);
    EXPECT_STREQ(KeywordNameById(g_HookTypeNameTable, HOOK_ACTIVATE), "Acivate");
    // Event ids follow the slot numbers from 91, so slot 3, which takes "Pain", has id 94.
    // Reordering either the table or the slots breaks this.
    for (int s = 0; s < kEventSlotCount; ++s) EXPECT_EQ(KeywordIdByName(g_EventNameTable, EventSlotName(s)), 91 + s);
}

TEST(EntityModel, GamePaths) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Game\\base\\models\\crate.QMX", "models/crate.QMX"},
        {"/base/sound/a.wav", "sound/a.wav"},
        {"D:\\other\\a.wav", "D:/other/a.wav"},
        {"C:\\Game\\Base\\a.wav", "C:/Game/Base/a.wav"},
    };
    // The folder name "base" is matched with its case: "C:\Game\base\models\crate.QMX" loses
    // everything up to and including "base", while the path with "Base" only has its slashes
    // turned. The case of the remaining text is kept.
    for (const auto& c : cases) EXPECT_EQ(StripToGameFolder(c.in), c.out) << c.in;
    EXPECT_EQ(MakeGamePath("models/crate.QMX"), "..\\..\\base\\models\\crate.QMX");
    EXPECT_EQ(NormalisePathPart("C:/Data/Crate.ENT"), "c:\\data\\crate.ent");
}

TEST(HookModel, KindsAndDefaults) {
    for (int type = HOOK_FIRST_TYPE; type <= HOOK_LAST_TYPE; ++type) {
        CQuaverEdHook* h = CreateHook(type);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetType(), type);
        EXPECT_EQ(h->GetCondition(), HOOKEXEC_ALWAYS);
        EXPECT_EQ(h->GetComment(), nullptr);
        EXPECT_EQ(h->GetFirstSubHook(), nullptr);
        const KeywordEntry* keys = HookKeyTable(type);
        ASSERT_NE(keys, nullptr);
        int n = 0;
        while (keys[n].id != -1) ++n;
        // A key table ends at id -1 and holds three entries besides the kind's own parameters. A
        // parameter added without its key, or the reverse, fails here.
        EXPECT_EQ(n, 3 + h->GetParamCount());
        delete h;
    }
    EXPECT_EQ(CreateHook(32), nullptr);
    EXPECT_EQ(CreateHook(55), nullptr);

    CQuaverEdHookTimer timer;
    EXPECT_FLOAT_EQ(timer.GetPeriod(), 1.0f);
    EXPECT_FLOAT_EQ(timer.GetRangeMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetRangeMaximum(), 100.0f);
    EXPECT_FALSE(timer.GetRandom());
    CQuaverEdHookJump jump;
    // Each minimum is 50 and each maximum 100, so the three directions add up to 150 and 300.
    EXPECT_FLOAT_EQ(jump.GetMinForward() + jump.GetMinRight() + jump.GetMinUpward(), 150.0f);
    EXPECT_FLOAT_EQ(jump.GetMaxForward() + jump.GetMaxRight() + jump.GetMaxUpward(), 300.0f);
    CQuaverEdHookAddJoint joint;
    EXPECT_EQ(joint.GetForwardAxis(), POSITIVE_X);
    EXPECT_EQ(joint.GetRightAxis(), NEGATIVE_Y);
    EXPECT_EQ(joint.GetUpAxis(), POSITIVE_Z);
    CQuaverEdHookRotate rotate;
    EXPECT_EQ(rotate.GetRotationType(), HOOKROTATE_SLOWTOASTOP);
    EXPECT_FLOAT_EQ(rotate.GetRotationTime(), 30.0f);
    CQuaverEdHookHealthCheck check;
    EXPECT_EQ(check.GetComparison(), HOOK_LESSTHANEQUAL);
    EXPECT_EQ(check.GetHealth(), 100);
    EXPECT_EQ(CQuaverEdHookRandom().GetPercent(), 50);
    EXPECT_EQ(CQuaverEdHookRunMaxTimes().GetMaxTimes(), 1);
    EXPECT_EQ(CQuaverEdHookSurfaceDamage().GetHealth(), 100);
}

TEST(HookModel, DisplayNames) {
    CQuaverEdHookPlayAnimation play;
    EXPECT_STREQ(play.GetDisplayName(), "Play Animation");
    play.SetAnimation("walk");
    // Setters leave the cached name alone, so code that changes a shown value has to call
    // InvalidateDisplayName before the new text appears.
    EXPECT_STREQ(play.GetDisplayName(), "Play Animation");  // cached
    play.InvalidateDisplayName();
    EXPECT_STREQ(play.GetDisplayName(), "Play Animation walk");

    CQuaverEdHookAddJoint joint;
    joint.SetRotationBone("spine");
    // One bone is not enough: the pair is added only when both the rotation bone and the parent
    // bone are set.
    EXPECT_STREQ(joint.GetDisplayName(), "Add Joint");
    joint.SetParentBone("pelvis");
    joint.InvalidateDisplayName();
    EXPECT_STREQ(joint.GetDisplayName(), "Add Joint spine-pelvis");

    EXPECT_STREQ(CQuaverEdHookActivate().GetDisplayName(), "Acivate");
    CQuaverEdHookJump jump;
    EXPECT_STREQ(jump.GetDisplayName(), "Jump");
    CQuaverEdHookSurfaceDamage damage;
    damage.SetSurface("head");
    EXPECT_STREQ(damage.GetDisplayName(), "Surface Damage head");
}

TEST(HookModel, SubHookTreeOwnership) {
    auto* ev = new CEntityEvent;
    CQuaverEdHook* top = CreateHook(HOOK_TIMER);
    CQuaverEdHook* next = CreateHook(HOOK_RANDOM);
    CQuaverEdHook* child = CreateHook(HOOK_JUMP);
    CQuaverEdHook* grandchild = CreateHook(HOOK_KILL_ENTITY);
    child->AddSubHook(grandchild);
    top->AddSubHook(child);
    // RemoveSubHook looks at direct children only, so a grandchild is not found and stays where it
    // is.
    EXPECT_FALSE(top->RemoveSubHook(grandchild));
    EXPECT_EQ(child->GetFirstSubHook(), grandchild);
    ev->AddHook(top);
    ev->AddHook(next);
    ev->RemoveHook(top, nullptr);
    delete top;  // destroys child and grandchild; next survives
    EXPECT_EQ(ev->GetFirstHook(), next);
    EXPECT_EQ(next->GetNext(), nullptr);
    delete ev;

    // A very deep chain is destroyed without exhausting the stack.
    CQuaverEdHook* root = CreateHook(HOOK_TIMER);
    CQuaverEdHook* at = root;
    // Each new hook goes below the last one, giving 200000 levels. A destructor that called itself
    // for each level would need as many stack frames.
    for (int i = 0; i < 200000; ++i) {
        CQuaverEdHook* h = CreateHook(HOOK_RANDOM);
        at->AddSubHook(h);
        at = h;
    }
    delete root;
}
