#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Scenes {

// Presses interface buttons for a player who is not there: each listed button is clicked once
// it has been on screen for its wait, in real time, so that levels follow one another.
class Autoplayer : public Engine::Component {
    ENGINE_COMPONENT("Scenes.Autoplayer", Autoplayer, Engine::Component)

public:
    // Adds a button to press after `wait` seconds on screen.
    void Press(Engine::Button& button, float wait);

protected:
    void Update() override;

private:
    struct Duty {
        Engine::Ref<Engine::Button> button;
        float wait = 0.0f;
        float shown = 0.0f;
    };
    std::vector<Duty> _duties;
};

}  // namespace Scenes
