#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Sound.h"

namespace Engine {

class Log;

enum class AudioRequestKind { Sound, MusicStart, MusicStop };

// One request the game made, as the audio service recorded it.
struct AudioRequest {
    AudioRequestKind kind = AudioRequestKind::Sound;
    std::string sound;  // the sound's name; empty for MusicStop
    float volume = 1.0f;
    float pitch = 1.0f;
};

// The game's sound: one-shot sounds and one looping music track. Every request is recorded, for
// tests and tools, and passed to the backend, which is silent until the desktop program sets one.
class Audio {
public:
    explicit Audio(Log& log);

    // Plays `sound` once. Volume is kept in [0, 1] and pitch (the playback speed) in [0.25, 4];
    // a missing or empty sound is logged as an error and nothing plays.
    void Play(const SoundRef& sound, float volume = 1.0f, float pitch = 1.0f);
    // Loops `sound` as the music; nothing when it is the music playing already.
    void PlayMusic(const SoundRef& sound, float volume = 1.0f);
    // Ends the music; nothing when none plays.
    void StopMusic();
    bool MusicPlaying() const { return _music != nullptr; }
    const SoundRef& Music() const { return _music; }

    const std::vector<AudioRequest>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

    // Where requests go from now on; empty for silence. The music playing carries over.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }

private:
    bool Playable(const SoundRef& sound, const char* what) const;
    void Record(AudioRequest request);

    Log& _log;
    std::shared_ptr<AudioBackend> _backend;
    std::vector<AudioRequest> _requests;
    SoundRef _music;
    float _musicVolume = 1.0f;
};

}  // namespace Engine
