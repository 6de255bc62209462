#pragma once

#include "blocks/BlockLauncher.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Vitrok {

// Turns the joystick's two axes into a launch velocity in the frame of a base point, shows its
// arc while the launcher is ready, and launches the waiting block at the cross on release.
class Aiming : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.Aiming", Aiming, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Turns the arc on when it is off and the launcher is ready.
    void Enable();
    // Turns the arc off when it is on.
    void Disable();
    // Forward speed, plus sideways speed for the horizontal input (kept within the borders),
    // plus upward speed for the vertical input; the arc is redrawn from the base for it.
    void UpdateAim();

    // The last launch velocity computed.
    const Engine::Vector3& Force() const { return _force; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<Aiming>& type);

    void LaunchBlock();
    Engine::Transform& BasePosition() const;

    float _throwMultiplier = 1.0f;
    float _horizontalAim = 1.0f;
    float _verticalAim = 1.0f;
    float _leftBorder = -1.0f;
    float _rightBorder = 1.0f;
    Engine::Ref<Engine::Transform> _basePosition;
    Engine::Ref<Trajectory> _trajectory;
    Engine::Ref<BlockLauncher> _launcher;
    Engine::Ref<FloatingJoystick> _joystick;

    // Runtime state.
    Engine::Vector3 _force{0.0f};
};

}  // namespace Vitrok
