/*
 * Mixes tones and filtered noise into float buffers and turns them into engine sounds. Blank gives
 * a silent buffer, Tone and Noise add to what it already holds, each shaped by an EnvelopeWalk,
 * and Make takes the finished samples. Layers can add up past 1, so Normalise belongs after the
 * last of them. Noise moves the generator on, so adding or reordering Noise calls on one Synth
 * changes the noise of the later ones.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vitrok {

namespace {

constexpr double kEndFade = 0.004;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A wave at a frequency that may glide. The sine is kept as a point turning round a circle, one
// rotation a sample, which spares a sine per sample; it is set back onto the circle now and then
// against rounding.
class Oscillator {
public:
    Oscillator(Wave wave, double hz, int sampleRate) : _wave(wave), _sampleRate(sampleRate) {
        SetFrequency(hz);
    }

    double Next() {
        // Read before the step, so the first sample is that of phase 0: 0 for the sine and the
        // square, -1 for the triangle.
        const double sine = _y;
        const double phase = _phase;
        Advance();
        switch (_wave) {
            case Wave::Sine:
                return sine;
            case Wave::Triangle:
                return 1.0 - 4.0 * std::abs(phase - 0.5);
            case Wave::Square:
                // A square with sloped edges: fewer harsh overtones than a hard one.
                return std::clamp(3.0 * sine, -1.0, 1.0);
        }
        return 0.0;
    }

    void Glide(double ratio) { SetFrequency(_hz * ratio); }

private:
    // Only the step changes; the point and the phase stay where they are, so a glide bends the
    // pitch without a jump in the wave.
    void SetFrequency(double hz) {
        _hz = hz;
        _step = hz / _sampleRate;
        _cos = std::cos(kTwoPi * _step);
        _sin = std::sin(kTwoPi * _step);
    }

    void Advance() {
        // The new y needs the old x, so _x is overwritten only after _y is worked out.
        const double x = _x * _cos - _y * _sin;
        _y = _y * _cos + _x * _sin;
        _x = x;
        _phase += _step;
        _phase -= std::floor(_phase);
        if (++_sinceRenormal == 1024) {
            const double length = std::hypot(_x, _y);
            _x /= length;
            _y /= length;
            _sinceRenormal = 0;
        }
    }

    Wave _wave;
    int _sampleRate;
    double _hz = 0.0;
    double _step = 0.0;
    double _cos = 1.0;
    double _sin = 0.0;
    double _x = 1.0;
    double _y = 0.0;
    double _phase = 0.0;
    int _sinceRenormal = 0;
};

// The one-pole filter coefficient for a cut-off frequency.
double PoleFor(double cutoff, int sampleRate) {
    // Runs from 0, which lets nothing through, towards 1, where the output follows the input at
    // once.
    return 1.0 - std::exp(-kTwoPi * cutoff / sampleRate);
}

// An envelope walked sample by sample: the fall is one multiplication a sample.
class EnvelopeWalk {
public:
    EnvelopeWalk(const Envelope& envelope, std::size_t samples, int sampleRate)
        : _attack(envelope.attack * sampleRate),
          _fall(envelope.halfLife > 0.0 ? std::exp2(-1.0 / (envelope.halfLife * sampleRate)) : 1.0),
          _endFade(kEndFade * sampleRate),
          _left(static_cast<double>(samples)) {}

    float Next() {
        // At 44100 Hz an attack of 0.002 s is 88.2 samples, so sample 44 stands at about 0.5. With
        // no attack the test fails from the first sample and nothing is divided by 0.
        double level = _at < _attack ? _at / _attack : _decay;
        if (_at >= _attack) {
            _decay *= _fall;
        }
        // Laid over the attack and the fall: a sound shorter than the fade starts inside it and
        // never reaches full level.
        if (_left < _endFade) {
            level *= _left / _endFade;
        }
        _at += 1.0;
        _left -= 1.0;
        return static_cast<float>(level);
    }

private:
    double _attack;
    double _fall;
    double _endFade;
    double _left;
    double _at = 0.0;
    double _decay = 1.0;
};

}  // namespace

// xorshift32 can never leave 0, so a zero seed becomes 1.
Synth::Synth(int sampleRate, std::uint32_t seed)
    : _sampleRate(sampleRate > 0 ? sampleRate : 44100), _state(seed ? seed : 1u) {}

std::size_t Synth::SamplesIn(double seconds) const {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * _sampleRate)));
}

std::vector<float> Synth::Blank(double seconds) const {
    return std::vector<float>(SamplesIn(seconds), 0.0f);
}

void Synth::Tone(std::vector<float>& out, double start, double seconds, double from, double to,
                 float gain, Envelope envelope, Wave wave, bool wrap) const {
    const std::size_t first = SamplesIn(start);
    const std::size_t count = SamplesIn(seconds);
    // The glide needs a ratio of two frequencies above 0; written this way round, the test turns
    // NaN away as well.
    if (count == 0 || !(from > 0.0) || !(to > 0.0)) {
        return;
    }
    // The glide multiplies the frequency by the same ratio every sample.
    const double glide = std::pow(to / from, 1.0 / (seconds * _sampleRate));
    Oscillator oscillator(wave, from, _sampleRate);
    EnvelopeWalk walk(envelope, count, _sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        // In a looping buffer of 100 samples, position 105 lands on 5. An empty buffer goes to the
        // break instead, as % by 0 is undefined.
        if (wrap && !out.empty()) {
            at %= out.size();
        } else if (at >= out.size()) {
            break;
        }
        out[at] += gain * walk.Next() * static_cast<float>(oscillator.Next());
        // A steady tone skips the sine and cosine that Glide costs per sample. Gliding from 440 to
        // 880 Hz, the halfway point is about 622 Hz, not 660.
        if (glide != 1.0) {
            oscillator.Glide(glide);
        }
    }
}

void Synth::Noise(std::vector<float>& out, double start, double seconds, double cutoff, float gain,
                  Envelope envelope, double highPass, bool wrap) {
    const std::size_t first = SamplesIn(start);
    const std::size_t count = SamplesIn(seconds);
    const double low = PoleFor(cutoff, _sampleRate);
    // At 0 highState never moves, and the low-passed noise comes out whole.
    const double high = highPass > 0.0 ? PoleFor(highPass, _sampleRate) : 0.0;
    double lowState = 0.0;
    double highState = 0.0;
    EnvelopeWalk walk(envelope, count, _sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (wrap && !out.empty()) {
            at %= out.size();
        } else if (at >= out.size()) {
            break;
        }
        lowState += low * (NextNoise() - lowState);
        // The second filter follows the slow part of the first one's output; taking it away leaves
        // the band between the two cut-offs.
        highState += high * (lowState - highState);
        out[at] += gain * walk.Next() * static_cast<float>(lowState - highState);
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
    // Silence has no peak to scale from, and dividing by it would fill the buffer with NaN.
    if (loudest <= 0.0f) {
        return;
    }
    const float scale = peak / loudest;
    for (float& sample : samples) {
        sample *= scale;
    }
}

Engine::SoundRef Synth::Make(std::string name, std::vector<float> samples) const {
    return std::make_shared<Engine::Sound>(std::move(name), _sampleRate, std::move(samples));
}

double NoteHz(int semitonesFromA4) {
    // 12 gives 880 Hz, -12 gives 220, and 3 about 523.3.
    return 440.0 * std::exp2(semitonesFromA4 / 12.0);
}

}  // namespace Vitrok
