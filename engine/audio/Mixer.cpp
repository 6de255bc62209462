/*
 * Renders the mix one output sample at a time: one-shot voices, current music and outgoing music
 * are summed, then limited. Each source keeps a fractional read position and a step that absorbs
 * the difference in sample rates. Stopping or replacing music moves it to the fading slot, where
 * it plays on until its fade reaches zero.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr double kFadeInSeconds = 0.05;
constexpr double kFadeOutSeconds = 0.3;
// A time constant: after 0.15 s about 63% of the lost gain is back.
constexpr double kReleaseSeconds = 0.15;

// The sound at a fractional position, read between its two nearest samples; past the end it is
// silence, or the loop's start when `loop`.
float ReadAt(const std::vector<float>& samples, double position, bool loop) {
    const std::size_t size = samples.size();
    const auto index = static_cast<std::size_t>(position);
    // Position 2.25 reads a quarter of the way from sample 2 to sample 3.
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const float here = index < size ? samples[index] : 0.0f;
    const std::size_t nextIndex = index + 1;
    const float next = nextIndex < size ? samples[nextIndex] : (loop ? samples[0] : 0.0f);
    return here + (next - here) * fraction;
}

}  // namespace

// _release is computed from _sampleRate, so that member must stay declared before it; at 44100 Hz
// it is about 0.00015 per sample.
Mixer::Mixer(int sampleRate, std::size_t voiceLimit)
    : _sampleRate(sampleRate > 0 ? sampleRate : 44100),
      _voiceLimit(std::max<std::size_t>(voiceLimit, 1)),
      _release(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * _sampleRate)))) {}

void Mixer::PlaySound(const SoundRef& sound, float volume, float pitch) {
    if (_voices.size() >= _voiceLimit) {
        // Progress is relative to length: a sound at 900 of 1000 samples (0.9) goes before one at
        // 5000 of 10000 (0.5).
        const auto nearestEnd =
            std::max_element(_voices.begin(), _voices.end(), [](const Voice& a, const Voice& b) {
                return a.position / a.sound->Samples().size() <
                       b.position / b.sound->Samples().size();
            });
        _voices.erase(nearestEnd);
    }
    // A 22050 Hz sound at pitch 2 in a 44100 Hz mixer steps by 2 * 22050 / 44100 = 1.
    const double step = double(pitch) * sound->sampleRate / _sampleRate;
    _voices.push_back({sound, 0.0, step, volume});
}

void Mixer::StartMusic(const SoundRef& sound, float volume) {
    StopMusic();
    _music = {sound,  0.0,  double(sound->sampleRate) / _sampleRate,
              volume, 0.0f, static_cast<float>(1.0 / (kFadeInSeconds * _sampleRate))};
}

void Mixer::StopMusic() {
    if (!_music.sound) {
        return;
    }
    // The fade goes on from wherever the fade-in had reached.
    _fading = _music;
    // At 44100 Hz this is -1/13230, so music caught at half fade is silent after 0.15 s.
    _fading.fadeStep = -static_cast<float>(1.0 / (kFadeOutSeconds * _sampleRate));
    _music = {};
}

void Mixer::Mix(std::span<float> out) {
    for (float& sample : out) {
        const float mixed = NextOfVoices() + NextOfTrack(_music) + NextOfTrack(_fading);
        sample = Limit(mixed);
    }
    // Removal waits for the end of the buffer, so the list is not changed while samples are being
    // summed.
    std::erase_if(_voices, [](const Voice& voice) {
        return voice.position >= static_cast<double>(voice.sound->Samples().size());
    });
}

float Mixer::NextOfVoices() {
    float sum = 0.0f;
    for (Voice& voice : _voices) {
        const std::vector<float>& samples = voice.sound->Samples();
        if (voice.position < static_cast<double>(samples.size())) {
            sum += voice.gain * ReadAt(samples, voice.position, false);
            voice.position += voice.step;
        }
    }
    return sum;
}

float Mixer::NextOfTrack(Track& track) {
    if (!track.sound) {
        return 0.0f;
    }
    const std::vector<float>& samples = track.sound->Samples();
    const float sample = track.gain * track.fade * ReadAt(samples, track.position, true);
    track.position += track.step;
    const auto length = static_cast<double>(samples.size());
    if (track.position >= length) {
        // The remainder keeps the fraction, so 100.5 in a loop of 100 becomes 0.5, and it also
        // copes with a step longer than the loop.
        track.position = std::fmod(track.position, length);
    }
    track.fade = std::min(1.0f, track.fade + track.fadeStep);
    if (track.fade <= 0.0f && track.fadeStep < 0.0f) {
        track = {};
    }
    return sample;
}

float Mixer::Limit(float sample) {
    const float level = std::abs(sample);
    // The gain drops at once but recovers slowly: a level of 1.78 at gain 1 sets it to 0.89 / 1.78
    // = 0.5.
    if (level * _limiterGain > kCeiling) {
        _limiterGain = kCeiling / level;
    }
    const float limited = std::clamp(sample * _limiterGain, -kCeiling, kCeiling);
    _limiterGain += (1.0f - _limiterGain) * _release;
    return limited;
}

}  // namespace Engine
