#pragma once
// Sound effects: the sound device, and sounds loaded from the game's .snd files into
// buffers of that device.

#include "platform/Object.h"
#include "platform/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TKaDirectSound : public TObject {
public:
    // The default sound device of the driver; the window only binds it to the game.
    explicit TKaDirectSound(std::uintptr_t windowHandle);
    ~TKaDirectSound() override;

    std::unique_ptr<TSoundDevice> Device;
};

class TKaSound : public TObject {
public:
    // Raises EFOpenError or EInOutError from ReadSoundFile, and the device's error for a
    // format it cannot play.
    TKaSound(TSoundDevice& device, std::string_view fileName);
    ~TKaSound() override;

    void Play(bool looping);
    void Stop();

    // Raises EFOpenError for a file that cannot be opened or is not a regular file, and
    // EInOutError for one shorter than its header and data or not of the .snd kind; both
    // name the file and its folder.
    static void ReadSoundFile(std::string_view fileName, std::int32_t& dataLength,
                              TWaveFormat& format, std::vector<std::uint8_t>& data);

    std::unique_ptr<TSoundBuffer> Buffer;
};

// The .snd file: an 18-byte format header, a signed 32-bit data length, then the data;
// little-endian, bytes after the data ignored.
constexpr std::size_t SoundHeaderSize = 22;

// Reads the format and data length from the first bytes of a .snd file of fileSize bytes
// and checks that the data fits in it; raises EInOutError naming fileName otherwise, telling
// a cut-short file of the game's kind from a file of another kind.
std::int32_t ParseSoundHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                              std::string_view fileName, TWaveFormat& format);

// The whole of a .snd file already in memory; fileName only names it in errors.
void ParseSoundFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                    std::int32_t& dataLength, TWaveFormat& format, std::vector<std::uint8_t>& data);
