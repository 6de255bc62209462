/*
 * Checks how the program takes an audio recording file, stays silent when headless, and writes its
 * sound to a WAV file. Two tests run the program inside this process on a scene registered as
 * "sounding", so that its world, sound banks and log can be examined after the run. That scene
 * holds a watcher component that reports through a pointer into the test's own bool. The recording
 * is read back from disk with a small WAV reader, while the recording that cannot be written is
 * tried on the built program as a child process.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "scenes/GameScene.h"
#include "sound/SoundBank.h"
#include "sound/SoundListeners.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

// Writes down, every frame, whether anything opened the machine's audio.
class AudioWatch : public Engine::Component {
    ENGINE_COMPONENT("Testing.AudioWatch", AudioWatch, Engine::Component)

public:
    // Points at a bool that the test owns. It has to be set before the first frame and stay valid
    // for as long as the world is updated.
    bool* audioOpened = nullptr;

protected:
    void Update() override {
        // The flag is set and never cleared here, so audio seen open in a single frame still shows
        // after the run.
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            *audioOpened = true;
        }
    }
};

// The game scene with its sound, as the program's game is built.
void RegisterSoundingGame(Program& program, bool* audioOpened) {
    // The pointer is captured by value, so the scene can be built after this function has
    // returned.
    program.RegisterScene("sounding", [audioOpened](Engine::World& world) {
        Scenes::BuildGameScene(world, {.autoplay = true,
                                       .levels = 0,
                                       .onLevelEnded = {},
                                       .career = false,
                                       .onCareerEnded = {}});
        Vitrok::AddSoundListeners(world);
        world.CreateObject("Audio Watch").AddComponent<AudioWatch>().audioOpened = audioOpened;
    });
}

// Gathers the bank's sounds in one list so that a test can loop over them. The list is kept by
// hand: a sound added to the bank but not here goes unchecked.
std::vector<Engine::SoundRef> BankSounds(const Vitrok::SoundBank& bank) {
    const Vitrok::GameSounds& s = bank.Sounds();
    return {s.throwBlock, s.paint,      s.glass,        s.unitDrop, s.unitHit,
            s.towerHit,   s.kingStrike, s.blockShatter, s.victory,  s.defeat,
            s.button,     s.coin,       s.spin,         s.spinStop, s.music};
}

// A file that the reader turns down leaves the numbers at zero and the samples empty, so the
// test's expectations fail rather than its reading.
struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads a little-endian number by starting at its last byte: for the bytes 44 AC it takes AC
// first, then shifts and adds 44, which gives 0xAC44, or 44100. The caller makes sure that `size`
// bytes follow `at`.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Expects the plain 44-byte header, with the "data" tag at offset 36. A file with another chunk
// before its samples is turned down.
Wav ReadWav(const std::filesystem::path& path) {
    const std::string bytes = Testing::ReadWhole(path);
    Wav wav;
    if (bytes.size() < 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data") {
        return wav;
    }
    wav.channels = static_cast<int>(Le(bytes, 22, 2));
    wav.rate = static_cast<int>(Le(bytes, 24, 4));
    wav.bits = static_cast<int>(Le(bytes, 34, 2));
    const std::uint32_t size = Le(bytes, 40, 4);
    // Stops at the size the header declares and never reads past the end of the file. The cast
    // brings back the sign: FF FF is read as 65535 and becomes -1.
    for (std::size_t at = 44; at + 1 < bytes.size() && at < 44 + size; at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)));
    }
    return wav;
}

TEST(AudioOptions, RecordAudioTakesAFile) {
    const std::vector<std::string_view> arguments{"--headless", "--frames", "9", "--record-audio",
                                                  "level.wav"};
    const auto parsed = Vitrok::App::ParseCommandLine(arguments);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.recordAudio, std::filesystem::path("level.wav"));
    EXPECT_FALSE(
        Vitrok::App::ParseCommandLine(std::vector<std::string_view>{"--record-audio"}).Ok());
    // An empty value after "=" is refused just as a missing one is.
    EXPECT_FALSE(
        Vitrok::App::ParseCommandLine(std::vector<std::string_view>{"--record-audio="}).Ok());
    EXPECT_NE(Vitrok::App::HelpText("vitrok").find("--record-audio FILE"), std::string::npos);
}

TEST(HeadlessAudio, AHeadlessRunAsksForSoundsButMakesNoneAndSaysNothingOfAudio) {
    const Testing::TempFolder folder;
    Options options;
    options.headless = true;
    options.frames = 900;
    options.scene = "sounding";
    options.dataDir = folder.Path();
    options.seed = 3;
    Program program(options);
    bool audioOpened = false;
    RegisterSoundingGame(program, &audioOpened);
    program.GetWorld().GetLog().SetSink({});
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    Engine::World& world = program.GetWorld();
    // Without this check the silence tested below would prove nothing, as a game that never got
    // going is silent too.
    EXPECT_GT(world.GetAudio().Requests().size(), 10u) << "the game played on";
    EXPECT_NE(dynamic_cast<Engine::SilentAudio*>(&world.GetAudio().Backend()), nullptr);
    EXPECT_FALSE(audioOpened);
    // Nothing sounds, so nothing is synthesised.
    const auto banks = world.FindObjectsOfType<Vitrok::SoundBank>(true);
    // An empty list would let the loop below pass without looking at one sound.
    ASSERT_FALSE(banks.empty());
    for (const auto& bank : banks) {
        for (const Engine::SoundRef& sound : BankSounds(*bank)) {
            EXPECT_FALSE(sound->IsMade()) << sound->name;
        }
    }
    for (const Engine::LogEntry& entry : world.GetLog().Entries()) {
        EXPECT_EQ(entry.message.find("sound"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("audio"), std::string::npos) << entry.message;
        EXPECT_NE(entry.level, Engine::LogLevel::Error) << entry.message;
    }
}

TEST(HeadlessAudio, TheRecordingHoldsEveryFrameOfTheRunBelowClipping) {
    const Testing::TempFolder folder;
    const auto recording = folder.Path() / "level.wav";
    Options options;
    options.headless = true;
    options.frames = 1200;  // 20 s: the start screen, throws, clearings, units, the music
    options.scene = "sounding";
    options.dataDir = folder.Path() / "data";
    options.seed = 5;
    options.recordAudio = recording;
    Program program(options);
    bool audioOpened = false;
    RegisterSoundingGame(program, &audioOpened);
    program.GetWorld().GetLog().SetSink({});
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    EXPECT_FALSE(audioOpened) << "recorded, not played";

    const Wav wav = ReadWav(recording);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    // 44100 / 60 is 735 samples a frame, so 1200 frames make 882000 samples; a frame lost or
    // written twice changes the count.
    EXPECT_EQ(wav.samples.size(), 1200u * 735u) << "1/60 s of sound for every frame";
    int peak = 0;
    for (const std::int16_t sample : wav.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // The extra 1 leaves room for rounding to 16 bits.
    EXPECT_LE(peak, static_cast<int>(Engine::Mixer::kCeiling * 32767.0f) + 1);
    EXPECT_GT(peak, 3000) << "something was heard";
    // What was heard was made as it was first played, and only that.
    const auto made = [&program](auto sound) {
        // Takes a pointer to a member of the sounds, so that one helper serves any of them; a
        // sound counts as made if any bank has made it.
        const auto banks = program.GetWorld().FindObjectsOfType<Vitrok::SoundBank>(true);
        return std::any_of(banks.begin(), banks.end(),
                           [sound](const auto& bank) { return (bank->Sounds().*sound)->IsMade(); });
    };
    EXPECT_TRUE(made(&Vitrok::GameSounds::music));
    EXPECT_TRUE(made(&Vitrok::GameSounds::throwBlock));
    EXPECT_FALSE(made(&Vitrok::GameSounds::spin)) << "nobody turned the roulette";
    EXPECT_EQ(program.GetWorld().GetLog().Messages(Engine::LogLevel::Error),
              std::vector<std::string>{});
}

TEST(HeadlessAudio, ARecordingThatCannotBeWrittenEndsTheRunAtOnce) {
    const Testing::TempFolder folder;
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--frames", "10", "--record-audio",
         (folder.Path() / "no" / "a.wav").string(), "--data-dir", (folder.Path() / "d").string()},
        folder.Path());
    // The folder "no" is not there, so the file cannot be created. The status is 1, as the
    // arguments themselves are in order.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.ErrorLines().size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("cannot write the audio recording"), std::string::npos);
}

}  // namespace
