#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vitrok {

namespace {

constexpr double kEndFade = 0.004;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Shape(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square:
            // A square with softened edges: fewer harsh overtones than a hard one.
            return std::tanh(4.0 * std::sin(kTwoPi * phase));
    }
    return 0.0;
}

// The one-pole filter coefficient for a cut-off frequency.
double PoleFor(double cutoff, int sampleRate) {
    return 1.0 - std::exp(-kTwoPi * cutoff / sampleRate);
}

}  // namespace

Synth::Synth(int sampleRate, std::uint32_t seed)
    : _sampleRate(sampleRate > 0 ? sampleRate : 44100), _state(seed ? seed : 1u) {}

std::size_t Synth::SamplesIn(double seconds) const {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * _sampleRate)));
}

std::vector<float> Synth::Blank(double seconds) const {
    return std::vector<float>(SamplesIn(seconds), 0.0f);
}

float Synth::Level(const Envelope& envelope, double t, double seconds) const {
    double level = envelope.attack > 0.0 ? std::min(1.0, t / envelope.attack) : 1.0;
    if (envelope.halfLife > 0.0 && t > envelope.attack) {
        level *= std::exp2(-(t - envelope.attack) / envelope.halfLife);
    }
    const double left = seconds - t;
    if (left < kEndFade) {
        level *= std::max(0.0, left / kEndFade);
    }
    return static_cast<float>(level);
}

void Synth::Tone(std::vector<float>& out, double start, double seconds, double from, double to,
                 float gain, Envelope envelope, Wave wave, bool wrap) const {
    const std::size_t first = SamplesIn(start);
    const std::size_t count = SamplesIn(seconds);
    if (count == 0 || !(from > 0.0) || !(to > 0.0)) {
        return;
    }
    // The glide multiplies the frequency by the same ratio every sample.
    const double glide = std::pow(to / from, 1.0 / (seconds * _sampleRate));
    double hz = from;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (wrap && !out.empty()) {
            at %= out.size();
        } else if (at >= out.size()) {
            break;
        }
        const double t = static_cast<double>(i) / _sampleRate;
        out[at] += gain * Level(envelope, t, seconds) * static_cast<float>(Shape(wave, phase));
        phase += hz / _sampleRate;
        phase -= std::floor(phase);
        hz *= glide;
    }
}

void Synth::Noise(std::vector<float>& out, double start, double seconds, double cutoff, float gain,
                  Envelope envelope, double highPass, bool wrap) {
    const std::size_t first = SamplesIn(start);
    const std::size_t count = SamplesIn(seconds);
    const double low = PoleFor(cutoff, _sampleRate);
    const double high = highPass > 0.0 ? PoleFor(highPass, _sampleRate) : 0.0;
    double lowState = 0.0;
    double highState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (wrap && !out.empty()) {
            at %= out.size();
        } else if (at >= out.size()) {
            break;
        }
        lowState += low * (NextNoise() - lowState);
        highState += high * (lowState - highState);
        const double t = static_cast<double>(i) / _sampleRate;
        out[at] += gain * Level(envelope, t, seconds) * static_cast<float>(lowState - highState);
    }
}

float Synth::NextNoise() {
    // xorshift32: plenty for noise, and the same on every machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void Synth::Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest <= 0.0f) {
        return;
    }
    const float scale = peak / loudest;
    for (float& sample : samples) {
        sample *= scale;
    }
}

Engine::SoundRef Synth::Make(std::string name, std::vector<float> samples) const {
    auto sound = std::make_shared<Engine::Sound>();
    sound->name = std::move(name);
    sound->sampleRate = _sampleRate;
    sound->samples = std::move(samples);
    return sound;
}

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::exp2(semitonesFromA4 / 12.0);
}

}  // namespace Vitrok
