#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "scenes/sample/SampleSnapshotTypes.h"
#include "store/BinaryObject.h"
#include "store/ISaveLoad.h"
#include "store/SaveHelper.h"

namespace Stowhold {

// A dynamic object of the sample: a dropped cube, kept in snapshots with its placement and its
// motion, so that a snapshot brings every cube back where it was and as it moved, rather than
// all of them at the template's spot, inside each other.
class SomeCube : public Engine::Component, public ISaveLoad {
    ENGINE_COMPONENT("Stowhold.SomeCube", SomeCube, Engine::Component)

public:
    class MySaveData : public BinaryObject {
    public:
        SaveHelper::TransformSerializer transform;
        SaveHelper::Vector3Serializer velocity;
        SaveHelper::Vector3Serializer angularVelocity;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(transform, velocity, angularVelocity);
        }
    };

    // The placement and, with a rigid body, its velocities.
    std::shared_ptr<BinaryObject> GetSaveData() override;
    // A MySaveData puts them back; anything else, null included, changes nothing.
    void Load(const std::shared_ptr<BinaryObject>& o) override;

private:
    static void Describe(Engine::TypeBuilder<SomeCube>& type);
};

}  // namespace Stowhold
