#include "app/CommandLine.h"

#include <array>
#include <charconv>
#include <limits>

namespace Vitrok::App {

namespace {

// Applies an option's value to the options; returns what is wrong with it, or nothing.
using Apply = std::string (*)(Options&, std::string_view value);

struct OptionForm {
    std::string_view name;
    std::string_view valueName;  // empty for a switch
    std::string_view help;
    Apply apply;
};

template <class Integer>
std::optional<Integer> ParseInteger(std::string_view text, Integer min, Integer max) {
    Integer value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

template <bool Options::*flag>
std::string Switch(Options& options, std::string_view /*value*/) {
    options.*flag = true;
    return "";
}

std::string WholeNumber(std::string_view value, std::optional<int>& into) {
    into = ParseInteger<int>(value, 1, std::numeric_limits<int>::max());
    return into ? "" : "'" + std::string(value) + "' is not a whole number from 1 to 2147483647";
}

std::string Seed(Options& options, std::string_view value) {
    options.seed = ParseInteger<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
    return options.seed ? ""
                        : "'" + std::string(value) + "' is not a whole number from 0 to 4294967295";
}

std::string Folder(std::optional<std::filesystem::path>& into, std::string_view value) {
    if (value.empty()) {
        return "needs a path";
    }
    into = std::filesystem::path(value);
    return "";
}

std::string Size(Options& options, std::string_view value) {
    constexpr int kSmallest = 64;
    constexpr int kLargest = 8192;
    const std::size_t cross = value.find('x');
    const auto width = cross == std::string_view::npos
                           ? std::nullopt
                           : ParseInteger<int>(value.substr(0, cross), kSmallest, kLargest);
    const auto height =
        width ? ParseInteger<int>(value.substr(cross + 1), kSmallest, kLargest) : std::nullopt;
    if (!height) {
        return "'" + std::string(value) + "' is not WIDTHxHEIGHT with each side from 64 to 8192";
    }
    options.size = {*width, *height};
    return "";
}

std::string SceneName(Options& options, std::string_view value) {
    if (value.empty()) {
        return "needs a scene name";
    }
    options.scene = std::string(value);
    return "";
}

constexpr std::array kOptions{
    OptionForm{"--help", "", "show this help and exit", Switch<&Options::help>},
    OptionForm{"--headless", "", "no window: frame steps of 1/60 s as fast as the machine goes",
               Switch<&Options::headless>},
    OptionForm{"--frames", "N", "quit normally, saving, after N frames",
               [](Options& o, std::string_view v) { return WholeNumber(v, o.frames); }},
    OptionForm{"--levels", "N", "quit normally, saving, after N ended levels",
               [](Options& o, std::string_view v) { return WholeNumber(v, o.levels); }},
    OptionForm{"--autoplay", "", "the player's side plays by itself, level after level",
               Switch<&Options::autoplay>},
    OptionForm{"--seed", "N", "seed of the engine's random source", Seed},
    OptionForm{"--data-dir", "DIR", "the persistent data folder (save files)",
               [](Options& o, std::string_view v) { return Folder(o.dataDir, v); }},
    OptionForm{"--screenshot", "FILE", "write the last frame as a PNG image",
               [](Options& o, std::string_view v) { return Folder(o.screenshot, v); }},
    OptionForm{"--record-audio", "FILE", "write what the game played to a WAV file",
               [](Options& o, std::string_view v) { return Folder(o.recordAudio, v); }},
    OptionForm{"--size", "WxH", "window size in pixels (default 540x960)", Size},
    OptionForm{"--fps", "", "show the frame-time overlay", Switch<&Options::showFrameTime>},
    OptionForm{"--scene", "NAME", "the registered scene to load", SceneName},
};

const OptionForm* FindOption(std::string_view name) {
    for (const OptionForm& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Settings that cannot go together; checked once every option is read.
std::string CheckCombination(const Options& options) {
    if (options.headless && options.screenshot) {
        return "--screenshot needs a window and cannot go with --headless";
    }
    return "";
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> arguments) {
    ParseResult result;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const OptionForm* const option = argument.starts_with("--") ? FindOption(name) : nullptr;
        if (!option) {
            result.error = "unknown option '" + std::string(argument) + "' (see --help)";
            return result;
        }
        std::string_view value;
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (at + 1 < arguments.size()) {
            value = arguments[++at];
        } else {
            result.error = std::string(name) + " needs a value " + std::string(option->valueName);
            return result;
        }
        if (std::string problem = option->apply(result.options, value); !problem.empty()) {
            result.error = std::string(name) + ": " + problem;
            return result;
        }
    }
    result.error = CheckCombination(result.options);
    return result;
}

std::string HelpText(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [options]\n\nOptions:\n";
    for (const OptionForm& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty()) {
            left += " " + std::string(option.valueName);
        }
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + std::string(option.help) + "\n";
    }
    return text;
}

}  // namespace Vitrok::App
