#pragma once

#include <vector>

#include "core/Owner.h"
#include "core/Singleton.h"
#include "units/MainTower.h"

namespace Vitrok {

// The scene's towers, one per side.
class Towers : public Singleton<Towers> {
    ENGINE_COMPONENT("Vitrok.Towers", Towers, Singleton<Towers>)

public:
    // The first tower of `owner`'s side, or an empty handle.
    Engine::Ref<MainTower> GetTower(E_Owner owner) const;
    // Every tower back to full health, in order; bound to the interface between levels.
    void Reset();

private:
    static void Describe(Engine::TypeBuilder<Towers>& type);

    std::vector<Engine::Ref<MainTower>> _towers;
};

}  // namespace Vitrok
