#include "program/CommandLine.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#ifndef BRENOL_VERSION
#error "the build defines BRENOL_VERSION"
#endif

namespace {

// text in quotes as a message shows it: a value may be anything, so its control bytes are
// escaped, and it is cut short, with its length said, when it would not fit a line.
std::string Quoted(std::string_view text) {
    constexpr std::size_t Longest = 60;
    std::string quoted(1, '\'');
    quoted.append(PrintableLine(text, Longest)).append("'");
    if (text.size() > Longest) {
        quoted.append(" (").append(std::to_string(text.size())).append(" bytes)");
    }
    return quoted;
}

// Whether two names, as given, are one file, whether it exists yet or not.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // A device such as /dev/null takes both, and keeps nothing to overwrite.
    if (std::filesystem::is_character_file(a, error)) {
        return false;
    }
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    bool resolvedBoth = true;
    const auto resolved = [&resolvedBoth](const std::string& name) {
        std::error_code failed;
        std::filesystem::path path =
            std::filesystem::weakly_canonical(std::filesystem::absolute(name, failed), failed);
        resolvedBoth = resolvedBoth && !failed;
        return path;
    };
    const std::filesystem::path first = resolved(a);
    const std::filesystem::path second = resolved(b);
    return resolvedBoth ? first == second : a == b;
}

// Apply returns an error for a value the option cannot take, or nothing.
using TApply = std::optional<std::string> (*)(TGameOptions&, std::string_view value);

// An option of the command line, written once: the parser, the help and the manual follow
// this one table (tests/install/check-options.sh holds the manual and the README to it).
struct TOption {
    std::string_view Name;
    // Shown after the name in the help, and a sign that a value must follow.
    std::string_view Value;
    std::string_view Help;
    // What the option sets; none for those that answer in place of playing.
    TApply Apply = nullptr;
    // For --help and --version, what is done instead of playing. They are taken only as the
    // whole argument, so --help=x is an unknown option; the short name is not in the help.
    TCommandLine::TAction Answer = TCommandLine::TAction::Play;
    std::string_view ShortName = {};
};

using TResult = std::optional<std::string>;

TResult Replay(TGameOptions& options, std::string_view file, bool timed) {
    if (!options.ReplayFile.empty()) {
        return "one recording at a time: --replay or --timedemo, once";
    }
    options.ReplayFile = file;
    options.Timedemo = timed;
    return std::nullopt;
}

constexpr std::array<TOption, 12> Options{{
    {"--fullscreen", "", "fill the screen (the default)",
     [](TGameOptions& options, std::string_view) -> TResult {
         options.Window = false;
         return std::nullopt;
     }},
    {"--window", "", "a window: 640x480 times what fits the desktop",
     [](TGameOptions& options, std::string_view) -> TResult {
         options.Window = true;
         return std::nullopt;
     }},
    {"--renderer", "auto|gpu|software", "auto: the GPU, or software where GL has no GPU",
     [](TGameOptions& options, std::string_view value) -> TResult {
         if (value == "auto") {
             options.Renderer = TRendererChoice::Auto;
         } else if (value == "gpu") {
             options.Renderer = TRendererChoice::Gpu;
         } else if (value == "software") {
             options.Renderer = TRendererChoice::Software;
         } else {
             return Quoted(value) + " is not auto, gpu or software";
         }
         return std::nullopt;
     }},
    {"--integer-scale", "", "scale by whole numbers, with black borders",
     [](TGameOptions& options, std::string_view) -> TResult {
         options.IntegerScale = true;
         return std::nullopt;
     }},
    {"--mute", "", "play without sound effects",
     [](TGameOptions& options, std::string_view) -> TResult {
         options.Volume = 0;
         return std::nullopt;
     }},
    {"--volume", "N", "the sound effects' loudness, 0 to 100",
     [](TGameOptions& options, std::string_view value) -> TResult {
         int volume = -1;
         const auto result = std::from_chars(value.data(), value.data() + value.size(), volume);
         if (result.ec != std::errc() || result.ptr != value.data() + value.size() || volume < 0 ||
             volume > 100) {
             return Quoted(value) + " is not a whole number from 0 to 100";
         }
         options.Volume = volume;
         return std::nullopt;
     }},
    {"--record", "FILE", "write the game as played, to watch again with --replay",
     [](TGameOptions& options, std::string_view value) -> TResult {
         options.RecordFile = value;
         return std::nullopt;
     }},
    {"--trace", "FILE", "write what the game did, one JSON object a line",
     [](TGameOptions& options, std::string_view value) -> TResult {
         options.TraceFile = value;
         return std::nullopt;
     }},
    {"--replay", "FILE", "watch a recording as it was played; Escape ends it",
     [](TGameOptions& options, std::string_view value) -> TResult {
         return Replay(options, value, false);
     }},
    {"--timedemo", "FILE", "replay a recording as fast as it can be shown, and time it",
     [](TGameOptions& options, std::string_view value) -> TResult {
         return Replay(options, value, true);
     }},
    {"--help", "", "show this help and exit", nullptr, TCommandLine::TAction::Help, "-h"},
    {"--version", "", "show the version and exit", nullptr, TCommandLine::TAction::Version},
}};

TCommandLine Failed(std::string error) {
    TCommandLine line;
    line.Action = TCommandLine::TAction::Error;
    line.Error = std::move(error);
    return line;
}

// An option that sets something, by its name.
const TOption* Find(std::string_view name) {
    for (const TOption& option : Options) {
        if (option.Apply != nullptr && option.Name == name) {
            return &option;
        }
    }
    return nullptr;
}

// An option that answers in place of playing, as the whole argument.
const TOption* FindAnswer(std::string_view arg) {
    for (const TOption& option : Options) {
        if (option.Apply == nullptr &&
            (option.Name == arg || (!option.ShortName.empty() && option.ShortName == arg))) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

TCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    TCommandLine line;
    // An option given twice says two things where one was meant (a --record whose first file
    // would be dropped), as a contradiction does.
    std::array<bool, Options.size()> given{};
    const auto once = [&given](const TOption& option) {
        return !std::exchange(given[static_cast<std::size_t>(&option - Options.data())], true);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (const TOption* answer = FindAnswer(arg)) {
            if (!once(*answer)) {
                return Failed("option '" + std::string(answer->Name) + "' given twice");
            }
            line.Action = answer->Answer;
            continue;
        }
        if (!arg.starts_with("-") || arg == "-") {
            return Failed("unexpected argument " + Quoted(arg));
        }
        // --name=value or --name value.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const TOption* option = Find(name);
        if (option == nullptr) {
            return Failed("unknown option " + Quoted(name));
        }
        if (!once(*option)) {
            return Failed("option '" + std::string(name) + "' given twice");
        }
        std::string_view value;
        if (option->Value.empty()) {
            if (equals != std::string_view::npos) {
                return Failed("option '" + std::string(name) + "' takes no value");
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (!option->Value.empty() && value.empty()) {
            return Failed("option '" + std::string(name) + "' needs a value");
        }
        if (const std::optional<std::string> error = option->Apply(line.Options, value)) {
            return Failed("option '" + std::string(name) + "': " + *error);
        }
    }
    // A file written would overwrite the other, or the recording being replayed.
    const TGameOptions& options = line.Options;
    const struct {
        const char* Name;
        const std::string& File;
    } files[] = {{"--record", options.RecordFile},
                 {"--trace", options.TraceFile},
                 {options.Timedemo ? "--timedemo" : "--replay", options.ReplayFile}};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            if (!files[i].File.empty() && !files[j].File.empty() &&
                SameFile(files[i].File, files[j].File)) {
                return Failed(std::string(files[i].Name) + " and " + files[j].Name +
                              " name the same file, " + Quoted(files[j].File));
            }
        }
    }
    return line;
}

std::string UsageText() {
    std::string text = "usage: brenol [OPTION]...\n"
                       "Steer a bird over a meadow and catch the flies with its beak.\n\n";
    const auto line = [&text](std::string name, std::string_view help) {
        // Names too long for their column put the help on a line of its own.
        constexpr std::size_t Column = 24;
        name = name.size() + 2 > Column ? name + "\n" + std::string(Column + 2, ' ')
                                        : name + std::string(Column - name.size(), ' ');
        text.append("  ").append(name).append(help).append("\n");
    };
    for (const TOption& option : Options) {
        std::string name(option.Name);
        if (!option.Value.empty()) {
            name.append(" ").append(option.Value);
        }
        line(std::move(name), option.Help);
    }
    text += "\nKeys: the arrows steer, Ctrl catches, Space starts a level, Escape ends the\n"
            "game in play and once it is over, Alt+Enter switches between full screen and\n"
            "a window.\n\n"
            "Exit status: 0 when the game ended (a signal ends it too), 1 when it could\n"
            "not start (no display, a file to write that cannot be opened, or a recording\n"
            "that cannot be replayed), lost its display, or could not write the recording\n"
            "or the trace whole, 2 for a wrong command line.\n";
    return text;
}

std::string UsageErrorText(std::string_view error) {
    // One line for the fault, as GNU tools do: the whole help would scroll it away.
    std::string text("brenol: ");
    text.append(error).append("\nTry 'brenol --help' for more information.\n");
    return text;
}

std::string VersionText() {
    return std::string("brenol ") + BRENOL_VERSION;
}
