#pragma once
// What a driver does to play sound: buffers made once from PCM data, played once or
// looping, mixed by the device.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The format header of a sound, as the game's sound files store it.
struct TWaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t ExtraSize = 0;
};

constexpr std::uint16_t WaveFormatPcm = 1;

// What every driver plays, so that the simulator refuses just what the game refuses: far
// beyond the game's own sounds, a fraction of a second each at 22050 Hz.
constexpr std::uint32_t MinSoundRate = 1000;
constexpr std::uint32_t MaxSoundRate = 384000;
constexpr std::uint32_t MaxSoundSeconds = 30;

// Raises EPlatformError naming the file and the format unless format is PCM of 8 or 16
// bits with 1 or 2 channels at MinSoundRate to MaxSoundRate, with a block size that fits
// it, and dataBytes of it last at most MaxSoundSeconds.
void CheckPlayableFormat(const TWaveFormat& format, std::uint64_t dataBytes,
                         std::string_view fileName);

// What the game asks of a sound buffer.
enum class TSoundCall { Play, Loop, Stop };

class TSoundBuffer {
public:
    virtual ~TSoundBuffer() = default;
    // From the start when the sound is silent; a sound that is playing goes on.
    virtual void Play(bool looping) = 0;
    virtual void Stop() = 0;
};

class TSoundDevice {
public:
    virtual ~TSoundDevice() = default;
    // Makes a buffer of the data, converted once to what the device plays. fileName names
    // the sound in errors and logs.
    virtual std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                            std::span<const std::uint8_t> data,
                                                            std::string_view fileName) = 0;
};
