#pragma once

#include <utility>
#include "core/Owner.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "sound/GameSounds.h"

namespace Vitrok {

// The game's sounds, named when the bank wakes and synthesised as they are first played, and the
// one way listeners play them.
class SoundBank : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.SoundBank", SoundBank, Engine::Component)

public:
    static constexpr int kSampleRate = 44100;

    const GameSounds& Sounds() const { return _sounds; }
    // Asks the world's audio for `sound`; an engine error while the bank has not woken.
    void Play(const Engine::SoundRef& sound, float volume = 1.0f, float pitch = 1.0f) const;

protected:
    void Awake() override;

private:
    GameSounds _sounds;  // runtime: made in Awake, never stored
};

// Runs a listener's answer to a game event so that nothing it does wrong can reach the game:
// an error is logged with the listener and the event goes on to its other listeners.
template <class Answer>
void Quietly(const Engine::Component& listener, const char* event, Answer&& answer) {
    listener.GetWorld().Guard(&listener, event, std::forward<Answer>(answer));
}

// How loud a side's sounds are: the player's own nearest, the bot's across the wall.
float SideVolume(E_Owner owner);

}  // namespace Vitrok
