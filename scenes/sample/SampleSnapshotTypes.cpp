// The data types of the sample's savable things, registered by the names its snapshots carry.
#include "store/ObjectGraphArchives.h"

#include <cereal/types/polymorphic.hpp>

#include "scenes/sample/SomeCube.h"
#include "scenes/sample/SomeEnemy.h"
#include "scenes/sample/SomeSpawner.h"

// The names identify the concrete type when data is read back through a BinaryObject pointer, so
// renaming one makes snapshots that carry the old name unreadable. The relations below let cereal
// cast between base and derived types. Both forms of an enemy's data are registered, so that
// snapshots with the older one can still be read.
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeEnemy::MySaveData, "Stowhold.SomeEnemy+MySaveData")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeEnemy::MySaveData02, "Stowhold.SomeEnemy+MySaveData02")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeSpawner::MySaveData, "Stowhold.SomeSpawner+MySaveData")
CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SomeCube::MySaveData, "Stowhold.SomeCube+MySaveData")

CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeEnemy::MySaveData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeEnemy::MySaveData02)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeSpawner::MySaveData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SomeCube::MySaveData)

CEREAL_REGISTER_DYNAMIC_INIT(stowhold_sample_types)
