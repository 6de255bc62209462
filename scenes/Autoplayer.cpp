/*
 * Keeps a timer for each listed button and clicks the button when its wait is reached; one that
 * stays on screen is clicked again after each further wait.
 */
#include "scenes/Autoplayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Scenes {

void Autoplayer::Press(Engine::Button& button, float wait) {
    _duties.push_back({Engine::Ref<Engine::Button>(button), wait, 0.0f});
}

void Autoplayer::Update() {
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    for (Duty& duty : _duties) {
        Engine::Button* button = duty.button.Get();
        if (!button || !button->GetGameObject().ActiveInHierarchy()) {
            // Being hidden clears the timer, so two separate showings of 1 s do not add up to a
            // wait of 2 s.
            duty.shown = 0.0f;
            continue;
        }
        duty.shown += dt;
        if (duty.shown >= duty.wait) {
            duty.shown = 0.0f;
            button->Click();
        }
    }
}

}  // namespace Scenes
