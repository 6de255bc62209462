#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// A sound: one channel of samples in [-1, 1] at a sample rate. Sounds are made once and shared
// read-only between whoever plays them. A sound may be given the way to make its samples instead
// of the samples themselves: they are made the first time they are asked for, by the backend
// that plays it, so that a program that never sounds (a headless one) never synthesises them.
// Sounds are made and played on the thread that runs the world.
class Sound {
public:
    using Maker = std::function<std::vector<float>()>;

    Sound() = default;
    Sound(std::string name, int sampleRate, std::vector<float> samples)
        : name(std::move(name)), sampleRate(sampleRate), _samples(std::move(samples)) {}
    // A sound whose samples `make` makes when they are first asked for.
    static std::shared_ptr<const Sound> Made(std::string name, int sampleRate, Maker make);

    std::string name;
    int sampleRate = 44100;

    // The samples, made now if they were not yet.
    const std::vector<float>& Samples() const;
    // Whether the samples are there without making them.
    bool IsMade() const { return !_make; }
    // No samples, and none to come: nothing can play it.
    bool IsEmpty() const { return IsMade() && _samples.empty(); }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Samples().size()) / sampleRate : 0.0;
    }

private:
    mutable std::vector<float> _samples;
    mutable Maker _make;
};

using SoundRef = std::shared_ptr<const Sound>;

}  // namespace Engine
