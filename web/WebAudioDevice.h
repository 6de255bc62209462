#pragma once

#include "platform/AudioDevice.h"

namespace Vitrok::Web {

// The page's sound through Web Audio: every queued stretch of samples becomes a buffer played
// right after the one before. Browsers let a page make sound only once the player has touched
// it; until then (and while the tab is hidden) the samples are mixed at the pace they would be
// played and let go, so that no sound waits to burst out at the first tap.
class WebAudioDevice final : public Platform::AudioDevice {
public:
    explicit WebAudioDevice(int sampleRate);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    std::size_t Queued() const override;
    void Queue(std::span<const float> samples) override;
    void SetPaused(bool paused) override;
};

}  // namespace Vitrok::Web
