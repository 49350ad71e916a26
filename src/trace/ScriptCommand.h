#pragma once
// The simulator's own commands, read beside a recording's (trace/Script.h): the whole of the
// script language, parsed here so that the simulator only carries it out. Not in the page's
// build, which replays recordings alone.

#include "trace/Phase.h"
#include "trace/Script.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The simulator's own commands: "frames N", "until PHASE", the set commands, "autopilot
// on|off", "check screen on|off", "shot FILE" and "dump".
struct TFramesCommand {
    std::int64_t Count = 0;
};
struct TUntilCommand {
    TPhase Phase = TPhase::None;
};
// set bird and set score say first that the game has no bird or score to set, and only then
// what is wrong with a number; such an error waits in NumberError for the simulator.
struct TSetBirdCommand {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::optional<std::string> NumberError;
};
struct TSetSpeedCommand {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};
struct TSetScoreCommand {
    std::int32_t Score = 0;
    std::optional<std::string> NumberError;
};
struct TSetFlyCommand {
    std::size_t Slot = 0;
    // The slot as the script wrote it, for saying that it holds no fly.
    std::string SlotWord;
    double Phase = 0;
    double Speed = 0;
};
struct TAutopilotCommand {
    bool On = false;
};
struct TCheckScreenCommand {
    bool On = false;
};
struct TShotCommand {
    std::string File;
};
struct TDumpCommand {};

// A line's command: a recording's, or the simulator's own.
using TScriptCommand =
    std::variant<TRecordedCommand, TFramesCommand, TUntilCommand, TSetBirdCommand, TSetSpeedCommand,
                 TSetScoreCommand, TSetFlyCommand, TAutopilotCommand, TCheckScreenCommand,
                 TShotCommand, TDumpCommand>;

// The command of a line's words, a failure being an EScriptError, as parser reads it in its
// place in the script.
TScriptCommand ParseScriptCommand(TScriptParser& parser, const std::vector<std::string>& words);
