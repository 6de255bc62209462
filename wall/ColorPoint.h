#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// A coloured point on the colour roulette's wheel.
class ColorPoint : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ColorPoint", ColorPoint, Engine::Component)

public:
    // The colour the player's side takes when this point stops nearest to the arrow.
    Engine::Color ManikinColor = Engine::Color::White();

private:
    static void Describe(Engine::TypeBuilder<ColorPoint>& type);
};

}  // namespace Vitrok
