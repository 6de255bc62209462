#pragma once

#include <vector>

#include "core/Owner.h"
#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"

// The scene's side-colour table.
class OwnerPool : public Singleton<OwnerPool> {
    ENGINE_COMPONENT("OwnerPool", OwnerPool, Singleton<OwnerPool>)

public:
    // Raised after a side's colour has been replaced.
    static Engine::Event<> OnColorChange;

    // The colour of the first entry for `owner`; opaque white when the table has none.
    Engine::Color GetColor(E_Owner owner) const;
    // Replaces the colour of the first entry for `owner` and raises OnColorChange; nothing when
    // the table has no entry for that side.
    void SetColorTo(E_Owner owner, const Engine::Color& color);

private:
    static void Describe(Engine::TypeBuilder<OwnerPool>& type);

    std::vector<Owner> Owners;
};
