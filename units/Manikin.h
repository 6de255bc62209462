#pragma once

#include "core/IDamagable.h"
#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/animation/Animator.h"
#include "engine/events/Event.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Vitrok {

class ManikinBrainAI;
class ManikinMovement;
class ManikinStats;
class SkinChanger;

// A unit's body: its side, its dress and colour, its health and death. Its brain decides what
// it does; the body offers the operations the brain calls.
class Manikin : public Engine::Component, public IDamagable, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.Manikin", Manikin, Engine::Component)

public:
    E_Owner Owner = E_Owner::neutral;
    // The animation controller of the skin worn; the brain's states set their parameters on it.
    Engine::Ref<Engine::Animator> _animator;
    // Raised when a hit kills the unit, with the unit itself, before anything else happens.
    Engine::Event<Manikin&> OnKill;

    void UpdateReferences(bool sceneObject) override;
    // Takes the side: dresses in the side's skin and wears the side's colour.
    void SetOwner(E_Owner owner);
    void DealDamage(int damage) override;

private:
    static void Describe(Engine::TypeBuilder<Manikin>& type);

    Engine::Ref<ManikinMovement> _movement;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<ManikinStats> _stats;
    Engine::Ref<ManikinBrainAI> _ai;
    Engine::Ref<SkinChanger> _skinChanger;
};

}  // namespace Vitrok
