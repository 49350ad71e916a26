// brenol-sim: runs the game on the headless driver from a script and writes a trace.
//
//   brenol-sim [--data DIR] [--trace FILE] [--wav FILE] [SCRIPT]
//
// DIR is the game's current folder, where it finds Images and Sounds; the script comes
// from SCRIPT or standard input, the trace goes to FILE or standard output. With --wav,
// what the game played from start to the run's end (quit, the script's end or a failure)
// is mixed into a WAV file, to listen to a scenario.

#include "Simulator.h"

#include "drivers/headless/HeadlessMixer.h"
#include "platform/FileNames.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct TOptions {
    std::optional<std::string> Data;
    std::optional<std::string> Trace;
    std::optional<std::string> Wav;
    std::optional<std::string> Script;
};

constexpr const char* Usage = "usage: brenol-sim [--data DIR] [--trace FILE] [--wav FILE] [SCRIPT]";

// Nothing when the command line is wrong; the reason is on standard error.
std::optional<TOptions> ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << '\n';
            std::exit(0);
        }
        if (arg == "--data" || arg == "--trace" || arg == "--wav") {
            if (i + 1 >= argc) {
                std::cerr << "brenol-sim: " << arg << " needs a value\n" << Usage << '\n';
                return std::nullopt;
            }
            (arg == "--data"    ? options.Data
             : arg == "--trace" ? options.Trace
                                : options.Wav) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "brenol-sim: unknown option " << PrintableLine(arg) << '\n'
                      << Usage << '\n';
            return std::nullopt;
        } else if (options.Script) {
            std::cerr << "brenol-sim: one script only\n" << Usage << '\n';
            return std::nullopt;
        } else {
            options.Script = arg;
        }
    }
    return options;
}

// The sound from start to now; an empty file when the game never started.
void WriteRunSound(TSimulator& simulator, const std::string& path) {
    THeadlessDriver& driver = simulator.Headless();
    std::vector<std::int16_t> samples;
    if (const std::optional<std::uint32_t> start = simulator.StartClock()) {
        MixSoundLog(driver.LoadedSounds, driver.SoundLog, *start, driver.Clock(), samples);
    }
    WriteWavFile(path, samples, DefaultMixRate);
}

} // namespace

int main(int argc, char** argv) {
    // The trace may be long: no need to keep standard output in step with C stdio.
    std::ios::sync_with_stdio(false);
    const std::optional<TOptions> options = ParseOptions(argc, argv);
    if (!options) {
        return 1;
    }
    // Files named on the command line are where the caller is, not in the data folder.
    const std::filesystem::path callerFolder = std::filesystem::current_path();

    std::ifstream scriptFile;
    if (options->Script && *options->Script != "-") {
        scriptFile.open(*options->Script);
        if (!scriptFile) {
            std::cerr << "brenol-sim: cannot read the script " << PrintableLine(*options->Script)
                      << '\n';
            return 1;
        }
    }
    std::ofstream traceFile;
    if (options->Trace) {
        traceFile.open(*options->Trace, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "brenol-sim: cannot write the trace " << PrintableLine(*options->Trace)
                      << '\n';
            return 1;
        }
    }
    // Taken before entering the data folder, and tried now so a long run does not end
    // with a file it cannot write.
    std::optional<std::string> wavPath;
    if (options->Wav) {
        wavPath = std::filesystem::absolute(*options->Wav).string();
        if (!std::ofstream(*wavPath, std::ios::binary | std::ios::trunc)) {
            std::cerr << "brenol-sim: cannot write the sound " << PrintableLine(*options->Wav)
                      << '\n';
            return 1;
        }
    }
    if (options->Data) {
        std::error_code error;
        std::filesystem::current_path(*options->Data, error);
        if (error) {
            std::cerr << "brenol-sim: cannot enter the data folder "
                      << PrintableLine(*options->Data) << ": " << error.message() << '\n';
            return 1;
        }
    }

    std::istream& script = scriptFile.is_open() ? scriptFile : std::cin;
    std::ostream& trace = traceFile.is_open() ? static_cast<std::ostream&>(traceFile) : std::cout;
    int status = 0;
    {
        TSimulator simulator(trace, callerFolder);
        status = simulator.Run(script, std::cerr);
        if (wavPath) {
            try {
                WriteRunSound(simulator, *wavPath);
            } catch (const std::exception& error) {
                std::cerr << "brenol-sim: " << error.what() << '\n';
                status = 1;
            }
        }
    }
    trace.flush();
    if (!trace) {
        std::cerr << "brenol-sim: the trace could not be written\n";
        return 1;
    }
    return status;
}
