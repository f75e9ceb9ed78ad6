// Entity models for tests, benchmarks and the example data.
#pragma once

#include "EntityFile.h"

// Adds one entity holding every hook kind, each with a sub-hook that has a
// sub-hook of its own (three levels), with non-default values throughout.
void AddAllKindsEntity(CEntityFile& file);

// Adds the example soldier entity that uses models/soldier/soldier.QMX.
void AddSoldierEntity(CEntityFile& file);

// Adds count entities with hooksPerEntity hooks each (nested in pairs).
void AddBulkEntities(CEntityFile& file, int count, int hooksPerEntity);

// Adds count entities holding all nine events; every third event has a hook
// with a sub-hook.
void AddNineEventEntities(CEntityFile& file, int count);
