#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vitrok::App {

struct WindowSize {
    int width = 540;
    int height = 960;
};

// What the command line asked for; absent values keep the program's defaults.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    bool career = false;  // implies autoplay
    bool fullscreen = false;
    bool novice = false;
    bool showFrameTime = false;
    std::optional<int> frames;
    std::optional<int> levels;
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> recordAudio;
    WindowSize size;
    std::string scene;  // empty: the program's default scene
};

struct ParseResult {
    Options options;
    std::string error;  // one line, empty when the command line is good

    bool Ok() const { return error.empty(); }
};

// Reads the arguments that follow the program's name. Options take their value as the next
// argument or after "=" ("--frames 10", "--frames=10"); given twice, the last one counts.
ParseResult ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text that --help prints: every option, one a line, and where the save files go
// when --data-dir is not given (`defaultDataFolder`; empty when there is none).
std::string HelpText(std::string_view program, const std::filesystem::path& defaultDataFolder = {});

// The line that --version prints.
std::string VersionText(std::string_view program);

}  // namespace Vitrok::App
