#pragma once

// Anything that takes damage: units and towers.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    // Subtracts `damage` from the target's health; what follows is the target's business.
    virtual void DealDamage(int damage) = 0;
};
