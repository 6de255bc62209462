#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace Scenes {

// Stops play when the game loses the focus, as a phone game does when a call comes in: game
// time stands still under a veil that reads "tap to continue", and a tap on it (or "back")
// takes play up again at the pace it had. "Back" during play pauses the same way. Outside play
// (game time already stopped: the start screen, the result panel) nothing is veiled.
class PauseVeil : public Engine::Component, public Engine::BackReceiver {
    ENGINE_COMPONENT("Scenes.PauseVeil", PauseVeil, Engine::Component)

public:
    Engine::Ref<Engine::GameObject> veil;  // shown while paused; its button is bound to Continue

    bool IsPaused() const { return _paused; }
    void Pause();
    void Continue();
    bool Back() override;

protected:
    void OnApplicationFocus(bool focused) override;

private:
    static void Describe(Engine::TypeBuilder<PauseVeil>& type);

    bool _paused = false;
    float _timeScale = 1.0f;  // the pace that Continue gives back
};

}  // namespace Scenes
