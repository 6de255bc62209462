/*
 * Finds a side's entry by a linear search, so with duplicate entries only the first is read or
 * changed. The colour event carries no arguments, so a listener that needs the new colour has to
 * ask for it.
 */
#include "core/OwnerPool.h"

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/reflection/TypeBuilder.h"

Engine::Event<> OwnerPool::OnColorChange;

void OwnerPool::Describe(Engine::TypeBuilder<OwnerPool>& type) {
    type.Field("Owners", &OwnerPool::Owners);
}

Engine::Color OwnerPool::GetColor(E_Owner owner) const {
    const auto found = std::find_if(Owners.begin(), Owners.end(),
                                    [owner](const Owner& entry) { return entry.owner == owner; });
    return found != Owners.end() ? found->color : Engine::Color::White();
}

void OwnerPool::SetColorTo(E_Owner owner, const Engine::Color& color) {
    const auto found = std::find_if(Owners.begin(), Owners.end(),
                                    [owner](const Owner& entry) { return entry.owner == owner; });
    if (found == Owners.end()) {
        return;
    }
    found->color = color;
    // Raised after the write, so GetColor already returns the new colour to listeners.
    OnColorChange.Raise();
}
