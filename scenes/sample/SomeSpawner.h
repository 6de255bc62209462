#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "scenes/sample/SampleSnapshotTypes.h"
#include "store/BinaryObject.h"
#include "store/ISaveLoad.h"

namespace Stowhold {

// A static object of the sample that drops one cube on the scene's first start and remembers,
// in snapshots, that it did.
class SomeSpawner : public Engine::Component, public ISaveLoad {
    ENGINE_COMPONENT("Stowhold.SomeSpawner", SomeSpawner, Engine::Component)

public:
    class MySaveData : public BinaryObject {
    public:
        bool alreadySpawned = false;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(alreadySpawned);
        }
    };

    // The cube template, set in the scene (its field is named "template").
    Engine::Ref<Engine::GameObject> template_;

    // Copies the template as "Spawned" + its name at the spawner's world position and throws it
    // up: a velocity change of 2 × (up + (r1, 0, r2)), r1 and r2 drawn in [-1, 1] in that order.
    void Spawn();

    bool AlreadySpawned() const { return alreadySpawned; }

    std::shared_ptr<BinaryObject> GetSaveData() override;
    // A MySaveData sets whether the first cube has been dropped; anything else changes nothing.
    void Load(const std::shared_ptr<BinaryObject>& o) override;

protected:
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<SomeSpawner>& type);

    // One frame after the start, the first cube, unless a snapshot said it was dropped.
    Engine::Sequence CoSpawn();

    bool alreadySpawned = false;
};

}  // namespace Stowhold
