#pragma once
// The program's command line, as Linux games take it: a few options, no arguments.

#include "platform/Presentation.h"

#include <span>
#include <string>
#include <string_view>

// How the player wants the game run; none of it changes a rule of the game.
struct TGameOptions {
    // A window instead of the whole screen at start; Alt+Enter switches either way.
    bool Window = false;
    TRendererChoice Renderer = TRendererChoice::Auto;
    // Whole-number scaling with black borders on either path.
    bool IntegerScale = false;
    // The sound effects' loudness, 0 to 100; --mute is 0.
    int Volume = 100;
    // A brenol-sim script of the game as played, and the simulator's trace of it; empty for
    // none.
    std::string RecordFile;
    std::string TraceFile;
    // A recording to watch instead of playing; empty for none. With Timedemo it is played
    // as fast as the window shows it, and timed.
    std::string ReplayFile;
    bool Timedemo = false;
};

struct TCommandLine {
    enum class TAction { Play, Help, Version, Error };
    TAction Action = TAction::Play;
    TGameOptions Options;
    // For Error: one line naming what was wrong.
    std::string Error;
};

// args without the program's name.
TCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The --help text, every option with a line of its own.
std::string UsageText();
// What a wrong command line prints: the fault named in one line, then where the help is.
std::string UsageErrorText(std::string_view error);
// "brenol 1.0.0".
std::string VersionText();

// The exit statuses, as the manual page lists them.
constexpr int ExitPlayed = 0;
// No display to play on, or a file named on the command line that cannot be written.
constexpr int ExitCannotStart = 1;
// The game was played, but the recording or the trace could not be written whole, or the
// display was lost.
constexpr int ExitIncomplete = 1;
constexpr int ExitUsage = 2;
