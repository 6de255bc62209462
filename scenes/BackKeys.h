#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace Scenes {

// What "back" does on a pop-up: presses the button that closes it (BACK, COLLECT, CONTINUE),
// while that button is shown.
class BackPress : public Engine::Component, public Engine::BackReceiver {
    ENGINE_COMPONENT("Scenes.BackPress", BackPress, Engine::Component)

public:
    Engine::Ref<Engine::Button> button;

    bool Back() override;

private:
    static void Describe(Engine::TypeBuilder<BackPress>& type);
};

// What "back" does on the start screen when no pop-up takes it: the game quits at once, saving
// as every quit does.
class QuitOnBack : public Engine::Component, public Engine::BackReceiver {
    ENGINE_COMPONENT("Scenes.QuitOnBack", QuitOnBack, Engine::Component)

public:
    bool Back() override;
};

}  // namespace Scenes
