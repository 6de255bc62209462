#pragma once

#include "engine/scene/Component.h"

namespace Vitrok {

// A unit's health.
class ManikinStats : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ManikinStats", ManikinStats, Engine::Component)

public:
    int Health() const { return _health; }
    // Takes `damage` off the health, never below 0; true when this hit killed the unit (also a
    // hit of 0 on a unit already at 0).
    bool DealDamage(int damage);

private:
    static void Describe(Engine::TypeBuilder<ManikinStats>& type);

    int _health = 0;
};

}  // namespace Vitrok
