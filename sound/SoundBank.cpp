/*
 * Makes the game's sounds in Awake and passes each play request to the world's audio, throwing on
 * an empty sound.
 */
#include "sound/SoundBank.h"

#include "engine/Error.h"
#include "engine/audio/Audio.h"
#include "engine/scene/World.h"

namespace Vitrok {

void SoundBank::Awake() {
    _sounds = MakeGameSounds(kSampleRate);
}

void SoundBank::Play(const Engine::SoundRef& sound, float volume, float pitch) const {
    if (!sound) {
        throw Engine::EngineError("SoundBank on '" + Name() +
                                  "' has not made its sounds yet: play them once it is awake");
    }
    GetWorld().GetAudio().Play(sound, volume, pitch);
}

float SideVolume(E_Owner owner) {
    // Neutral also plays in full; a listener at 0.5 plays a bot's sound at 0.3.
    return owner == E_Owner::bot ? 0.6f : 1.0f;
}

}  // namespace Vitrok
