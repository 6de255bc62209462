#pragma once

#include "blocks/Aiming.h"
#include "blocks/FloatingJoystick.h"
#include "core/INeedReference.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// Ties the joystick's held state to the aiming, once a frame: aim while a finger is down,
// put the arc away once it lifts.
class ThrowBlocks : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.ThrowBlocks", ThrowBlocks, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

protected:
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<ThrowBlocks>& type);

    Engine::Ref<FloatingJoystick> _joystick;
    Engine::Ref<Aiming> _aiming;
};

}  // namespace Vitrok
