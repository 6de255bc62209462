#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "scenes/sample/SampleSnapshotTypes.h"
#include "store/BinaryObject.h"
#include "store/ISaveLoad.h"
#include "store/SaveHelper.h"

namespace Stowhold {

// A static object of the sample: a health value and a placement, both kept in snapshots.
class SomeEnemy : public Engine::Component, public ISaveLoad {
    ENGINE_COMPONENT("Stowhold.SomeEnemy", SomeEnemy, Engine::Component)

public:
    // The older form of an enemy's data: its placement only.
    class MySaveData : public BinaryObject {
    public:
        SaveHelper::TransformSerializer transform;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(transform);
        }
    };

    // The current form: placement and health.
    class MySaveData02 : public BinaryObject {
    public:
        SaveHelper::TransformSerializer transform;
        float health = 0.0f;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(transform, health);
        }
    };

    // Saved and restored; nothing else in the sample changes it.
    float health = 100.0f;

    // A MySaveData02 of the placement and health.
    std::shared_ptr<BinaryObject> GetSaveData() override;
    // A MySaveData restores the placement and sets health to 99; a MySaveData02 restores both;
    // null changes nothing; any other type logs "Heeeeelp!!" and changes nothing.
    void Load(const std::shared_ptr<BinaryObject>& o) override;

private:
    static void Describe(Engine::TypeBuilder<SomeEnemy>& type);
};

}  // namespace Stowhold
