#pragma once

#include "engine/reflection/TypeBuilder.h"

namespace Engine {

// Two 32-bit integers: a grid position or a grid size.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Vector2Int&) const = default;

    static void Describe(TypeBuilder<Vector2Int>& type) {
        type.Field("x", &Vector2Int::x).Public();
        type.Field("y", &Vector2Int::y).Public();
    }
};

}  // namespace Engine
