// Any bytes as a sound file of the game's, read as the game reads one: from the file into a
// sound of the headless device, which refuses what the SDL device refuses; the same bytes
// parsed in memory, and what is accepted converted as the SDL device converts it. Errors are
// fine; crashes, huge allocations and reads outside the input are not.

#include "FuzzFolder.h"

#include "drivers/headless/HeadlessRig.h"
#include "drivers/sdl/SdlSound.h"
#include "platform/Errors.h"
#include "platform/SoundDevice.h"
#include "sound/KaSound.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* GameName = "Sounds\\Fuzz.snd";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> input(bytes, size);
    static TFuzzFolder folder;
    const std::string gameName = folder.Write("Sounds/Fuzz.snd", input);
    {
        THeadlessRig rig;
        const std::unique_ptr<TSoundDevice> device = rig.Driver.OpenSoundDevice();
        try {
            TKaSound sound(*device, gameName);
            sound.Play(true);
            sound.Stop();
        } catch (const EPlatformError&) {
        }
    }

    std::int32_t length = 0;
    TWaveFormat format;
    std::vector<std::uint8_t> data;
    try {
        ParseSoundFile(input, GameName, length, format, data);
    } catch (const EInOutError&) {
        return 0;
    }
    // What was accepted must be exactly the data the file holds after its header.
    if (length < 0 || data.size() != static_cast<std::size_t>(length) ||
        SoundHeaderSize + data.size() > size) {
        std::abort();
    }
    try {
        CheckPlayableFormat(format, data.size(), GameName);
        ConvertSound(format, data, TSdlOutputFormat{}, GameName);
    } catch (const EPlatformError&) {
    }
    return 0;
}
