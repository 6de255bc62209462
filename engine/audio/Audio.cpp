#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudio.h"
#include "engine/platform/Log.h"

namespace Engine {

namespace {

constexpr float kLowestPitch = 0.25f;
constexpr float kHighestPitch = 4.0f;

// A value that is not a number takes the fallback, as a ratio of two zeros would otherwise
// reach the mixer.
float Kept(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

Audio::Audio(Log& log) : _log(log), _backend(std::make_shared<SilentAudio>()) {}

bool Audio::Playable(const SoundRef& sound, const char* what) const {
    // Only a backend that sounds needs the samples: for a silent one they are not made.
    const bool empty =
        sound && (_backend->IsSilent() ? sound->IsEmpty() : sound->Samples().empty());
    if (!sound || empty || sound->sampleRate <= 0) {
        _log.Error(std::string("Audio: ") + what + " was asked for without a sound: " +
                   (sound ? "'" + sound->name + "' has no samples" : "make the sound first"));
        return false;
    }
    return true;
}

void Audio::Play(const SoundRef& sound, float volume, float pitch) {
    if (!Playable(sound, "a sound")) {
        return;
    }
    volume = Kept(volume, 0.0f, 1.0f, 0.0f);
    pitch = Kept(pitch, kLowestPitch, kHighestPitch, 1.0f);
    Record({AudioRequestKind::Sound, sound->name, volume, pitch});
    _backend->PlaySound(sound, volume, pitch);
}

void Audio::PlayMusic(const SoundRef& sound, float volume) {
    if (!Playable(sound, "music") || sound == _music) {
        return;
    }
    _music = sound;
    _musicVolume = Kept(volume, 0.0f, 1.0f, 0.0f);
    Record({AudioRequestKind::MusicStart, sound->name, _musicVolume, 1.0f});
    _backend->StartMusic(_music, _musicVolume);
}

void Audio::StopMusic() {
    if (!_music) {
        return;
    }
    _music.reset();
    Record({AudioRequestKind::MusicStop, "", 0.0f, 1.0f});
    _backend->StopMusic();
}

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_shared<SilentAudio>();
    if (!_music) {
        return;
    }
    if (Playable(_music, "music")) {
        _backend->StartMusic(_music, _musicVolume);
    } else {
        _music.reset();
    }
}

void Audio::Record(AudioRequest request) {
    // The record is for tests and tools; keep it from growing without bound in long runs.
    constexpr std::size_t kKept = 1024;
    if (_requests.size() == kKept) {
        _requests.erase(_requests.begin(), _requests.begin() + kKept / 2);
    }
    _requests.push_back(std::move(request));
}

}  // namespace Engine
