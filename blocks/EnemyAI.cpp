/*
 * Runs a repeating timer that asks the wall for a target and passes its position to the launcher.
 * The timer lives only while the component is enabled. The field owner only picks targets, while
 * the thrown block takes the launcher's own Owner, so the two need the same side.
 */
#include "blocks/EnemyAI.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

namespace {
constexpr const char* kPushBlock = "PushBlock";
}  // namespace

void EnemyAI::Describe(Engine::TypeBuilder<EnemyAI>& type) {
    type.Field("owner", &EnemyAI::owner).Public();
    type.Field("_blockPushCD", &EnemyAI::_blockPushCD);
    type.Field("_glassHolder", &EnemyAI::_glassHolder);
    type.Field("_launcher", &EnemyAI::_launcher);
}

void EnemyAI::UpdateReferences(bool /*sceneObject*/) {
    _launcher = GetComponentInChildren<BlockLauncher>();
}

void EnemyAI::OnEnable() {
    InvokeRepeating(kPushBlock, _blockPushCD, _blockPushCD, &EnemyAI::PushBlock);
}

void EnemyAI::SetBlockPushCD(float period) {
    _blockPushCD = period;
    if (IsActiveAndEnabled()) {
        // Without this cancel the old repeat would keep running beside the new one. When inactive,
        // the stored period is enough, since OnEnable reads it.
        CancelInvoke(kPushBlock);
        InvokeRepeating(kPushBlock, _blockPushCD, _blockPushCD, &EnemyAI::PushBlock);
    }
}

void EnemyAI::OnDisable() {
    CancelInvoke(kPushBlock);
}

void EnemyAI::PushBlock() {
    if (const std::optional<Engine::Vector3> target = FindEmptyCellPos()) {
        // The launcher drops this call while reloading: a period of 0.5 with a spawn delay of 1
        // loses some throws.
        _launcher->PushBlockToPos(*target);
    }
}

std::optional<Engine::Vector3> EnemyAI::FindEmptyCellPos() const {
    if (!_glassHolder) {
        throw Engine::EngineError("EnemyAI on '" + Name() +
                                  "' has no wall to target: set '_glassHolder' in the scene");
    }
    if (const Engine::Ref<GlassPanel> panel = _glassHolder->FindTargetFor(owner)) {
        return panel->GetTransform().Position();
    }
    return std::nullopt;
}

}  // namespace Vitrok
