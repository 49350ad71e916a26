#pragma once
// The SDL driver's sound: SDL2_mixer, each sound buffer on a mixer channel of its own, so
// that every sound plays, loops and stops independently of the others, through whichever
// device TSdlSoundKeeper has open.

#include "platform/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// What the mixer plays: its rate, its sample format (SDL's code) and its channels.
struct TSdlOutputFormat {
    int Rate = 48000;
    std::uint16_t SampleFormat = 0x8010; // signed 16-bit, native byte order
    std::uint8_t Channels = 2;
};

// The whole sample frames of data, in format, converted to output. format must be
// playable (CheckPlayableFormat); raises EPlatformError naming the file when the
// conversion cannot be made or would be absurdly large.
std::vector<std::uint8_t> ConvertSound(const TWaveFormat& format,
                                       std::span<const std::uint8_t> data,
                                       const TSdlOutputFormat& output, std::string_view fileName);

// The default audio output, with the sound effects at volume (0 to 100), opened and kept
// by a TSdlSoundKeeper, so this returns at once. When there is none it says so in one line
// on standard error and the sounds are silent, so the game still runs; at volume 0 it
// opens none.
std::unique_ptr<TSoundDevice> OpenSdlSoundDevice(int volume);
