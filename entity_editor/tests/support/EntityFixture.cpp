/*
 * Builds entities in memory and adds them to a CEntityFile supplied by the caller. Each builder
 * creates an entity, hangs hooks on named events, sets the events on the entity and passes the
 * entity to the file. The generated entities pick hook kinds by number and take parameter values
 * from a seed, so equal arguments give equal content on each run, while the soldier is spelled out
 * by hand. Objects are made with new and passed on as raw pointers, and nothing here deletes them.
 */
#include "EntityFixture.h"

#include <string>

namespace {

// Gives every parameter a value that differs from its default.
void FillHook(CQuaverEdHook* h, int seed) {
    // The descriptor's type picks the setter, so a new EHookField value needs a case here or its
    // parameters stay untouched. Seed 2 gives parameter 0 the text name_2_0, the float 1.0 or the
    // integer 11.
    for (int f = 0; f < h->GetParamCount(); ++f) {
        const SHookFieldDesc* d = h->GetParamDesc(f);
        switch (d->type) {
        case EHookField::Text:
            h->SetTextParam(f, (std::string("name_") + std::to_string(seed) + "_" + std::to_string(f)).c_str());
            break;
        case EHookField::Float: h->SetFloatParam(f, 0.5f + static_cast<float>(seed) * 0.25f); break;
        case EHookField::Int: h->SetIntParam(f, -3 + seed * 7); break;
        case EHookField::Bool: h->SetBoolParam(f, true); break;
        // The walk looks one entry ahead for the id -1 that ends the table, so the table needs at
        // least one real entry before that mark.
        case EHookField::Enum: {
            // The last entry of the table.
            const KeywordEntry* e = d->table;
            while (e[1].id != -1) ++e;
            h->SetIntParam(f, e->id);
            break;
        }
        case EHookField::Vec3:
            h->SetFloatParam(f, 10.0f, 0);
            h->SetFloatParam(f, -20.5f, 1);
            h->SetFloatParam(f, 1e-05f, 2);
            break;
        }
    }
    // Seeds 3, 4 and 5 give always, parent fails and parent succeeds. A negative seed would break
    // the cycle, since -1 % 3 is -1 and falls into the last branch.
    h->SetCondition(seed % 3 == 0 ? HOOKEXEC_ALWAYS
                                  : (seed % 3 == 1 ? HOOKEXEC_PARENT_FAILS : HOOKEXEC_PARENT_SUCCEEDS));
    if (seed % 2 == 0) h->SetComment((std::string("comment for ") + std::to_string(seed)).c_str());
}

// SetEvent is given no slot number, so the name set here is what ties an event to its slot.
CEntityEvent* NamedEvent(const char* name) {
    auto* ev = new CEntityEvent;
    ev->SetName(name);
    return ev;
}

}  // namespace

void AddAllKindsEntity(CEntityFile& file) {
    auto* e = new CEntity;
    e->SetClassname("test_allkinds");
    e->SetHealth(250);
    e->SetBBoxMinExtent(-16, -16, 0);
    e->SetBBoxMaxExtent(16, 16, 72.5f);
    e->SetPhysicsType(PHYSICS_TYPE_NPC);
    e->SetDesignerComment("every hook kind, nested three deep");
    e->SetSkinFile("models/test/skin.skin");
    e->SetSkinVariations(3);
    e->SetBBoxMinShotAt(-8, -8, 4);
    e->SetBBoxMaxShotAt(8, 8, 64);
    e->SetDefyGravity(true);
    e->SetExplosionHealth(40);
    e->SetUseExplosionHealth(true);
    e->SetNothingCollides(false);
    auto* lm = new CLoadModel;
    lm->SetName("test");
    lm->SetModelFile("models/test/test.QMX");
    e->SetLoadModel(lm);

    // Spread the kinds over the nine slots; each top-level hook of kind k
    // holds kind k+1, which holds kind k+2.
    for (int slot = 0; slot < kEventSlotCount; ++slot) {
        CEntityEvent* ev = NamedEvent(EventSlotName(slot));
        // Starting one kind later for each slot and stepping by the slot count puts each kind at
        // the top level once. With nine slots and 22 kinds, slot 0 takes offsets 0, 9 and 18 from
        // the first type, and slot 4 takes 4 and 13.
        for (int type = HOOK_FIRST_TYPE + slot; type <= HOOK_LAST_TYPE; type += kEventSlotCount) {
            CQuaverEdHook* top = CreateHook(type);
            FillHook(top, type);
            // The remainder wraps the last kinds to the start, so offset 21 holds offset 0, which
            // holds offset 1. The 22 must equal the number of kinds, here and in the builders
            // below.
            int t2 = HOOK_FIRST_TYPE + (type - HOOK_FIRST_TYPE + 1) % 22;
            int t3 = HOOK_FIRST_TYPE + (type - HOOK_FIRST_TYPE + 2) % 22;
            CQuaverEdHook* mid = CreateHook(t2);
            // Adding 100 keeps these values apart from the top hook's. As 100 % 3 is 1, the
            // condition also moves one step on in FillHook's cycle.
            FillHook(mid, type + 100);
            CQuaverEdHook* leaf = CreateHook(t3);
            mid->AddSubHook(leaf);
            top->AddSubHook(mid);
            ev->AddHook(top);
        }
        e->SetEvent(ev);
    }
    file.AddEntity(e);
}

// The names used here must match the soldier fixtures: surfaces head and helmet, bones head and
// r_forearm, and animations idle, walk, attack and die. Renaming one there means renaming it here.
void AddSoldierEntity(CEntityFile& file) {
    auto* e = new CEntity;
    e->SetClassname("npc_soldier");
    e->SetHealth(100);
    e->SetBBoxMinExtent(-6, -22, 0);
    e->SetBBoxMaxExtent(6, 22, 70);
    e->SetPhysicsType(PHYSICS_TYPE_NPC);
    e->SetDesignerComment("Example soldier for the studio tools");
    e->SetSkinFile("models/soldier/soldier.skin");
    e->SetSkinVariations(2);
    e->SetBBoxMinShotAt(-6, -10, 0);
    e->SetBBoxMaxShotAt(6, 10, 70);
    e->SetExplosionHealth(30);
    e->SetUseExplosionHealth(true);
    auto* lm = new CLoadModel;
    lm->SetName("soldier");
    lm->SetModelFile("models/soldier/soldier.QMX");
    e->SetLoadModel(lm);

    {
        CEntityEvent* ev = NamedEvent("Init");
        auto* idle = new CQuaverEdHookPlayAnimation;
        idle->SetAnimation("idle");
        idle->SetLooping(true);
        ev->AddHook(idle);
        auto* fx = new CQuaverEdHookEnableStandardPainFX;
        ev->AddHook(fx);
        e->SetEvent(ev);
    }
    {
        CEntityEvent* ev = NamedEvent("Think");
        // Both sub-hooks depend on one 30 percent roll: the head turn is set for when it fails,
        // while the walk keeps the condition it was created with.
        auto* random = new CQuaverEdHookRandom;
        random->SetPercent(30);
        auto* walk = new CQuaverEdHookPlayAnimation;
        walk->SetAnimation("walk");
        walk->SetPlaybackSpeed(1.25f);
        random->AddSubHook(walk);
        auto* look = new CQuaverEdHookRotate;
        look->SetBone("head");
        look->SetAngles(0, 0, 45);
        look->SetRotationType(HOOKROTATE_ONCE);
        look->SetRotationTime(0.5f);
        look->SetCondition(HOOKEXEC_PARENT_FAILS);
        random->AddSubHook(look);
        ev->AddHook(random);
        e->SetEvent(ev);
    }
    {
        CEntityEvent* ev = NamedEvent("Pain");
        auto* check = new CQuaverEdHookHealthCheck;
        check->SetHealth(25);
        check->SetComparison(HOOK_LESSTHAN);
        auto* helmet = new CQuaverEdHookToggleSurface;
        helmet->SetSurface("helmet");
        helmet->SetStatus(HOOKSURF_OFF);
        helmet->SetCondition(HOOKEXEC_PARENT_SUCCEEDS);
        check->AddSubHook(helmet);
        ev->AddHook(check);
        // Added to the event and not to the health check, so the sound does not hang on health
        // being below 25 as the helmet does.
        auto* sound = new CQuaverEdHookPlaySound;
        sound->SetSoundFile("sound/soldier/pain1.wav");
        sound->SetVolume(0.8f);
        ev->AddHook(sound);
        e->SetEvent(ev);
    }
    {
        CEntityEvent* ev = NamedEvent("Touch");
        auto* hit = new CQuaverEdHookWasSurfaceHit;
        hit->SetSurface("head");
        auto* damage = new CQuaverEdHookSurfaceDamage;
        damage->SetSurface("head");
        damage->SetHealth(50);
        damage->SetCondition(HOOKEXEC_PARENT_SUCCEEDS);
        hit->AddSubHook(damage);
        ev->AddHook(hit);
        e->SetEvent(ev);
    }
    {
        CEntityEvent* ev = NamedEvent("Use");
        auto* attack = new CQuaverEdHookPlayAnimation;
        attack->SetAnimation("attack");
        ev->AddHook(attack);
        auto* effect = new CQuaverEdHookPlayEffect;
        effect->SetEffect("effects/muzzleflash");
        effect->SetBone("r_forearm");
        ev->AddHook(effect);
        e->SetEvent(ev);
    }
    {
        CEntityEvent* ev = NamedEvent("Die");
        auto* die = new CQuaverEdHookPlayAnimation;
        die->SetAnimation("die");
        ev->AddHook(die);
        auto* timer = new CQuaverEdHookTimer;
        timer->SetPeriod(5);
        timer->SetComment("remove the body after a while");
        // Nested under the timer, since a remove hook added straight to the event would have no
        // delay of its own.
        auto* remove = new CQuaverEdHookRemoveEntity;
        timer->AddSubHook(remove);
        ev->AddHook(timer);
        e->SetEvent(ev);
    }
    file.AddEntity(e);
}

// Even-numbered hooks go on the event and each odd one goes under the hook before it, so five
// hooks make three at the top, two of them with a sub-hook. With zero hooks the entity still gets
// an empty Think event.
void AddBulkEntities(CEntityFile& file, int count, int hooksPerEntity) {
    for (int i = 0; i < count; ++i) {
        auto* e = new CEntity;
        e->SetClassname(("bulk_" + std::to_string(i)).c_str());
        e->SetHealth(i);
        e->SetBBoxMaxExtent(16, 16, 32);
        CEntityEvent* ev = NamedEvent("Think");
        CQuaverEdHook* parent = nullptr;
        for (int h = 0; h < hooksPerEntity; ++h) {
            CQuaverEdHook* hook = CreateHook(HOOK_FIRST_TYPE + (i + h) % 22);
            FillHook(hook, h);
            if (h % 2 == 0) {
                ev->AddHook(hook);
                parent = hook;
            } else {
                // The first hook has the even number 0, so parent is set by now. It already
                // belongs to the event, so this relies on AddHook keeping that same object.
                parent->AddSubHook(hook);
            }
        }
        e->SetEvent(ev);
        file.AddEntity(e);
    }
}

void AddNineEventEntities(CEntityFile& file, int count) {
    for (int i = 0; i < count; ++i) {
        auto* e = new CEntity;
        e->SetClassname(("npc_" + std::to_string(i)).c_str());
        e->SetHealth(100);
        for (int slot = 0; slot < kEventSlotCount; ++slot) {
            CEntityEvent* ev = NamedEvent(EventSlotName(slot));
            // With nine slots, 0, 3 and 6 get hooks and the other events are set empty. Entity 20
            // at slot 3 gets kind offset 23 % 22 = 1, with offset 2 beneath it.
            if (slot % 3 == 0) {
                CQuaverEdHook* hook = CreateHook(HOOK_FIRST_TYPE + (i + slot) % 22);
                FillHook(hook, slot);
                CQuaverEdHook* sub = CreateHook(HOOK_FIRST_TYPE + (i + slot + 1) % 22);
                FillHook(sub, slot + 1);
                hook->AddSubHook(sub);
                ev->AddHook(hook);
            }
            e->SetEvent(ev);
        }
        file.AddEntity(e);
    }
}
