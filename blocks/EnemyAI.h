#pragma once

#include <optional>

#include "blocks/BlockLauncher.h"
#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "wall/GlassPlacer.h"

namespace Vitrok {

// The bot's thrower: on a fixed period it launches its waiting block at the centre of a random
// panel that is not yet its side's. It skips a period when every panel is already its own.
class EnemyAI : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.EnemyAI", EnemyAI, Engine::Component)

public:
    E_Owner owner = E_Owner::neutral;

    void UpdateReferences(bool sceneObject) override;

    float BlockPushCD() const { return _blockPushCD; }
    // A new throwing period. While active, the period starts again now: the next throw comes one
    // new period later.
    void SetBlockPushCD(float period);

protected:
    // The first throw comes one period after activation, then one every period.
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<EnemyAI>& type);

    void PushBlock();
    // The centre of a panel that is not the bot's; none when the wall offers no target.
    std::optional<Engine::Vector3> FindEmptyCellPos() const;

    float _blockPushCD = 2.0f;
    Engine::Ref<GlassPlacer> _glassHolder;
    Engine::Ref<BlockLauncher> _launcher;
};

}  // namespace Vitrok
