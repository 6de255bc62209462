/*
 * Subtracts damage from a unit's health and reports when none is left.
 */
#include "units/ManikinStats.h"

#include "core/Arithmetic.h"
#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void ManikinStats::Describe(Engine::TypeBuilder<ManikinStats>& type) {
    type.Field("_health", &ManikinStats::_health);
}

bool ManikinStats::DealDamage(int damage) {
    // Health 3 and damage 5 give a rest of -2: 0 is stored and the result is true.
    const int rest = SaturatingSubtract(_health, damage);
    _health = rest > 0 ? rest : 0;
    return rest <= 0;
}

}  // namespace Vitrok
