// The snapshot's own data type, registered by the name files carry. Data types of the things a
// snapshot holds are registered by their owners.
#include "store/ObjectGraphArchives.h"

#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "store/SaveHandler.h"

CEREAL_REGISTER_TYPE_WITH_NAME(Stowhold::SaveHandler::SaveData, "Stowhold.SaveHandler+SaveData")
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Stowhold::SaveHandler::SaveData)

CEREAL_REGISTER_DYNAMIC_INIT(stowhold_snapshot_types)
