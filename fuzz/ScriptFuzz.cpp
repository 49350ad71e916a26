// Any bytes as a simulator script, one command a line, on the real game and its data: the
// reader and every command's words. A command may fail, as a wrong script does; a crash,
// a leak or a sanitizer report is a finding. Shots are left out, as they write files where
// the script says, and the steps are capped so a long wait is a failed command, not a hang.
// The game opens its files relative to the current directory, so this target moves into the
// build's data: give libFuzzer its corpus by a full path.

#include "Simulator.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t StepBudget = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = [] {
        std::filesystem::current_path(BRENOL_DATA_DIR);
        return true;
    }();
    (void)entered;
    std::ostringstream trace;
    TSimulator simulator(trace, std::filesystem::temp_directory_path());
    simulator.LimitSteps(StepBudget);
    TScriptParser parser;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at < script.size()) {
        const std::size_t end = std::min(script.find('\n', at), script.size());
        const std::vector<std::string> words = SplitLine(script.substr(at, end - at));
        at = end + 1;
        if (words.empty() || words.front() == "shot") {
            continue;
        }
        try {
            if (!simulator.Execute(ParseScriptCommand(parser, words))) {
                break;
            }
        } catch (const std::exception&) {
            break;
        }
    }
    return 0;
}
