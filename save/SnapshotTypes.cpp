// The data types that scene snapshots hold, registered by the names files carry. Only these are
// ever made from a snapshot file. This file needs no engine code, so the snapshot reader's fuzz
// target links it as it is.
#include "save/ObjectGraphArchives.h"

#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "save/SaveHandler.h"
#include "save/SomeCube.h"
#include "save/SomeEnemy.h"
#include "save/SomeSpawner.h"

CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SaveHandler::SaveData, "Stowhold.SaveHandler+SaveData")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeEnemy::MySaveData, "Stowhold.SomeEnemy+MySaveData")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeEnemy::MySaveData02, "Stowhold.SomeEnemy+MySaveData02")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeSpawner::MySaveData, "Stowhold.SomeSpawner+MySaveData")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeCube::MySaveData, "Stowhold.SomeCube+MySaveData")

CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SaveHandler::SaveData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeEnemy::MySaveData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeEnemy::MySaveData02)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeSpawner::MySaveData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeCube::MySaveData)

CEREAL_REGISTER_DYNAMIC_INIT(stowhold_snapshot_types)
