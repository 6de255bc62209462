#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AudioClosing.h"
#include "app/AudioOpening.h"
#include "platform/AudioDevice.h"

namespace {

using Vitrok::App::AudioClosing;

// What happened to a device, and on which thread.
struct DeviceRecord {
    std::atomic<bool> closed{false};
    std::atomic<bool> closedWhenGone{false};
    std::thread::id closedOn;
    std::thread::id goneOn;
};

// A device that notes its closing and its end: a stand-in for the machine's sound card, which
// the shell's own device interface lets a test provide.
class NotedDevice final : public Vitrok::Platform::AudioDevice {
public:
    explicit NotedDevice(DeviceRecord& record) : _record(record) {}
    ~NotedDevice() override {
        _record.closedWhenGone = _record.closed.load();
        _record.goneOn = std::this_thread::get_id();
    }
    std::size_t Queued() const override { return 0; }
    void Queue(std::span<const float> /*samples*/) override {}
    void SetPaused(bool /*paused*/) override {}
    void Close() override {
        _record.closedOn = std::this_thread::get_id();
        _record.closed = true;
    }

private:
    DeviceRecord& _record;
};

TEST(AudioClosing, ClosesTheDeviceOnAThreadOfItsOwnAndLetsItGoWhereItWasMade) {
    DeviceRecord record;
    { const AudioClosing closing(std::make_unique<NotedDevice>(record)); }
    EXPECT_TRUE(record.closed);
    EXPECT_TRUE(record.closedWhenGone) << "closed before it went";
    EXPECT_NE(record.closedOn, std::this_thread::get_id());
    EXPECT_EQ(record.goneOn, std::this_thread::get_id());
}

TEST(AudioClosing, HasNothingToDoWithoutADevice) {
    EXPECT_NO_THROW({ const AudioClosing closing(nullptr); });
}

// SDL's own device, with sound queued: closed in the background, and SDL's audio stopped once
// the closing is done.
TEST(AudioClosing, LetsSdlsAudioGoOnceTheDeviceIsClosed) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    {
        std::string problem;
        std::unique_ptr<Vitrok::Platform::AudioDevice> device;
        {
            Vitrok::App::AudioOpening opening(44100);
            device = opening.Take(problem);
        }
        ASSERT_TRUE(device) << problem;
        device->Queue(std::vector<float>(4410, 0.25f));
        const AudioClosing closing(std::move(device));
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "stopped only where the closing goes";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
