// Shared helpers of the skeleton tests.
#pragma once

#include <string>

#include "GroupParser.h"
#include "PoseEnum.h"

// Empties every pose enumeration, then loads `posesText` when given.
inline void ResetPoses(const std::string& posesText = {}) {
    for (PoseEnum* e : {&poses::Stance, &poses::Mood, &poses::Health, &poses::Item, &poses::DamageType,
                        &poses::ItemPose, &poses::DamageLevel, &poses::HitRegions, &poses::ActionGroup,
                        &poses::InventoryGroup, &poses::InteractionGroup, &poses::CommunicationGroup})
        *e = PoseEnum{};
    if (!posesText.empty()) {
        GroupParser p;
        p.Parse(posesText, true, false);
        LoadPoses(p.Root());
    }
}

inline const char* kSmallPoses =
    "Stance { -1 unused 0 Stand 1 Crouch 33 Odd }\n"
    "Mood { 0 Normal 1 Alert }\n"
    "Health { 0 Full 1 Hurt }\n"
    "ItemPose { Hands None Pistol OneHand Rifle TwoHand }\n"
    "DamageType { Any none Bullet Pierce }\n"
    "DamageLevel { 0 none 1 Light }\n"
    "HitRegions { 0 none 1 Head }\n";
