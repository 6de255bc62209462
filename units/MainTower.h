#pragma once

#include "core/IDamagable.h"
#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vitrok {

class King;

// A side's tower: its health, its health bar, and the king standing on it.
class MainTower : public Engine::Component, public IDamagable, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.MainTower", MainTower, Engine::Component)

public:
    // A tower has taken its starting health (its first frame).
    static Engine::Event<MainTower&> OnInit;
    // Any write of the health.
    static Engine::Event<MainTower&> OnHealthChange;
    // A hit has left the tower at zero health.
    static Engine::Event<MainTower&> OnDestroy;

    E_Owner Owner = E_Owner::neutral;

    int Health() const { return _health; }
    int BaseHealth() const { return _baseHealth; }

    void UpdateReferences(bool sceneObject) override;
    void DealDamage(int damage) override;
    // Back to full health; the king returns to idle.
    void Reset();

protected:
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<MainTower>& type);
    void SetHealth(int health);
    void UpdateHealthBar();

    Engine::Ref<Engine::Image> _hpBar;
    Engine::Ref<King> _king;
    int _health = 10;
    int _baseHealth = 0;  // runtime: taken from the starting health at the first frame
};

}  // namespace Vitrok
