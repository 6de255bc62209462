#include "engine/platform/Device.h"

namespace Engine {

void Device::Vibrate(int milliseconds) {
    // The record is for tests and tools; keep it from growing without bound in long runs.
    constexpr std::size_t kKept = 1024;
    if (_vibrations.size() == kKept) {
        _vibrations.erase(_vibrations.begin(), _vibrations.begin() + kKept / 2);
    }
    _vibrations.push_back(milliseconds);
    if (_handler) {
        _handler(milliseconds);
    }
}

}  // namespace Engine
