#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"

namespace Vitrok {

// How a note swells and fades: a straight rise over `attack` seconds, then a fall that halves
// every `halfLife` seconds (none when 0), and a last few milliseconds down to silence so that no
// note ends in a click.
struct Envelope {
    double attack = 0.002;
    double halfLife = 0.0;
};

enum class Wave { Sine, Triangle, Square };

// Writes sounds out of tones, noise and envelopes into a sample buffer. Its noise has its own
// fixed seed: making the sounds never touches the game's random source, and every start makes
// the same sounds.
class Synth {
public:
    explicit Synth(int sampleRate, std::uint32_t seed = 0x5eed1234u);

    int SampleRate() const { return _sampleRate; }
    std::size_t SamplesIn(double seconds) const;
    std::vector<float> Blank(double seconds) const;

    // Adds a tone gliding from `from` to `to` Hz (exponentially) between `start` and
    // `start + seconds`. With `wrap`, what passes the buffer's end comes in at its start, as a
    // loop needs.
    void Tone(std::vector<float>& out, double start, double seconds, double from, double to,
              float gain, Envelope envelope, Wave wave = Wave::Sine, bool wrap = false) const;
    // Adds noise through a low-pass filter with cut-off `cutoff` Hz; `highPass` Hz, when above 0,
    // also takes away what lies below it.
    void Noise(std::vector<float>& out, double start, double seconds, double cutoff, float gain,
               Envelope envelope, double highPass = 0.0, bool wrap = false);

    // Scales the samples so that the loudest is at `peak`.
    static void Normalise(std::vector<float>& samples, float peak);
    Engine::SoundRef Make(std::string name, std::vector<float> samples) const;

private:
    float NextNoise();

    int _sampleRate;
    std::uint32_t _state;
};

// The frequency of a note, counted in semitones from the A at 440 Hz.
double NoteHz(int semitonesFromA4);

}  // namespace Vitrok
