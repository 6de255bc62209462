/*
 * Registers the tests' data types with cereal and gives the savable components their save and load
 * behaviour.
 */
#include "tests/store/SnapshotComponents.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "store/ObjectGraphArchives.h"

#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

// The name becomes part of the payload, so the bytes built by hand in SnapshotFileTest.cpp depend
// on it.
CEREAL_REGISTER_TYPE_WITH_NAME(Testing::StashData, "Testing.StashData")
CEREAL_REGISTER_TYPE_WITH_NAME(Testing::GraphNode, "Testing.GraphNode")
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Testing::StashData)
CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Testing::GraphNode)

namespace Testing {

void Stash::Describe(Engine::TypeBuilder<Stash>& type) {
    type.Field("value", &Stash::value).Public();
}

std::shared_ptr<BinaryObject> Stash::GetSaveData() {
    auto data = std::make_shared<StashData>();
    data->value = value;
    data->label = GetGameObject().Name();
    return data;
}

void Stash::Load(const std::shared_ptr<BinaryObject>& o) {
    ++loads;
    received.push_back(o);
    // A null or an object of another type is still counted and recorded above, but leaves value as
    // it was.
    if (const auto* data = dynamic_cast<const StashData*>(o.get())) {
        value = data->value;
    }
}

std::shared_ptr<BinaryObject> Unsaveable::GetSaveData() {
    return std::make_shared<UnregisteredData>();
}

}  // namespace Testing
