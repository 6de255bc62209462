#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound in memory: one channel of samples in [-1, 1] at a sample rate. Sounds are made once and
// shared read-only between whoever plays them.
struct Sound {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using SoundRef = std::shared_ptr<const Sound>;

}  // namespace Engine
