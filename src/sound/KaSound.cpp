#include "sound/KaSound.h"

#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace {

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           (static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16);
}

[[noreturn]] void ReadBeyondEnd(std::string_view fileName) {
    throw EInOutError(
        FileErrorMessage("Cannot read sound file", fileName, "Read beyond end of file"));
}

[[noreturn]] void CannotOpen(std::string_view fileName, const std::string& reason) {
    throw EFOpenError(FileErrorMessage("Cannot open file", fileName, reason));
}

} // namespace

std::int32_t ParseSoundHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                              std::string_view fileName, TWaveFormat& format) {
    if (bytes.size() < SoundHeaderSize || fileSize < SoundHeaderSize) {
        ReadBeyondEnd(fileName);
    }
    const auto length = static_cast<std::int32_t>(U32(bytes, 18));
    if (length < 0 || static_cast<std::uint64_t>(length) > fileSize - SoundHeaderSize) {
        ReadBeyondEnd(fileName);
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
    const auto samples = bytes.subspan(SoundHeaderSize, static_cast<std::size_t>(length));
    data.assign(samples.begin(), samples.end());
    format = parsed;
    dataLength = length;
}

TKaDirectSound::TKaDirectSound(std::uintptr_t /*windowHandle*/)
    : Device(Application->Driver().OpenSoundDevice()) {}

TKaDirectSound::~TKaDirectSound() {
    Device.reset();
}

void TKaSound::ReadSoundFile(std::string_view fileName, std::int32_t& dataLength,
                             TWaveFormat& format, std::vector<std::uint8_t>& data) {
    const std::filesystem::path path(NativePath(fileName));
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        CannotOpen(fileName, "it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int error = errno;
        CannotOpen(fileName, error == ENOENT || error == 0
                                 ? std::string("File not found")
                                 : std::generic_category().message(error));
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        CannotOpen(fileName, "cannot be read");
    }

    // The data length is checked against the file's size before anything is allocated
    // for it, so a corrupt length cannot ask for gigabytes.
    std::array<std::uint8_t, SoundHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    TWaveFormat parsed;
    const std::int32_t length = ParseSoundHeader(
        std::span(header).first(got), static_cast<std::uint64_t>(size), fileName, parsed);

    std::vector<std::uint8_t> samples(static_cast<std::size_t>(length));
    in.read(reinterpret_cast<char*>(samples.data()), length);
    if (in.gcount() != length) {
        ReadBeyondEnd(fileName); // the file shrank while we read it
    }
    dataLength = length;
    format = parsed;
    data = std::move(samples);
}

TKaSound::TKaSound(TSoundDevice& device, std::string_view fileName) {
    std::int32_t dataLength = 0;
    TWaveFormat format;
    std::vector<std::uint8_t> data;
    ReadSoundFile(fileName, dataLength, format, data);
    Buffer = device.CreateSoundBuffer(format, data, fileName);
}

TKaSound::~TKaSound() {
    if (Buffer) {
        Buffer->Stop();
        Buffer.reset();
    }
}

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
