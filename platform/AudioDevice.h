#pragma once

#include <cstddef>
#include <span>

namespace Vitrok::Platform {

// A machine's sound output as a shell opens it: mono samples at the output's rate, queued from
// the main thread and played in order.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Samples queued and not yet played.
    virtual std::size_t Queued() const = 0;
    virtual void Queue(std::span<const float> samples) = 0;
    // A paused device is silent and lets go of what was queued.
    virtual void SetPaused(bool paused) = 0;
    // Lets go of the machine's device; nothing is played or queued after. It may wait for the
    // device to play out, so a shell may call it on a thread of its own; the device's end does it
    // when it was not done.
    virtual void Close() {}
};

}  // namespace Vitrok::Platform
