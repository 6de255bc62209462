#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class Log;

// Plays nothing: the backend of headless runs and of machines without an audio device. Made
// with a reason, it tells the log once, on the first request, why the game is silent.
class SilentAudio final : public AudioBackend {
public:
    SilentAudio() = default;
    SilentAudio(Log& log, std::string reason) : _log(&log), _reason(std::move(reason)) {}

    void PlaySound(const SoundRef& sound, float volume, float pitch) override;
    void StartMusic(const SoundRef& sound, float volume) override;
    void StopMusic() override {}
    bool IsSilent() const override { return true; }

private:
    void TellOnce();

    Log* _log = nullptr;
    std::string _reason;
    bool _told = false;
};

}  // namespace Engine
