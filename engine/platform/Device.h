#pragma once

#include <functional>
#include <vector>

namespace Engine {

// The handheld device: vibration. Every request is recorded; the desktop program turns requests
// into a haptic rumble where the machine has one.
class Device {
public:
    void Vibrate(int milliseconds);

    const std::vector<int>& VibrationRequests() const { return _vibrations; }
    void ClearRequests() { _vibrations.clear(); }
    void SetVibrationHandler(std::function<void(int)> handler) { _handler = std::move(handler); }

private:
    std::vector<int> _vibrations;
    std::function<void(int)> _handler;
};

}  // namespace Engine
