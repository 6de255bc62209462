/*
 * Turns argument strings into an Options value or a one-line error, with one table driving both
 * the parsing and the help. ParseCommandLine lets CLI11 split the arguments, then walks the table
 * and hands each given option's last value to that row's function, which checks it and stores it;
 * rules between options come after that. The row functions report trouble as text, an empty string
 * meaning success, and the first problem ends the walk. HelpText builds the same parser afresh, so
 * a row added to the table shows up in both places.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

#ifndef VITROK_VERSION
// A build that defines this must give a string, since VersionText appends it; without one the
// version line ends in "unknown".
#define VITROK_VERSION "unknown"
#endif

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

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and the
// test on `stop` turns away leftovers, so "10" passes while "10s", " 10" and "+10" do not. A
// number too large for the type comes back as an error, not as a wrapped value. Both bounds are
// themselves allowed.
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

// The member is a template argument, so each switch gets a plain function of its own that fits the
// Apply pointer, which could not hold a lambda with captures.
template <bool Options::*flag>
std::string Switch(Options& options, std::string_view /*value*/) {
    options.*flag = true;
    return "";
}

// A refused value also empties `into`, so the stored result and the choice of message rest on the
// same test. Zero is refused: a limit of no frames or no levels cannot be asked for.
std::string WholeNumber(std::string_view value, std::optional<int>& into) {
    into = ParseInteger<int>(value, 1, std::numeric_limits<int>::max());
    return into ? "" : "'" + std::string(value) + "' is not a whole number from 1 to 2147483647";
}

std::string Seed(Options& options, std::string_view value) {
    options.seed = ParseInteger<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
    return options.seed ? ""
                        : "'" + std::string(value) + "' is not a whole number from 0 to 4294967295";
}

// Takes any text as a path and reports no problem; it also serves the options that name a file.
// Whether the path can be used is not looked at here.
std::string Folder(std::optional<std::filesystem::path>& into, std::string_view value) {
    into = std::filesystem::path(value);
    return "";
}

std::string Size(Options& options, std::string_view value) {
    constexpr int kSmallest = 64;
    constexpr int kLargest = 8192;
    // "800x600" splits at index 3 into "800" and "600". The first x is the one that counts, so
    // "800x600x2" leaves "600x2" for the height, which ParseInteger refuses.
    const std::size_t cross = value.find('x');
    const auto width = cross == std::string_view::npos
                           ? std::nullopt
                           : ParseInteger<int>(value.substr(0, cross), kSmallest, kLargest);
    const auto height =
        width ? ParseInteger<int>(value.substr(cross + 1), kSmallest, kLargest) : std::nullopt;
    // The height is tried only when the width was good, so this one test covers both, and *width
    // holds a value below.
    if (!height) {
        return "'" + std::string(value) + "' is not WIDTHxHEIGHT with each side from 64 to 8192";
    }
    options.size = {*width, *height};
    return "";
}

std::string SceneName(Options& options, std::string_view value) {
    options.scene = std::string(value);
    return "";
}

// Every option but -h/--help and --version, which the parser itself provides.
constexpr std::array kOptions{
    OptionForm{"--headless", "", "no window: frame steps of 1/60 s as fast as the machine goes",
               Switch<&Options::headless>},
    OptionForm{"--frames", "N", "quit normally, saving, after N frames",
               [](Options& o, std::string_view v) { return WholeNumber(v, o.frames); }},
    OptionForm{"--levels", "N", "quit normally, saving, after N ended levels",
               [](Options& o, std::string_view v) { return WholeNumber(v, o.levels); }},
    OptionForm{"--autoplay", "", "the player's side plays by itself, level after level",
               Switch<&Options::autoplay>},
    OptionForm{
        "--career", "",
        "autoplay that also spends the coins, checking every level; failed checks are printed "
        "and make the exit status 1",
        [](Options& o, std::string_view) {
            o.career = true;
            o.autoplay = true;
            return std::string();
        }},
    OptionForm{"--novice", "",
               "the player's side plays by itself as a new player: a random panel every 3 s",
               Switch<&Options::novice>},
    OptionForm{"--seed", "N", "seed of the engine's random source", Seed},
    OptionForm{"--data-dir", "DIR", "the persistent data folder (save files)",
               [](Options& o, std::string_view v) { return Folder(o.dataDir, v); }},
    OptionForm{"--screenshot", "FILE", "write the last frame as a PNG image",
               [](Options& o, std::string_view v) { return Folder(o.screenshot, v); }},
    OptionForm{"--record-audio", "FILE", "write what the game played to a WAV file",
               [](Options& o, std::string_view v) { return Folder(o.recordAudio, v); }},
    OptionForm{"--size", "WxH", "window size in pixels (default 540x960)", Size},
    OptionForm{"--fullscreen", "", "start in fullscreen (F11 or Alt+Enter switches)",
               Switch<&Options::fullscreen>},
    OptionForm{"--fps", "", "show the frame-time overlay", Switch<&Options::showFrameTime>},
    OptionForm{"--scene", "NAME", "the registered scene to load", SceneName},
};

// The parser with every option declared; each option's raw values are read after the parse, so
// that the messages about them are this program's own.
struct Parser {
    CLI::App app;
    // Points into kOptions, which lasts as long as the program, and at options that `app` owns, so
    // these pairs must not outlive the parser.
    std::vector<std::pair<const OptionForm*, CLI::Option*>> declared;

    Parser(std::string_view program, const std::filesystem::path& defaultDataFolder)
        : app("Vitrok: paint the glass, break the line.", std::string(program)) {
        app.allow_extras();
        app.set_help_flag("-h,--help", "show this help and exit");
        app.set_version_flag("--version", VersionText(program), "show the version and exit");
        app.get_formatter()->column_width(24);
        for (const OptionForm& form : kOptions) {
            const std::string name(form.name);
            const std::string help(form.help);
            // An empty valueName makes a flag. For the others zero values are accepted, so that a
            // bare "--frames" gets through the parse and ApplyOption can name the missing N;
            // TakeLast lets a repeated option through instead of failing the parse.
            CLI::Option* option = form.valueName.empty()
                                      ? app.add_flag(name, help)
                                      : app.add_option(name, help)
                                            ->type_name(std::string(form.valueName))
                                            ->expected(0, 1)
                                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            declared.emplace_back(&form, option);
        }
        app.footer(defaultDataFolder.empty()
                       ? "Save files: no folder of this user's was found for them; give --data-dir."
                       : "Save files: in " + defaultDataFolder.string() +
                             " unless --data-dir names another folder.");
    }
};

// What is wrong with one option as the parser found it, after applying its last value.
std::string ApplyOption(const OptionForm& form, const CLI::Option& option, Options& options) {
    const std::string name(form.name);
    const std::vector<std::string>& values = option.results();
    if (form.valueName.empty()) {
        // A switch records "true" for itself; anything else came after an "=".
        const bool valued = std::any_of(values.begin(), values.end(),
                                        [](const std::string& value) { return value != "true"; });
        // "--headless=false" is refused here; applying it would turn the switch on, as the row's
        // function never sees the value.
        return valued ? name + " takes no value" : form.apply(options, "");
    }
    if (values.empty() || values.back().empty()) {
        return name + " needs a value " + std::string(form.valueName);
    }
    if (std::string problem = form.apply(options, values.back()); !problem.empty()) {
        return name + ": " + problem;
    }
    return "";
}

// Settings that cannot go together; checked once every option is read.
std::string CheckCombination(const Options& options) {
    if (options.headless && options.screenshot) {
        return "--screenshot needs a window and cannot go with --headless";
    }
    // --career gets past this because its row has already set autoplay, which is why the check
    // must follow the walk through the table. --levels alone does not count as an end.
    if (options.headless && !options.frames && !options.autoplay && !options.novice) {
        // Nobody would press PLAY: the run would wait on the start screen until killed.
        return "--headless needs an end: add --frames N, or --autoplay (with --levels N to stop "
               "after N levels)";
    }
    return "";
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> arguments) {
    ParseResult result;
    // The name and the empty folder matter only to help and version texts, and those are not taken
    // from this parser.
    Parser parser("vitrok", {});
    // The parser takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
    // before the general one, or --help would be reported as an error. Either ends the reading at
    // once, with the other options left at their defaults.
    try {
        parser.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.options.help = true;
        return result;
    } catch (const CLI::CallForVersion&) {
        result.options.version = true;
        return result;
    } catch (const CLI::ParseError& failure) {
        result.error = failure.what();
        return result;
    }
    // allow_extras makes the parser collect what it does not know instead of throwing. Stray words
    // land here too, so "foo" is reported in the same way as "--foo".
    if (const std::vector<std::string> unknown = parser.app.remaining(); !unknown.empty()) {
        result.error = "unknown option '" + unknown.front() + "' (see --help)";
        return result;
    }
    // Goes by the table's order, not the command line's: "--size 1x1 --frames 0" complains about
    // --frames. Options that were not given are skipped, which keeps their defaults.
    for (const auto& [form, option] : parser.declared) {
        if (option->count() == 0) {
            continue;
        }
        if (std::string problem = ApplyOption(*form, *option, result.options); !problem.empty()) {
            result.error = std::move(problem);
            return result;
        }
    }
    result.error = CheckCombination(result.options);
    return result;
}

std::string HelpText(std::string_view program, const std::filesystem::path& defaultDataFolder) {
    return Parser(program, defaultDataFolder).app.help();
}

std::string VersionText(std::string_view program) {
    return std::string(program) + " " + VITROK_VERSION;
}

}  // namespace Vitrok::App
