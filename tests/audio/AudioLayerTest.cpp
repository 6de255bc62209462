/*
 * Tests the audio path from requests to samples to files. The service checks and records requests
 * and passes them to a replaceable backend, which a recorder stands in for here. The mixer turns
 * playing sounds and music into samples; its tests use constant and rising sounds, so that the
 * output can be worked out by hand. The WAV tests read the written bytes back and compare header
 * fields and samples one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/audio/WavWriter.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "tests/support/MetaScene.h"

namespace {

using Engine::AudioRequestKind;
using Engine::Mixer;
using Engine::Sound;
using Engine::SoundRef;

constexpr int kRate = 1000;  // small numbers keep the arithmetic of the mixer tests plain

// A length of 0 makes a sound without samples, which the service has to reject.
SoundRef Constant(std::string name, float value, std::size_t length, int rate = kRate) {
    return std::make_shared<Sound>(std::move(name), rate, std::vector<float>(length, value));
}

// Sample i has the value slope × i, so an output value tells which place in the sound was read.
SoundRef Ramp(std::string name, std::size_t length, float slope = 0.01f) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < length; ++i) {
        samples.push_back(slope * static_cast<float>(i));
    }
    return std::make_shared<Sound>(std::move(name), kRate, std::move(samples));
}

std::vector<float> Mixed(Mixer& mixer, std::size_t count) {
    // Filled with a value no test expects, so a mixer that added to the buffer or left part of it
    // untouched would show.
    std::vector<float> out(count, 123.0f);
    mixer.Mix(out);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// A backend that writes down what reached it.
struct Recorder final : Engine::AudioBackend {
    std::vector<std::string> calls;
    void PlaySound(const SoundRef& sound, float, float) override {
        calls.push_back("play " + sound->name);
    }
    void StartMusic(const SoundRef& sound, float) override {
        calls.push_back("music " + sound->name);
    }
    void StopMusic() override { calls.push_back("stop"); }
};

// ---- The audio service ------------------------------------------------------------------------

struct AudioServiceTest : ::testing::Test {
    // Entries are still kept with an empty sink, and the tests below count them.
    AudioServiceTest() { world.GetLog().SetSink({}); }
    // Must be declared before audio, which is initialised from it: members are set up in the order
    // of declaration.
    Engine::World world;
    Engine::Audio& audio = world.GetAudio();
};

TEST_F(AudioServiceTest, RecordsEverySoundWithItsVolumeAndPitch) {
    audio.Play(Constant("a", 0.5f, 10), 0.25f, 1.5f);
    audio.Play(Constant("b", 0.5f, 10));
    ASSERT_EQ(audio.Requests().size(), 2u);
    EXPECT_EQ(audio.Requests()[0].kind, AudioRequestKind::Sound);
    EXPECT_EQ(audio.Requests()[0].sound, "a");
    EXPECT_FLOAT_EQ(audio.Requests()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio.Requests()[0].pitch, 1.5f);
    EXPECT_EQ(audio.Requests()[1].sound, "b");
    EXPECT_FLOAT_EQ(audio.Requests()[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.Requests()[1].pitch, 1.0f);
}

TEST_F(AudioServiceTest, KeepsVolumeAndPitchInRange) {
    // Volume is held within 0 to 1 and pitch within 0.25 to 4. A NaN volume becomes 0 and a NaN
    // pitch becomes 1, so the bad number does not reach the backend.
    struct Case {
        float volume, pitch, keptVolume, keptPitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{-1.0f, 0.0f, 0.0f, 0.25f}, Case{3.0f, 10.0f, 1.0f, 4.0f},
                          Case{nan, nan, 0.0f, 1.0f}, Case{0.5f, -2.0f, 0.5f, 0.25f}}) {
        // Clears the previous case's request, so that index 0 is the one just made.
        audio.ClearRequests();
        audio.Play(Constant("a", 0.5f, 10), c.volume, c.pitch);
        ASSERT_EQ(audio.Requests().size(), 1u);
        EXPECT_FLOAT_EQ(audio.Requests()[0].volume, c.keptVolume) << c.volume;
        EXPECT_FLOAT_EQ(audio.Requests()[0].pitch, c.keptPitch) << c.pitch;
    }
}

TEST_F(AudioServiceTest, AMissingOrEmptySoundIsAnErrorAndPlaysNothing) {
    auto recorder = std::make_shared<Recorder>();
    audio.SetBackend(recorder);
    audio.Play(nullptr);
    audio.Play(Constant("hollow", 0.0f, 0));
    audio.PlayMusic(nullptr);
    EXPECT_TRUE(audio.Requests().empty());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(audio.MusicPlaying());
    // One error for each of the three calls: a null sound, a sound with no samples and null music.
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "Audio: "), 3u);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "'hollow' has no samples"), 1u);
}

TEST_F(AudioServiceTest, MusicStartsOnceAndStopsOnce) {
    auto recorder = std::make_shared<Recorder>();
    audio.SetBackend(recorder);
    const SoundRef tune = Constant("tune", 0.1f, 10);
    audio.PlayMusic(tune, 0.5f);
    // Asking for the tune that is already playing must not start it over, and a second stop has
    // nothing to stop. Neither repeat reaches the backend or the record.
    audio.PlayMusic(tune, 0.5f);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"music tune", "stop"}));
    ASSERT_EQ(audio.Requests().size(), 2u);
    EXPECT_EQ(audio.Requests()[0].kind, AudioRequestKind::MusicStart);
    EXPECT_FLOAT_EQ(audio.Requests()[0].volume, 0.5f);
    EXPECT_EQ(audio.Requests()[1].kind, AudioRequestKind::MusicStop);
}

// The music starts before the recorder is attached, so the service has to remember it and start it
// again on the new backend.
TEST_F(AudioServiceTest, ANewBackendTakesOverTheMusicPlaying) {
    audio.PlayMusic(Constant("tune", 0.1f, 10));
    auto recorder = std::make_shared<Recorder>();
    audio.SetBackend(recorder);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"music tune"}));
    audio.SetBackend(nullptr);
    audio.Play(Constant("a", 0.5f, 10));
    // The count stays at 1, so the replaced backend gets neither the new sound nor a stop.
    EXPECT_EQ(recorder->calls.size(), 1u) << "an empty backend is silence";
}

TEST_F(AudioServiceTest, TheRecordStaysBoundedInLongRuns) {
    const SoundRef tick = Constant("tick", 0.1f, 1);
    for (int i = 0; i < 5000; ++i) {
        audio.Play(tick);
    }
    // The two bounds leave room for dropping old requests in blocks, but not for growing without
    // end or keeping next to nothing.
    EXPECT_LE(audio.Requests().size(), 1024u);
    EXPECT_GE(audio.Requests().size(), 512u);
}

TEST_F(AudioServiceTest, AFreshWorldIsSilentAndSaysNothing) {
    audio.Play(Constant("a", 0.5f, 10));
    audio.PlayMusic(Constant("tune", 0.5f, 10));
    // The default backend is a silent one, and using it leaves no log entry, unlike the one with a
    // reason tested next.
    EXPECT_NE(dynamic_cast<Engine::SilentAudio*>(&audio.Backend()), nullptr);
    EXPECT_TRUE(world.GetLog().Entries().empty());
}

TEST(SilentAudio, TellsItsReasonOnceWhateverIsPlayed) {
    Engine::Log log;
    log.SetSink({});
    Engine::SilentAudio silent(log, "no audio device: none here");
    const SoundRef sound = Constant("a", 0.5f, 10);
    for (int i = 0; i < 20; ++i) {
        silent.PlaySound(sound, 1.0f, 1.0f);
        silent.StartMusic(sound, 1.0f);
    }
    // Forty calls, sounds and music mixed, give a single entry: the reason is told once for both
    // kinds together.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].message, "sound is off: no audio device: none here");
}

// ---- The mixer --------------------------------------------------------------------------------

TEST(Mixer, ASoundPlaysOnceAtItsVolumeThenFallsSilent) {
    Mixer mixer(kRate);
    // A sample of 0.5 at volume 0.5 gives 0.25 for four samples. The finished voice is released
    // during the same Mix call, so the count is 0 straight afterwards.
    mixer.PlaySound(Constant("a", 0.5f, 4), 0.5f, 1.0f);
    const std::vector<float> out = Mixed(mixer, 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[i], 0.25f) << i;
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_FLOAT_EQ(out[i], 0.0f) << i;
    }
    EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, SoundsAddUpAndPitchChangesTheSpeed) {
    Mixer mixer(kRate);
    mixer.PlaySound(Ramp("ramp", 10), 1.0f, 2.0f);
    // The constant 0.1 lies over the first three samples of the ramp: 0 + 0.1, 0.02 + 0.1, 0.04 +
    // 0.1. After that the ramp goes on alone with 0.06 and 0.08.
    mixer.PlaySound(Constant("a", 0.1f, 3), 1.0f, 1.0f);
    const std::vector<float> out = Mixed(mixer, 6);
    // At twice the speed the ramp is read at 0, 2, 4, ...: done after five samples.
    const std::vector<float> expected{0.1f, 0.12f, 0.14f, 0.06f, 0.08f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    }
}

TEST(Mixer, ASoundOfAnotherRateIsReadBetweenItsSamples) {
    // Made at half the mixer's rate: each sample lasts two output samples, the gaps interpolated.
    Mixer halfRate(2 * kRate);
    // The sound advances half a sample for each output sample. The last value, 0.015, lies halfway
    // between the final sample 0.03 and the silence after it.
    halfRate.PlaySound(Ramp("slow", 4), 1.0f, 1.0f);
    const std::vector<float> out = Mixed(halfRate, 8);
    const std::vector<float> expected{0.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f, 0.03f, 0.015f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    }
}

TEST(Mixer, LoudMomentsStayBelowClippingAndRecover) {
    Mixer mixer(kRate);
    const SoundRef loud = Constant("loud", 0.8f, 50);
    // Twenty voices at 0.8 add up to 16, far above full scale, so the mixer must turn the sum
    // down.
    for (int i = 0; i < 20; ++i) {
        mixer.PlaySound(loud, 1.0f, 1.0f);
    }
    const std::vector<float> burst = Mixed(mixer, 50);
    EXPECT_LE(Peak(burst), Mixer::kCeiling);
    EXPECT_GT(Peak(burst), 0.8f * Mixer::kCeiling) << "turned down, not off";
    // Quiet again: after a second the level is back to what a single sound gives.
    Mixed(mixer, kRate);
    mixer.PlaySound(Constant("soft", 0.3f, 10), 1.0f, 1.0f);
    // Within 1 % of the plain level: a reduction that still lingered from the burst would make the
    // soft sound quieter than this.
    EXPECT_NEAR(Mixed(mixer, 1)[0], 0.3f, 0.003f);
}

TEST(Mixer, AFullMixerLetsGoOfTheSoundNearestItsEnd) {
    // The second argument limits the mixer to two voices, so the third sound forces a choice.
    Mixer mixer(kRate, 2);
    mixer.PlaySound(Constant("long", 0.1f, 100), 1.0f, 1.0f);
    Mixed(mixer, 5);
    mixer.PlaySound(Constant("short", 0.2f, 10), 1.0f, 1.0f);
    Mixed(mixer, 8);  // "short" is at 80 %, "long" at 13 %
    mixer.PlaySound(Constant("new", 0.4f, 100), 1.0f, 1.0f);
    EXPECT_EQ(mixer.Voices(), 2u);
    // Dropping "short" leaves 0.1 + 0.4 = 0.5. Dropping "long" would give 0.6, and refusing "new"
    // would give 0.3.
    EXPECT_NEAR(Mixed(mixer, 1)[0], 0.5f, 1e-6f) << "long and new play on";
}

TEST(Mixer, MusicLoopsWithoutASeamAndFadesInAndOut) {
    Mixer mixer(kRate);
    // Half a second of a rising wave, whose value shows the loop position: 0.4 means sample 400.
    mixer.StartMusic(Ramp("loop", 500, 0.001f), 1.0f);
    const std::vector<float> first = Mixed(mixer, 500);
    // The fade covers 50 samples at this rate, so sample 20 is at 20/50 of its 0.020, which is
    // 0.008.
    EXPECT_NEAR(first[20], 0.020f * 20.0f / 50.0f, 1e-5f) << "fading in over 50 ms";
    EXPECT_NEAR(first[400], 0.4f, 1e-5f) << "full once faded in";
    const std::vector<float> second = Mixed(mixer, 500);
    EXPECT_NEAR(first[499], 0.499f, 1e-5f);
    EXPECT_NEAR(second[0], 0.0f, 1e-5f) << "the loop starts again";
    EXPECT_NEAR(second[250], 0.25f, 1e-5f);
    mixer.StopMusic();
    const std::vector<float> fading = Mixed(mixer, 150);
    // Two whole loops have been mixed, so this block starts at loop position 0 again. Its sample
    // 149 is 0.149, with 149 of the 300 fade samples gone: about 0.075.
    EXPECT_NEAR(fading[149], 0.149f * (1.0f - 149.0f / 300.0f), 1e-4f) << "a 0.3 s fade";
    // Only half of the fade has passed, so the music still counts as audible after StopMusic.
    EXPECT_TRUE(mixer.MusicAudible());
    Mixed(mixer, kRate);
    EXPECT_FALSE(mixer.MusicAudible());
    EXPECT_EQ(Peak(Mixed(mixer, 100)), 0.0f);
}

TEST(Mixer, NewMusicFadesInWhileTheOldFadesOut) {
    Mixer mixer(kRate);
    mixer.StartMusic(Constant("old", 0.4f, 100), 1.0f);
    // Takes the old tune past its 50-sample fade-in, so the change starts from its full 0.4.
    Mixed(mixer, 200);
    mixer.StartMusic(Constant("new", 0.2f, 100), 1.0f);
    const std::vector<float> change = Mixed(mixer, 400);
    EXPECT_NEAR(change[0], 0.4f, 0.01f) << "no jump at the change";
    // By sample 399 the new tune's fade-in and the old tune's 300-sample fade-out are both over,
    // which leaves 0.2 alone.
    EXPECT_NEAR(change[399], 0.2f, 1e-5f);
}

// ---- WAV files --------------------------------------------------------------------------------

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Works from the highest byte down, since WAV files store the lowest first. The unsigned
        // cast keeps bytes of 128 and above from turning negative and spoiling the upper bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::int16_t Le16(const std::string& bytes, std::size_t at) {
    // The bytes are joined as a positive number first and then narrowed to a signed one: 0xC000
    // becomes -16384.
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(WavWriter, WritesAMonoSixteenBitFileWithItsSizes) {
    const Testing::ScratchFolder folder;
    const auto path = folder.Path() / "out.wav";
    {
        // The writer lives in an inner block, so that it is destroyed, and the file finished,
        // before the bytes are read back.
        Engine::WavWriter wav(path, 22050);
        ASSERT_TRUE(wav.Ok()) << wav.Problem();
        const std::vector<float> samples{
            0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
        wav.Write(samples);
        wav.Write(std::vector<float>{0.25f, -0.25f});
        EXPECT_EQ(wav.SamplesWritten(), 10u);
    }
    const std::string bytes = ReadAll(path);
    // A header of 44 bytes and ten samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 20u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes of the file: 44 - 8 = 36, plus the 20 bytes
    // of samples.
    EXPECT_EQ(Le32(bytes, 4), 36u + 20u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(bytes, 16), 16u);
    EXPECT_EQ(Le16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(Le16(bytes, 22), 1) << "one channel";
    EXPECT_EQ(Le32(bytes, 24), 22050u);
    EXPECT_EQ(Le32(bytes, 28), 44100u) << "bytes a second";
    EXPECT_EQ(Le16(bytes, 32), 2);
    EXPECT_EQ(Le16(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Le32(bytes, 40), 20u);
    // Samples are scaled by 32767 and rounded, so 0.5 gives 16383.5 and then 16384. Values beyond
    // ±1 are clamped to ±32767, and NaN is written as 0.
    const std::vector<int> expected{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 8192, -8192};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Le16(bytes, 44 + 2 * i), expected[i]) << i;
    }
}

TEST(WavWriter, AClosedFileIsWholeAndWritingGoesOnAfterIt) {
    const Testing::ScratchFolder folder;
    const auto path = folder.Path() / "out.wav";
    Engine::WavWriter wav(path, 8000);
    wav.Write(std::vector<float>(100, 0.1f));
    wav.Close();
    // The writer is still alive here, so the size of 100 × 2 bytes must come from Close and not
    // from its destructor.
    EXPECT_EQ(Le32(ReadAll(path), 40), 200u);
}

TEST(WavWriter, AFileThatCannotBeMadeIsAProblemNotACrash) {
    const Testing::ScratchFolder folder;
    // The parent folder does not exist and the writer does not create it, so opening fails and the
    // reason is kept in Problem.
    Engine::WavWriter wav(folder.Path() / "missing" / "out.wav", 44100);
    EXPECT_FALSE(wav.Ok());
    EXPECT_NE(wav.Problem().find("cannot write the audio recording"), std::string::npos);
    // Writing to a failed writer is allowed and does nothing, so callers need not check before
    // each block.
    wav.Write(std::vector<float>(10, 0.1f));
    EXPECT_EQ(wav.SamplesWritten(), 0u);
    Engine::WavWriter rateless(folder.Path() / "x.wav", 0);
    EXPECT_FALSE(rateless.Ok());
}

}  // namespace
