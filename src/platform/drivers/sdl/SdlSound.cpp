#include "platform/drivers/sdl/SdlSound.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int OutputRate = 48000;
constexpr int OutputChannels = 2;
// 512 frames at 48 kHz: about 11 ms a buffer, so a sound starts within a frame or two.
constexpr int OutputFrames = 512;
constexpr int FirstChannelCount = 16;
// Ties the struct's default to the sample format the mixer is opened with; the build stops if they
// drift apart.
static_assert(TSdlOutputFormat{}.SampleFormat == AUDIO_S16SYS);
// A converted sound larger than this is surely a broken file.
constexpr std::uint64_t MaxConvertedBytes = 256ull * 1024 * 1024;

[[noreturn]] void RaiseSdlError(const std::string& what) {
    throw EPlatformError(what + ": " + SDL_GetError());
}

// The open mixer. Shared by the device and its buffers: it closes after the last of them.
class TMixer {
public:
    TMixer() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            RaiseSdlError("cannot start audio");
        }
        if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, OutputFrames) != 0) {
            // The destructor does not run when a constructor throws, so audio is shut down by hand
            // here. The message is copied first because shutting down may change it.
            const std::string error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw EPlatformError(error);
        }
        int channels = 0;
        // The device may have opened with another rate or channel count than asked for, and sounds
        // must be converted to the real one. A result of 0 means the query failed, and the
        // requested values stand in.
        if (Mix_QuerySpec(&Rate, &Format, &channels) == 0) {
            Rate = OutputRate;
            Format = AUDIO_S16SYS;
            channels = OutputChannels;
        }
        Channels = static_cast<Uint8>(channels);
        // Sized by what the mixer really allocated, so an index into InUse is also a valid channel
        // number.
        InUse.assign(static_cast<std::size_t>(Mix_AllocateChannels(FirstChannelCount)), false);
    }
    TMixer(const TMixer&) = delete;
    TMixer& operator=(const TMixer&) = delete;
    ~TMixer() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The lowest free channel, so the n-th buffer made gets channel n.
    int TakeChannel() {
        for (std::size_t i = 0; i < InUse.size(); ++i) {
            if (!InUse[i]) {
                InUse[i] = true;
                return static_cast<int>(i);
            }
        }
        const std::size_t channel = InUse.size();
        // With all 16 channels taken, channel is 16 and 32 are requested; the new sound gets
        // channel 16. If the mixer grants no more than before, the check below throws.
        const int wanted = static_cast<int>(std::max<std::size_t>(channel * 2, FirstChannelCount));
        InUse.resize(static_cast<std::size_t>(Mix_AllocateChannels(wanted)), false);
        if (channel >= InUse.size()) {
            throw EPlatformError("no free mixer channel");
        }
        InUse[channel] = true;
        return static_cast<int>(channel);
    }
    void GiveBack(int channel) { InUse[static_cast<std::size_t>(channel)] = false; }
    TSdlOutputFormat Output() const { return {Rate, Format, Channels}; }

    int Rate = OutputRate;
    Uint16 Format = AUDIO_S16SYS;
    Uint8 Channels = OutputChannels;

private:
    std::vector<bool> InUse;
};

} // namespace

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
    // Any depth but 8 is read as signed 16-bit little-endian, so other depths must be refused
    // before this call, as must a BlockAlign of zero.
    const SDL_AudioFormat from = format.BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    // Only whole sample frames; a torn last frame would shift every sample after it.
    const std::size_t bytes = data.size() - data.size() % format.BlockAlign;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.Channels),
                          static_cast<int>(format.SamplesPerSec), output.SampleFormat,
                          output.Channels, output.Rate) < 0) {
        throw refuse(std::string("it cannot be converted for the sound device: ") + SDL_GetError());
    }
    // SDL converts in place, and the data can grow by len_mult on the way: 1000 bytes with a
    // factor of 4 need 4000. The limit on room also keeps the casts of bytes and room within
    // range.
    const std::uint64_t room = std::uint64_t{bytes} * static_cast<std::uint64_t>(cvt.len_mult);
    if (room > MaxConvertedBytes || room > static_cast<std::uint64_t>(INT_MAX)) {
        throw refuse("it is too long to play");
    }
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(room));
    if (bytes > 0) {
        std::memcpy(samples.data(), data.data(), bytes);
    }
    // With nothing to convert, the samples go out as they came, cut back to their real length.
    if (cvt.needed == 0 || bytes == 0) {
        samples.resize(bytes);
        return samples;
    }
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        throw refuse(std::string("it cannot be converted for the sound device: ") + SDL_GetError());
    }
    // The result is usually shorter than the working room; the rest would be heard as noise or
    // silence at the end.
    samples.resize(static_cast<std::size_t>(cvt.len_cvt));
    return samples;
}

namespace {

class TSdlSoundBuffer : public TSoundBuffer {
public:
    TSdlSoundBuffer(std::shared_ptr<TMixer> mixer, std::vector<Uint8> samples)
        : Mixer(std::move(mixer)), Samples(std::move(samples)), Channel(Mixer->TakeChannel()) {
        if (!Samples.empty()) {
            // The chunk points into Samples, which lives as long as the chunk.
            Chunk = Mix_QuickLoad_RAW(Samples.data(), static_cast<Uint32>(Samples.size()));
        }
    }
    TSdlSoundBuffer(const TSdlSoundBuffer&) = delete;
    TSdlSoundBuffer& operator=(const TSdlSoundBuffer&) = delete;
    ~TSdlSoundBuffer() override {
        // The channel must stop before its chunk and samples go, and is given back last, so that
        // the next owner finds it quiet. Freeing the chunk leaves the sample memory to Samples.
        Mix_HaltChannel(Channel);
        if (Chunk != nullptr) {
            Mix_FreeChunk(Chunk);
        }
        Mixer->GiveBack(Channel);
    }

    void Play(bool looping) override {
        // A sound still playing is left to run on, not restarted, and a change of looping has no
        // effect until it ends or is stopped. For the mixer, -1 repeats without end and 0 plays
        // once.
        if (Chunk != nullptr && Mix_Playing(Channel) == 0) {
            Mix_PlayChannel(Channel, Chunk, looping ? -1 : 0);
        }
    }
    void Stop() override { Mix_HaltChannel(Channel); }

private:
    std::shared_ptr<TMixer> Mixer;
    std::vector<Uint8> Samples;
    int Channel;
    Mix_Chunk* Chunk = nullptr;
};

class TSdlSoundDevice : public TSoundDevice {
public:
    explicit TSdlSoundDevice(std::shared_ptr<TMixer> mixer) : Mixer(std::move(mixer)) {}
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const TWaveFormat& format,
                                                    std::span<const std::uint8_t> data,
                                                    std::string_view fileName) override {
        CheckPlayableFormat(format, data.size(), fileName);
        return std::make_unique<TSdlSoundBuffer>(
            Mixer, ConvertSound(format, data, Mixer->Output(), fileName));
    }

private:
    // Each buffer gets a share too, so buffers may outlive the device.
    std::shared_ptr<TMixer> Mixer;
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
    try {
        auto mixer = std::make_shared<TMixer>();
        // Multiplied before dividing, to keep the integer precision: 50 gives 50 * 128 / 100 = 64,
        // while 50 / 100 would give 0. The mixer has to be open by now.
        Mix_MasterVolume(std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
        return std::make_unique<TSdlSoundDevice>(std::move(mixer));
    } catch (const EPlatformError& error) {
        std::fprintf(stderr, "brenol: no sound device (%s); playing silently\n", error.what());
        return std::make_unique<TSilentSoundDevice>();
    }
}
