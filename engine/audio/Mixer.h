#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Mixes the sounds playing and the music into one channel at its sample rate, on the thread
// that calls Mix. What it writes never goes past kCeiling: a limiter turns loud moments down
// instead of letting them clip, and recovers over a fraction of a second.
class Mixer final : public AudioBackend {
public:
    static constexpr float kCeiling = 0.89f;  // about 1 dB below full scale

    explicit Mixer(int sampleRate = 44100, std::size_t voiceLimit = 32);

    int SampleRate() const { return _sampleRate; }

    // A full mixer lets go of the sound nearest its end to make room.
    void PlaySound(const SoundRef& sound, float volume, float pitch) override;
    // The new music fades in while any music before it fades out, so a change never clicks.
    void StartMusic(const SoundRef& sound, float volume) override;
    void StopMusic() override;

    // Writes the next samples of the mix over `out`.
    void Mix(std::span<float> out);

    std::size_t Voices() const { return _voices.size(); }
    bool MusicAudible() const { return _music.sound || _fading.sound; }

private:
    struct Voice {
        SoundRef sound;
        double position = 0.0;  // in the sound's samples
        double step = 1.0;      // sound samples per output sample
        float gain = 1.0f;
    };
    struct Track {
        SoundRef sound;
        double position = 0.0;
        double step = 1.0;
        float gain = 1.0f;
        float fade = 0.0f;      // 0 silent to 1 full
        float fadeStep = 0.0f;  // per output sample, negative while fading out
    };

    float NextOfVoices();
    float NextOfTrack(Track& track);
    float Limit(float sample);

    int _sampleRate;
    std::size_t _voiceLimit;
    std::vector<Voice> _voices;
    Track _music;
    Track _fading;
    float _limiterGain = 1.0f;
    float _release;
};

}  // namespace Engine
