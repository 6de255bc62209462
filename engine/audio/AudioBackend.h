#pragma once

#include "engine/audio/Sound.h"

namespace Engine {

// Where the audio service's requests end up: a mixer that a device or a recording reads, or
// nothing at all. Requests arrive already checked (a sound with samples, volume in [0, 1], a
// positive pitch); a backend that sounds gets them with their samples made.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `sound` once; `pitch` is the playback speed (2 plays it an octave higher).
    virtual void PlaySound(const SoundRef& sound, float volume, float pitch) = 0;
    // Loops `sound` as the music in place of any music playing.
    virtual void StartMusic(const SoundRef& sound, float volume) = 0;
    virtual void StopMusic() = 0;
    // A silent backend never reads samples: sounds made on first use are not made for it.
    virtual bool IsSilent() const { return false; }
};

}  // namespace Engine
