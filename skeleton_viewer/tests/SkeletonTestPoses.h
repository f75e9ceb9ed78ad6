// Shared helpers of the skeleton tests.
#pragma once

#include <string>

#include "GroupParser.h"
#include "PoseEnum.h"

// Pose enumerations loaded from `posesText`; empty ones without it.
inline PoseTables PosesFrom(const std::string& posesText = {}) {
    PoseTables poses;
    if (!posesText.empty()) {
        GroupParser p;
        p.Parse(posesText, true, false);
        LoadPoses(p.Root(), poses);
    }
    return poses;
}

inline const char* kSmallPoses =
    "Stance { -1 unused 0 Stand 1 Crouch 33 Odd }\n"
    "Mood { 0 Normal 1 Alert }\n"
    "Health { 0 Full 1 Hurt }\n"
    "ItemPose { Hands None Pistol OneHand Rifle TwoHand }\n"
    "DamageType { Any none Bullet Pierce }\n"
    "DamageLevel { 0 none 1 Light }\n"
    "HitRegions { 0 none 1 Head }\n";
