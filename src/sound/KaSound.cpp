/*
 * Reads the game's sound files and plays them on the driver's sound device. A header is first
 * checked against the file's size, then the samples are read and handed to the device, which makes
 * the buffer that Play and Stop act on. Data that fails a check here ends in EInOutError, and the
 * caller's outputs are written only once the checks have passed.
 */
#include "sound/KaSound.h"

#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/GameFile.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Little-endian on any machine: the bytes 0x22 0x56 give 0x5622, 22050. The caller makes sure that
// at + 1 lies inside bytes.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           (static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16);
}

[[noreturn]] void Unreadable(std::string_view fileName, const std::string& reason) {
    throw EInOutError(FileErrorMessage("Cannot read sound file", fileName, reason));
}

// A header the game could have written: PCM of 8 or 16 bits, mono or stereo. A cut-short
// file of the game's own is told apart from one of another kind by it.
bool LooksLikeOurs(std::span<const std::uint8_t> bytes) {
    // Sixteen bytes reach just past the bits per sample at offset 14, the last field looked at.
    if (bytes.size() < 16) {
        return false;
    }
    const std::uint16_t channels = U16(bytes, 2);
    const std::uint16_t bits = U16(bytes, 14);
    return U16(bytes, 0) == WaveFormatPcm && (channels == 1 || channels == 2) &&
           (bits == 8 || bits == 16);
}

[[noreturn]] void NotOurs(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    const bool wav = bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' &&
                     bytes[3] == 'F';
    Unreadable(fileName, wav ? "it is a WAV file, not a sound file of the game's own .snd kind"
                             : "it is not a sound file of the game's own .snd kind");
}

} // namespace

std::int32_t ParseSoundHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                              std::string_view fileName, TWaveFormat& format) {
    // The two sizes differ when bytes is only the file's head: ReadSoundFile passes what it could
    // read and the whole file's size.
    if (bytes.size() < SoundHeaderSize || fileSize < SoundHeaderSize) {
        if (!LooksLikeOurs(bytes)) {
            NotOurs(bytes, fileName);
        }
        Unreadable(fileName, "Read beyond end of file: it ends inside its " +
                                 std::to_string(SoundHeaderSize) + "-byte header");
    }
    // A stored length of 2^31 or more turns negative here and is refused below.
    const auto length = static_cast<std::int32_t>(U32(bytes, 18));
    // The check above keeps the subtraction from wrapping. Bytes beyond the promised length are
    // accepted.
    if (length < 0 || static_cast<std::uint64_t>(length) > fileSize - SoundHeaderSize) {
        // A plausible header that promises too much means a cut-short file; a negative length is
        // taken for another kind of file.
        if (!LooksLikeOurs(bytes) || length < 0) {
            NotOurs(bytes, fileName);
        }
        Unreadable(fileName, "Read beyond end of file: it holds " +
                                 std::to_string(fileSize - SoundHeaderSize) +
                                 " bytes of sound where its header promises " +
                                 std::to_string(length));
    }
    format.FormatTag = U16(bytes, 0);
    format.Channels = U16(bytes, 2);
    format.SamplesPerSec = U32(bytes, 4);
    format.AvgBytesPerSec = U32(bytes, 8);
    format.BlockAlign = U16(bytes, 12);
    format.BitsPerSample = U16(bytes, 14);
    format.ExtraSize = U16(bytes, 16);
    return length;
}

void ParseSoundFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                    std::int32_t& dataLength, TWaveFormat& format,
                    std::vector<std::uint8_t>& data) {
    TWaveFormat parsed;
    const std::int32_t length = ParseSoundHeader(bytes, bytes.size(), fileName, parsed);
    // Cannot run past the end: the header check compared length with this same span's size.
    const auto samples = bytes.subspan(SoundHeaderSize, static_cast<std::size_t>(length));
    data.assign(samples.begin(), samples.end());
    format = parsed;
    dataLength = length;
}

// Application must be set before this runs, as its driver opens the device.
TKaDirectSound::TKaDirectSound(std::uintptr_t /*windowHandle*/)
    : Device(Application->Driver().OpenSoundDevice()) {}

TKaDirectSound::~TKaDirectSound() {
    Device.reset();
}

void TKaSound::ReadSoundFile(std::string_view fileName, std::int32_t& dataLength,
                             TWaveFormat& format, std::vector<std::uint8_t>& data) {
    TGameFile file(fileName);
    std::array<std::uint8_t, SoundHeaderSize> header{};
    // A short file fills only part of header; first(got) below keeps the zeros behind it out of
    // the check.
    const std::size_t got = file.Read(header);
    // The data length is checked against the file's size before anything is allocated
    // for it, so a corrupt length cannot ask for gigabytes.
    TWaveFormat parsed;
    const std::int32_t length =
        ParseSoundHeader(std::span(header).first(got), file.Size(), fileName, parsed);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(length));
    if (file.Read(samples) != samples.size()) {
        Unreadable(fileName, "Read beyond end of file: it shrank while it was read");
    }
    dataLength = length;
    format = parsed;
    data = std::move(samples);
}

// A failed read throws from here, before the device is asked for a buffer.
TKaSound::TKaSound(TSoundDevice& device, std::string_view fileName) {
    std::int32_t dataLength = 0;
    TWaveFormat format;
    std::vector<std::uint8_t> data;
    ReadSoundFile(fileName, dataLength, format, data);
    Buffer = device.CreateSoundBuffer(format, data, fileName);
}

TKaSound::~TKaSound() {
    if (Buffer) {
        // Stopped first, so that the buffer is not sounding when it is let go.
        Buffer->Stop();
        Buffer.reset();
    }
}

// Without a buffer, this and Stop do nothing.
void TKaSound::Play(bool looping) {
    if (Buffer) {
        Buffer->Play(looping);
    }
}

void TKaSound::Stop() {
    if (Buffer) {
        Buffer->Stop();
    }
}
