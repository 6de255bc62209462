/*
 * Looks up a tower by side and resets the towers together, both from one serialised list.
 */
#include "units/Towers.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void Towers::Describe(Engine::TypeBuilder<Towers>& type) {
    type.Field("_towers", &Towers::_towers);
}

Engine::Ref<MainTower> Towers::GetTower(E_Owner owner) const {
    for (const Engine::Ref<MainTower>& tower : _towers) {
        if (tower && tower->Owner == owner) {
            return tower;
        }
    }
    return {};
}

void Towers::Reset() {
    // Iterates over a copy, so a change to _towers during a tower's Reset cannot invalidate the
    // loop.
    const auto towers = _towers;
    for (const Engine::Ref<MainTower>& tower : towers) {
        tower->Reset();
    }
}

}  // namespace Vitrok
