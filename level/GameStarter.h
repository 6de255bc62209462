#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Vitrok {

// The start screen: game time stands still from the first frame until the player begins.
class GameStarter : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.GameStarter", GameStarter, Engine::Component)

public:
    // The start screen is the first canvas on this object or its active children.
    void UpdateReferences(bool sceneObject) override;

    // Bound to the start button: hides the start screen and lets game time run.
    void BeginPlay();

protected:
    // Stops game time: nothing moves, no delayed call fires and no physics step runs.
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<GameStarter>& type);

    Engine::Ref<Engine::Canvas> _canvas;
};

}  // namespace Vitrok
