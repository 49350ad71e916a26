// Any bytes through the .snd parser, the playable-format check and the conversion to what
// the sound device plays: errors are fine, crashes, huge allocations and reads outside
// the input are not.

#include "platform/Errors.h"
#include "platform/SoundDevice.h"
#include "platform/drivers/sdl/SdlSound.h"
#include "sound/KaSound.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> input(bytes, size);
    std::int32_t length = 0;
    TWaveFormat format;
    std::vector<std::uint8_t> data;
    try {
        ParseSoundFile(input, "Sounds\\Fuzz.snd", length, format, data);
    } catch (const EInOutError&) {
        return 0;
    }
    // What was accepted must be exactly the data the file holds after its header.
    if (length < 0 || data.size() != static_cast<std::size_t>(length) ||
        SoundHeaderSize + data.size() > size) {
        std::abort();
    }
    try {
        CheckPlayableFormat(format, data.size(), "Sounds\\Fuzz.snd");
        ConvertSound(format, data, TSdlOutputFormat{}, "Sounds\\Fuzz.snd");
    } catch (const EPlatformError&) {
    }
    return 0;
}
