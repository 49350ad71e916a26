#include "drivers/sdl/SdlSound.h"

#include "drivers/sdl/SdlSoundKeeper.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// A converted sound larger than this is surely a broken file.
constexpr std::uint64_t MaxConvertedBytes = 256ull * 1024 * 1024;

} // namespace

// The format must have passed CheckPlayableFormat first: the code divides by BlockAlign and takes
// any sample size other than 8 bits as signed 16-bit little-endian.
std::vector<std::uint8_t> ConvertSound(const TWaveFormat& format,
                                       std::span<const std::uint8_t> data,
                                       const TSdlOutputFormat& output, std::string_view fileName) {
    const auto refuse = [fileName](const std::string& reason) {
        return EPlatformError(FileErrorMessage("Cannot play sound file", fileName, reason));
    };
    // SDL takes the rate as an int, so a larger value would turn negative in the cast below.
    if (format.SamplesPerSec > static_cast<std::uint32_t>(INT_MAX)) {
        throw refuse("its sample rate is too high");
    }
    const SDL_AudioFormat from = format.BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    // Only whole sample frames; a torn last frame would shift every sample after it.
    const std::size_t bytes = data.size() - data.size() % format.BlockAlign;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.Channels),
                          static_cast<int>(format.SamplesPerSec), output.SampleFormat,
                          output.Channels, output.Rate) < 0) {
        throw refuse(std::string("it cannot be converted for the sound device: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate stage,
    // len_mult times the input. With a len_mult of 4, 1000 bytes of input need 4000. The product
    // is taken in 64 bits so that it cannot wrap before the limits are checked.
    const std::uint64_t room = std::uint64_t{bytes} * static_cast<std::uint64_t>(cvt.len_mult);
    if (room > MaxConvertedBytes || room > static_cast<std::uint64_t>(INT_MAX)) {
        throw refuse("it is too long to play");
    }
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(room));
    if (bytes > 0) {
        std::memcpy(samples.data(), data.data(), bytes);
    }
    // Either the data already has the output format or there is nothing to convert. An empty
    // result is valid: the keeper's Play ignores a voice of no bytes.
    if (cvt.needed == 0 || bytes == 0) {
        samples.resize(bytes);
        return samples;
    }
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        throw refuse(std::string("it cannot be converted for the sound device: ") + SDL_GetError());
    }
    // len_cvt is what the conversion really produced, often less than the room; the surplus would
    // otherwise be played as part of the sound.
    samples.resize(static_cast<std::size_t>(cvt.len_cvt));
    return samples;
}

namespace {

// A voice of the keeper, the samples it plays, and the keeper, which outlives its voices.
class TSdlSoundBuffer : public TSoundBuffer {
public:
    // Members are initialised in the order they are declared, so Channel must stay last: AddVoice
    // needs the keeper and the samples already moved into their final place.
    TSdlSoundBuffer(std::shared_ptr<TSdlSoundKeeper> keeper, std::vector<std::uint8_t> samples)
        : Keeper(std::move(keeper)), Samples(std::move(samples)),
          Channel(Keeper->AddVoice(Samples.data(), static_cast<std::uint32_t>(Samples.size()))) {}
    TSdlSoundBuffer(const TSdlSoundBuffer&) = delete;
    TSdlSoundBuffer& operator=(const TSdlSoundBuffer&) = delete;
    // The voice is removed before the members are destroyed, so the mixer has let go of the
    // samples by the time they are freed.
    ~TSdlSoundBuffer() override { Keeper->RemoveVoice(Channel); }

    void Play(bool looping) override { Keeper->Play(Channel, looping); }
    void Stop() override { Keeper->Stop(Channel); }

private:
    std::shared_ptr<TSdlSoundKeeper> Keeper;
    // The voice holds a pointer into this vector, so it must not be resized or replaced while the
    // buffer lives.
    const std::vector<std::uint8_t> Samples;
    const int Channel;
};

class TSdlSoundDevice : public TSoundDevice {
public:
    explicit TSdlSoundDevice(int volume) : Keeper(std::make_shared<TSdlSoundKeeper>(volume)) {}
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override {
        CheckPlayableFormat(format, data.size(), fileName);
        // Running out of memory for the samples or the buffer is reported with the file's name;
        // ConvertSound's own errors pass through unchanged.
        try {
            return std::make_unique<TSdlSoundBuffer>(
                Keeper, ConvertSound(format, data, TSdlSoundKeeper::Output(), fileName));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory("load the sound " + NativePath(fileName));
        }
    }

private:
    std::shared_ptr<TSdlSoundKeeper> Keeper;
};

class TSilentSoundBuffer : public TSoundBuffer {
public:
    void Play(bool) override {}
    void Stop() override {}
};

class TSilentSoundDevice : public TSoundDevice {
public:
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override {
        // A file the game could not play is still an error, heard or not.
        CheckPlayableFormat(format, data.size(), fileName);
        return std::make_unique<TSilentSoundBuffer>();
    }
};

} // namespace

std::unique_ptr<TSoundDevice> OpenSdlSoundDevice(int volume) {
    if (volume <= 0) {
        return std::make_unique<TSilentSoundDevice>();
    }
    return std::make_unique<TSdlSoundDevice>(volume);
}
