#pragma once

#include <vector>

#include "core/INeedReference.h"
#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "wall/ColorPoint.h"

namespace Vitrok {

// A wheel of coloured points under a fixed arrow. A spin turns the wheel by the same angle
// every time, on real time so that it runs while the game is paused; when it stops, the point
// nearest to the arrow gives the player's side its colour.
class ColorRoulette : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.ColorRoulette", ColorRoulette, Engine::Component)

public:
    // The angle of one spin, in degrees, turned in the negative direction.
    static constexpr float kSpinDegrees = 323.5f;

    // The points are the active ColorPoints of the wheel's tree, in hierarchy order, whatever
    // the argument; the colour table only when wired in the scene.
    void UpdateReferences(bool sceneObject) override;

    // Bound to a button: starts one spin. A spin already running is not checked for.
    void Spin();

protected:
    // Stops a spin where it is, without choosing a colour.
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<ColorRoulette>& type);

    void Complete();
    // The colour of the point nearest to the arrow; the earlier point wins a tie. An engine
    // error when the wheel has no point.
    Engine::Color GetSelectedColor() const;

    float _rotateSpeed = 1.0f;  // the spin's duration in seconds, despite the name
    Engine::Ref<Engine::Transform> _arrow;
    Engine::Ref<OwnerPool> _ownerPool;
    std::vector<Engine::Ref<ColorPoint>> _points;
};

}  // namespace Vitrok
