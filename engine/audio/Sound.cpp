#include "engine/audio/Sound.h"

namespace Engine {

std::shared_ptr<const Sound> Sound::Made(std::string name, int sampleRate, Maker make) {
    auto sound = std::make_shared<Sound>(std::move(name), sampleRate, std::vector<float>{});
    sound->_make = std::move(make);
    return sound;
}

const std::vector<float>& Sound::Samples() const {
    if (_make) {
        // The maker goes first: a maker that throws is not tried again on every request.
        const Maker make = std::exchange(_make, nullptr);
        _samples = make();
    }
    return _samples;
}

}  // namespace Engine
