#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/AudioOpening.h"

namespace {

using Vitrok::App::AudioOpening;

// SDL's audio driver for one test, by name; the machine's own again after it.
class AudioOpeningTest : public testing::Test {
protected:
    static void UseDriver(const char* name) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(AudioOpeningTest, HandsOverADeviceThatPlaysWhatIsQueued) {
    UseDriver("dummy");
    std::string problem = "unchanged";
    {
        AudioOpening opening(44100);
        auto device = opening.Take(problem);
        ASSERT_TRUE(device) << problem;
        EXPECT_TRUE(problem.empty());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        const std::vector<float> samples(441, 0.25f);
        device->Queue(samples);
        EXPECT_LE(device->Queued(), samples.size());
        device.reset();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device stopped SDL's audio as it went";
}

struct Missing {
    const char* name;
    const char* driver;
    const char* told;  // how the problem begins
};

void PrintTo(const Missing& missing, std::ostream* out) {
    *out << missing.name << " (driver " << missing.driver << ")";
}

class NoAudioDevice : public AudioOpeningTest, public testing::WithParamInterface<Missing> {};

// The failure is told at once; SDL's audio, where it was started for nothing, is stopped on the
// opening's own thread, which is done by the time the opening goes.
TEST_P(NoAudioDevice, IsToldAndSdlsAudioLetGo) {
    UseDriver(GetParam().driver);
    // The file driver's device is a file, here one that cannot be made.
    setenv("SDL_DISKAUDIOFILE", "/no-such-folder/vitrok-sound.raw", 1);
    std::string problem;
    {
        AudioOpening opening(44100);
        EXPECT_FALSE(opening.Take(problem));
        EXPECT_EQ(problem.rfind(GetParam().told, 0), 0u) << problem;
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoAudioDevice,
                         testing::Values(Missing{"NoDriver", "no-such-driver", "no audio: "},
                                         Missing{"NoDevice", "disk", "no audio device: "}),
                         [](const testing::TestParamInfo<Missing>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AudioOpeningTest, AnOpeningNeverTakenLetsItsDeviceGo) {
    UseDriver("dummy");
    { AudioOpening opening(44100); }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
