#include "sound/GameSounds.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "sound/Synth.h"

namespace Vitrok {

namespace {

constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;
constexpr int kRest = 99;

std::vector<float> Finish(std::vector<float> samples) {
    Synth::Normalise(samples, kEffectPeak);
    return samples;
}

// Air rushing past: noise that swells and fades, its brightness rising with it.
std::vector<float> Throw(Synth& synth) {
    auto out = synth.Blank(0.32);
    synth.Noise(out, 0.0, 0.32, 900.0, 0.7f, {0.12, 0.06}, 150.0);
    synth.Noise(out, 0.05, 0.25, 2600.0, 0.35f, {0.08, 0.05}, 900.0);
    return Finish(std::move(out));
}

// A soft wet dab of paint on glass.
std::vector<float> Paint(Synth& synth) {
    auto out = synth.Blank(0.16);
    synth.Tone(out, 0.0, 0.16, 950.0, 520.0, 0.8f, {0.003, 0.035});
    synth.Noise(out, 0.0, 0.03, 5000.0, 0.25f, {0.001, 0.008}, 1500.0);
    return Finish(std::move(out));
}

// A crisp burst of glass: a bright crack of noise and the ring of a few inharmonic partials.
std::vector<float> Glass(Synth& synth) {
    auto out = synth.Blank(0.45);
    synth.Noise(out, 0.0, 0.12, 12000.0, 0.9f, {0.0005, 0.02}, 3000.0);
    constexpr std::array<std::pair<double, float>, 5> partials{
        {{2200.0, 0.30f}, {3370.0, 0.25f}, {4810.0, 0.22f}, {6290.0, 0.18f}, {7930.0, 0.12f}}};
    for (const auto& [hz, gain] : partials) {
        synth.Tone(out, 0.0, 0.45, hz, hz * 0.995, gain, {0.001, 0.06});
    }
    synth.Noise(out, 0.04, 0.3, 9000.0, 0.3f, {0.01, 0.05}, 4000.0);
    return Finish(std::move(out));
}

// A little warrior pops out and lands.
std::vector<float> Drop(Synth& synth) {
    auto out = synth.Blank(0.26);
    synth.Tone(out, 0.0, 0.12, 520.0, 880.0, 0.6f, {0.004, 0.05}, Wave::Triangle);
    synth.Tone(out, 0.11, 0.15, 180.0, 90.0, 0.8f, {0.002, 0.04});
    synth.Noise(out, 0.11, 0.06, 1200.0, 0.3f, {0.001, 0.015});
    return Finish(std::move(out));
}

// A punch: a short thump under a slap of noise.
std::vector<float> UnitHit(Synth& synth) {
    auto out = synth.Blank(0.14);
    synth.Tone(out, 0.0, 0.14, 240.0, 110.0, 0.9f, {0.001, 0.03});
    synth.Noise(out, 0.0, 0.07, 3500.0, 0.6f, {0.0005, 0.012}, 400.0);
    return Finish(std::move(out));
}

// A blow on stone and timber: deep, with a crunch.
std::vector<float> TowerHit(Synth& synth) {
    auto out = synth.Blank(0.42);
    synth.Tone(out, 0.0, 0.42, 120.0, 55.0, 1.0f, {0.002, 0.09});
    synth.Noise(out, 0.0, 0.25, 1400.0, 0.7f, {0.001, 0.04}, 120.0);
    synth.Noise(out, 0.02, 0.1, 5000.0, 0.25f, {0.001, 0.02}, 1500.0);
    return Finish(std::move(out));
}

// The king's blade: a metallic clang.
std::vector<float> KingStrike(Synth& synth) {
    auto out = synth.Blank(0.5);
    synth.Noise(out, 0.0, 0.05, 8000.0, 0.6f, {0.0005, 0.01}, 2000.0);
    constexpr std::array<std::pair<double, float>, 4> partials{
        {{523.0, 0.45f}, {1307.0, 0.35f}, {2133.0, 0.25f}, {3011.0, 0.15f}}};
    for (const auto& [hz, gain] : partials) {
        synth.Tone(out, 0.0, 0.5, hz, hz, gain, {0.001, 0.09});
    }
    return Finish(std::move(out));
}

// A block breaking apart on the ground: a thud and a scatter of small cracks.
std::vector<float> BlockShatter(Synth& synth) {
    auto out = synth.Blank(0.34);
    synth.Tone(out, 0.0, 0.18, 150.0, 60.0, 0.8f, {0.001, 0.04});
    constexpr std::array<double, 7> cracks{0.0, 0.03, 0.055, 0.09, 0.13, 0.17, 0.22};
    for (std::size_t i = 0; i < cracks.size(); ++i) {
        const float gain = 0.7f - 0.08f * static_cast<float>(i);
        synth.Noise(out, cracks[i], 0.05, 2500.0 + 400.0 * static_cast<double>(i), gain,
                    {0.0005, 0.01}, 300.0);
    }
    return Finish(std::move(out));
}

// A jingle: notes one after the other, the last held longer.
std::vector<float> Jingle(Synth& synth, const std::vector<int>& notes, double step, double last) {
    const double length = step * static_cast<double>(notes.size() - 1) + last;
    auto out = synth.Blank(length + 0.05);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool final = i + 1 == notes.size();
        const double start = step * static_cast<double>(i);
        const double seconds = final ? last : step * 1.6;
        const double hz = NoteHz(notes[i]);
        const Envelope envelope{0.006, final ? 0.35 : 0.12};
        synth.Tone(out, start, seconds, hz, hz, 0.5f, envelope, Wave::Square);
        synth.Tone(out, start, seconds, hz * 2.0, hz * 2.0, 0.2f, envelope);
    }
    return Finish(std::move(out));
}

std::vector<float> Button(Synth& synth) {
    auto out = synth.Blank(0.06);
    synth.Tone(out, 0.0, 0.06, 1900.0, 1300.0, 0.8f, {0.001, 0.012});
    return Finish(std::move(out));
}

// Two bright notes, the second a fourth above.
std::vector<float> Coin(Synth& synth) {
    auto out = synth.Blank(0.4);
    synth.Tone(out, 0.0, 0.09, NoteHz(14), NoteHz(14), 0.6f, {0.002, 0.05}, Wave::Square);
    synth.Tone(out, 0.08, 0.32, NoteHz(19), NoteHz(19), 0.6f, {0.002, 0.09}, Wave::Square);
    return Finish(std::move(out));
}

// A wheel's ratchet, its clicks spreading out as it slows over the spin's second.
std::vector<float> Spin(Synth& synth) {
    auto out = synth.Blank(1.0);
    double at = 0.0;
    double gap = 0.035;
    while (at < 0.95) {
        synth.Noise(out, at, 0.012, 6000.0, 0.6f, {0.0005, 0.003}, 1500.0);
        synth.Tone(out, at, 0.02, 2400.0, 2000.0, 0.25f, {0.0005, 0.004});
        at += gap;
        gap *= 1.09;
    }
    return Finish(std::move(out));
}

// The wheel comes to rest on a colour: a click and a bell.
std::vector<float> SpinStop(Synth& synth) {
    auto out = synth.Blank(0.6);
    synth.Noise(out, 0.0, 0.02, 6000.0, 0.5f, {0.0005, 0.004}, 1500.0);
    synth.Tone(out, 0.01, 0.59, NoteHz(7), NoteHz(7), 0.5f, {0.002, 0.15});
    synth.Tone(out, 0.01, 0.59, NoteHz(7) * 2.76, NoteHz(7) * 2.76, 0.2f, {0.002, 0.08});
    return Finish(std::move(out));
}

// Eight seconds at 120 beats a minute: four bars of C, A minor, F and G with a bass, off-beat
// chords, a tune, a kick and a hi-hat. Notes that ring past the end come in at the start, so the
// loop has no seam.
std::vector<float> Music(Synth& synth) {
    constexpr double kBeat = 0.5;
    constexpr double kBar = 4 * kBeat;
    constexpr std::array<int, 4> kRoots{-21, -24, -28, -26};
    constexpr std::array<std::array<int, 3>, 4> kChords{
        {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}}};
    constexpr std::array<std::array<int, 8>, 4> kTune{{{7, 10, 12, 10, 7, 5, 3, kRest},
                                                       {3, 7, 12, 10, 7, kRest, 3, 5},
                                                       {12, 15, 12, 10, 8, kRest, 0, 3},
                                                       {10, 8, 5, 2, 5, kRest, -2, 2}}};
    auto out = synth.Blank(4 * kBar);
    for (std::size_t bar = 0; bar < 4; ++bar) {
        const double start = kBar * static_cast<double>(bar);
        for (const double beat : {0.0, 2.0}) {
            const double at = start + beat * kBeat;
            const double root = NoteHz(kRoots[bar]);
            synth.Tone(out, at, 0.9, root, root, 0.55f, {0.01, 0.3}, Wave::Triangle, true);
            synth.Tone(out, at, 0.16, 150.0, 48.0, 0.6f, {0.001, 0.04}, Wave::Sine, true);
        }
        for (const double beat : {1.0, 3.0}) {
            for (const int note : kChords[bar]) {
                const double hz = NoteHz(note);
                synth.Tone(out, start + beat * kBeat, 0.3, hz, hz, 0.09f, {0.005, 0.1},
                           Wave::Square, true);
            }
        }
        for (std::size_t eighth = 0; eighth < 8; ++eighth) {
            const double at = start + static_cast<double>(eighth) * kBeat / 2;
            const float accent = eighth % 2 == 1 ? 0.12f : 0.06f;
            synth.Noise(out, at, 0.05, 14000.0, accent, {0.0005, 0.012}, 7000.0, true);
            const int note = kTune[bar][eighth];
            if (note != kRest) {
                const double hz = NoteHz(note);
                synth.Tone(out, at, 0.4, hz, hz, 0.28f, {0.008, 0.14}, Wave::Triangle, true);
                synth.Tone(out, at, 0.4, hz * 2, hz * 2, 0.06f, {0.008, 0.08}, Wave::Sine, true);
            }
        }
    }
    Synth::Normalise(out, kMusicPeak);
    return out;
}

// A sound made on first use by a synth of its own: what one sounds like never depends on which
// were made before it, so sounds come out the same in whatever order they are first played.
Engine::SoundRef Lazily(int sampleRate, std::string name,
                        std::function<std::vector<float>(Synth&)> recipe) {
    return Engine::Sound::Made(std::move(name), sampleRate,
                               [sampleRate, recipe = std::move(recipe)] {
                                   Synth synth(sampleRate);
                                   return recipe(synth);
                               });
}

}  // namespace

GameSounds MakeGameSounds(int sampleRate) {
    GameSounds sounds;
    sounds.throwBlock = Lazily(sampleRate, "throw", Throw);
    sounds.paint = Lazily(sampleRate, "paint", Paint);
    sounds.glass = Lazily(sampleRate, "glass", Glass);
    sounds.unitDrop = Lazily(sampleRate, "drop", Drop);
    sounds.unitHit = Lazily(sampleRate, "unit hit", UnitHit);
    sounds.towerHit = Lazily(sampleRate, "tower hit", TowerHit);
    sounds.kingStrike = Lazily(sampleRate, "king strike", KingStrike);
    sounds.blockShatter = Lazily(sampleRate, "shatter", BlockShatter);
    // C major rising to its top for a win; a falling minor line for a loss.
    sounds.victory = Lazily(sampleRate, "victory", [](Synth& synth) {
        return Jingle(synth, {3, 7, 10, 15}, 0.13, 0.7);
    });
    sounds.defeat = Lazily(sampleRate, "defeat", [](Synth& synth) {
        return Jingle(synth, {-2, -6, -9, -14}, 0.2, 0.9);
    });
    sounds.button = Lazily(sampleRate, "button", Button);
    sounds.coin = Lazily(sampleRate, "coin", Coin);
    sounds.spin = Lazily(sampleRate, "spin", Spin);
    sounds.spinStop = Lazily(sampleRate, "stop", SpinStop);
    sounds.music = Lazily(sampleRate, "music", Music);
    return sounds;
}

}  // namespace Vitrok
