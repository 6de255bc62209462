/*
 * Dresses a unit for its side and carries out its death. SetOwner swaps the skin and rebinds the
 * animator and renderer to it, so DealDamage later sets the death flag on the skin actually worn.
 * A hit that does not kill ends in ManikinStats.
 */
#include "units/Manikin.h"

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"
#include "units/SkinChanger.h"

namespace Vitrok {

namespace {
constexpr float kCorpseLifetime = 2.0f;
}

void Manikin::Describe(Engine::TypeBuilder<Manikin>& type) {
    type.Field("Owner", &Manikin::Owner).Public();
    type.Field("_movement", &Manikin::_movement);
    type.Field("_renderer", &Manikin::_renderer);
    type.Field("_stats", &Manikin::_stats);
    type.Field("_ai", &Manikin::_ai);
    type.Field("_animator", &Manikin::_animator).Public();
    type.Field("_skinChanger", &Manikin::_skinChanger);
}

void Manikin::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        return;
    }
    _movement = GetComponentInChildren<ManikinMovement>();
    _stats = GetComponentInChildren<ManikinStats>();
    _ai = GetComponentInChildren<ManikinBrainAI>();
    _animator = GetComponentInChildren<Engine::Animator>();
    _skinChanger = GetComponentInChildren<SkinChanger>();
}

void Manikin::SetOwner(E_Owner owner) {
    Owner = owner;
    SkinChanger& changer = *_skinChanger;
    changer.SetOwner(owner);
    changer.SetSkin(owner);
    // Read after SetSkin, which decides the current skin; taken earlier, the animator and renderer
    // could belong to the previous one.
    Skin& worn = *changer._current;
    _animator = worn.animator;
    _renderer = worn.GetGameObject().GetComponentInChildren<Engine::Renderer>(true);
    const Engine::Color color = OwnerPool::Instance()->GetColor(owner);
    for (Engine::Material* material : _renderer->OwnMaterials()) {
        material->SetColor("_BaseColor", color);
    }
}

void Manikin::DealDamage(int damage) {
    if (!_stats->DealDamage(damage)) {
        return;
    }
    // The object outlives the kill by kCorpseLifetime, so a reference to it does not turn null at
    // once. Listeners learn of the death here.
    OnKill.Raise(*this);
    _animator->SetBool("Died", true);
    // Brain and movement are stopped now, so the body does not act during the 2 s before it is
    // destroyed.
    _ai->Disable();
    _movement->Disable(true);
    GetWorld().Destroy(GetGameObject(), kCorpseLifetime);
}

}  // namespace Vitrok
