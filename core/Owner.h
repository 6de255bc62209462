#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/reflection/TypeBuilder.h"

// The side a thing belongs to.
enum class E_Owner : std::int32_t {
    neutral = 0,  // nobody's: an unpainted or reset glass panel
    player = 1,
    bot = 2,
};

// One entry of the side-colour table.
struct Owner {
    E_Owner owner = E_Owner::neutral;
    Engine::Color color;

    static void Describe(Engine::TypeBuilder<Owner>& type) {
        type.Field("owner", &Owner::owner).Public();
        type.Field("color", &Owner::color).Public();
    }
};
