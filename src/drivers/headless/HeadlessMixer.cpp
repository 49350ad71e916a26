/*
 * Replays a log of sound events into one mono 16-bit buffer, and writes such a buffer as a WAV
 * file. MixSoundLog turns each event's clock into a sample index, renders up to that index with
 * the channels as they stand, and then applies the event, so a change takes effect between two
 * samples. Rendering moves forward only, so the indexes passed to RenderTo must not go down. A
 * sound is converted to the mix rate when first started and kept for the mixer's life.
 */
#include "drivers/headless/HeadlessMixer.h"

#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>

namespace {

// About 75 minutes at 22050 Hz, 200 MB of samples: more is surely a clock set far off.
constexpr std::uint64_t MaxMixSamples = 100'000'000;
// The bound keeps rate * 2 within the WAV header's 32-bit field and a span in milliseconds times
// the rate well within 64 bits.
constexpr std::uint32_t MaxMixRate = 384'000;
constexpr std::size_t BlockSize = 4096;

// Averages one frame's channels into an int16-range value. Nothing here checks bounds, so frame
// must be a whole frame of Data.
std::int32_t SourceSample(const TLoadedSound& sound, std::size_t frame) {
    const TWaveFormat& format = sound.Format;
    const std::size_t at = frame * format.BlockAlign;
    std::int32_t sum = 0;
    for (std::size_t channel = 0; channel < format.Channels; ++channel) {
        // 8-bit samples are unsigned around 128: byte 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. Any other depth is read as 16-bit.
        if (format.BitsPerSample == 8) {
            sum += (std::int32_t{sound.Data[at + channel]} - 128) * 256;
        } else {
            const std::size_t byte = at + channel * 2;
            // Joined low byte first; the cast to int16 then restores the sign, so bytes 00 80 give
            // -32768.
            const auto word =
                static_cast<std::uint16_t>(sound.Data[byte] | sound.Data[byte + 1] << 8);
            sum += static_cast<std::int16_t>(word);
        }
    }
    return sum / format.Channels;
}

// The sound at rate, mono, cut to at most limit samples: a sound cannot be heard past the
// mix's end, so the cut changes nothing of it. Full is its length uncut.
struct TConverted {
    std::vector<std::int16_t> Samples;
    std::uint64_t Full = 0;
};

// Resamples by linear interpolation. From 11025 to 22050 Hz, sample 3 has position 33075: frame 1,
// remainder 11025, so halfway between frames 1 and 2.
TConverted Convert(const TLoadedSound& sound, std::uint32_t rate, std::uint64_t limit) {
    CheckPlayableFormat(sound.Format, sound.Data.size(), sound.FileName);
    // Only whole frames, as the SDL device plays them.
    const std::uint64_t frames = sound.Data.size() / sound.Format.BlockAlign;
    const std::uint64_t from = sound.Format.SamplesPerSec;
    TConverted converted;
    if (frames == 0) {
        return converted;
    }
    // Rounded, so the duration stays within half a sample.
    converted.Full = (frames * rate + from / 2) / from;
    // 10 frames at 8000 Hz mixed at 22050 Hz give a Full of 28; with a limit of 20, 20 samples are
    // kept and Full stays 28.
    const std::uint64_t length = std::min(converted.Full, limit);
    converted.Samples.resize(static_cast<std::size_t>(length));
    for (std::uint64_t i = 0; i < length; ++i) {
        const std::uint64_t position = i * from;
        const std::uint64_t frame = std::min(position / rate, frames - 1);
        const std::int64_t fraction = static_cast<std::int64_t>(position % rate);
        const std::int64_t a = SourceSample(sound, static_cast<std::size_t>(frame));
        // The last frame has no successor, so it is blended with itself and the tail holds its
        // value.
        const std::int64_t b =
            SourceSample(sound, static_cast<std::size_t>(std::min(frame + 1, frames - 1)));
        converted.Samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(a + (b - a) * fraction / std::int64_t{rate});
    }
    return converted;
}

// Position counts converted samples at the mix rate, not source frames.
struct TChannel {
    bool Playing = false;
    bool Looping = false;
    std::uint64_t Position = 0;
};

// Sounds, Converted and Channels share one index per buffer. The sounds are held by reference and
// must outlive the mixer.
class TLogMixer {
public:
    TLogMixer(const std::vector<TLoadedSound>& sounds, std::uint32_t rate, std::uint64_t total)
        : Sounds(sounds), Rate(rate), Total(total), Converted(sounds.size()),
          Channels(sounds.size()) {}

    void Apply(const TSoundEvent& event) {
        const std::size_t index = Find(event);
        TChannel& channel = Channels[index];
        // Stop comes before the conversion, so a sound that is merely stopped is never converted.
        // Position can stay, since a start resets it.
        if (event.Action == TSoundCall::Stop) {
            channel.Playing = false;
            return;
        }
        const TConverted& sound = Sound(index);
        if (IsPlaying(channel, sound)) {
            return;
        }
        // An empty sound plays nothing, as on the SDL device.
        channel.Playing = sound.Full > 0;
        channel.Looping = event.Action == TSoundCall::Loop;
        channel.Position = 0;
    }

    // Mixes up to sample until into out.
    void RenderTo(std::uint64_t until, std::vector<std::int16_t>& out) {
        // An until at or before Done renders nothing, so several events may share a sample. From 0
        // to 10000 the blocks are 4096, 4096 and 1808.
        while (Done < until) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(until - Done, BlockSize));
            Block.fill(0);
            for (std::size_t index = 0; index < Channels.size(); ++index) {
                if (Channels[index].Playing) {
                    AddChannel(Channels[index], Sound(index), count);
                }
            }
            for (std::size_t i = 0; i < count; ++i) {
                // Clamped after all channels are added: 30000 + 30000 - 40000 gives 20000, where
                // clamping on the way would lose part of it.
                out[static_cast<std::size_t>(Done) + i] = static_cast<std::int16_t>(
                    std::clamp<std::int64_t>(Block[i], std::numeric_limits<std::int16_t>::min(),
                                             std::numeric_limits<std::int16_t>::max()));
            }
            Done += count;
        }
    }

private:
    // Playing alone is not enough: a once-sound of 4096 samples that ends exactly with a block
    // keeps the flag until the next AddChannel, yet must be startable again at once.
    static bool IsPlaying(const TChannel& channel, const TConverted& sound) {
        return channel.Playing && (channel.Looping || channel.Position < sound.Full);
    }

    std::size_t Find(const TSoundEvent& event) const {
        if (event.Buffer != AnySoundBuffer) {
            if (event.Buffer >= Sounds.size()) {
                throw EPlatformError("Sound \"" + event.FileName + "\" names buffer " +
                                     std::to_string(event.Buffer) + " of " +
                                     std::to_string(Sounds.size()) + " loaded");
            }
            return event.Buffer;
        }
        const auto found =
            std::find_if(Sounds.begin(), Sounds.end(), [&](const TLoadedSound& sound) {
                return sound.FileName == event.FileName;
            });
        if (found == Sounds.end()) {
            throw EPlatformError("Sound \"" + event.FileName + "\" was never loaded");
        }
        return static_cast<std::size_t>(found - Sounds.begin());
    }

    // Converted is never resized, so the returned reference stays valid. A conversion that throws
    // leaves the slot empty.
    const TConverted& Sound(std::size_t index) {
        if (!Converted[index]) {
            Converted[index] = Convert(Sounds[index], Rate, Total);
        }
        return *Converted[index];
    }

    // Adds count samples to the front of Block, wrapping a loop as often as needed: 1000 looping
    // samples fill 2500 as runs of 1000, 1000 and 500, leaving Position at 500.
    void AddChannel(TChannel& channel, const TConverted& sound, std::size_t count) {
        std::size_t at = 0;
        while (at < count) {
            if (channel.Position >= sound.Full) {
                if (!channel.Looping) {
                    channel.Playing = false;
                    return;
                }
                channel.Position = 0;
            }
            // Past the cut the mix has ended, so the end of what is kept is never passed.
            const std::uint64_t kept = std::min<std::uint64_t>(sound.Full, sound.Samples.size());
            const auto run = static_cast<std::size_t>(
                std::min<std::uint64_t>(count - at, kept - channel.Position));
            // An empty run makes no progress and would repeat forever.
            if (run == 0) {
                return;
            }
            const std::int16_t* from = sound.Samples.data() + channel.Position;
            for (std::size_t i = 0; i < run; ++i) {
                Block[at + i] += from[i];
            }
            at += run;
            channel.Position += run;
        }
    }

    const std::vector<TLoadedSound>& Sounds;
    const std::uint32_t Rate;
    const std::uint64_t Total;
    std::vector<std::optional<TConverted>> Converted;
    std::vector<TChannel> Channels;
    std::array<std::int64_t, BlockSize> Block{};
    std::uint64_t Done = 0;
};

// Appends the low size bytes, lowest first: 22050 (0x5622) in 4 bytes is 22 56 00 00.
void PutLe(std::vector<char>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

} // namespace

void MixSoundLog(const std::vector<TLoadedSound>& sounds, const std::vector<TSoundEvent>& log,
                 std::uint32_t startClock, std::uint32_t endClock, std::vector<std::int16_t>& out,
                 std::uint32_t rate) {
    if (rate == 0 || rate > MaxMixRate) {
        throw EPlatformError("cannot mix sound at " + std::to_string(rate) + " Hz");
    }
    // The clock wraps: a difference of up to 2^31 ms either way is a span, not a wrap.
    const auto elapsed = [&](std::uint32_t clock) {
        // From 0xFFFFFF00 to 0x100 the difference wraps to 512 ms; a clock before the start comes
        // out negative and becomes 0.
        return std::max<std::int64_t>(0, static_cast<std::int32_t>(clock - startClock));
    };
    const std::int64_t span = elapsed(endClock);
    const std::uint64_t total = static_cast<std::uint64_t>(span) * rate / 1000;
    if (total > MaxMixSamples) {
        throw EPlatformError("the sound log spans " + std::to_string(span) +
                             " ms, too long to mix at " + std::to_string(rate) + " Hz");
    }
    out.assign(static_cast<std::size_t>(total), 0);
    TLogMixer mixer(sounds, rate, total);
    std::uint64_t at = 0;
    for (const TSoundEvent& event : log) {
        // Rounded up, while total is rounded down: at 22050 Hz an event at 1 ms falls on sample
        // 23, but a 1 ms span has 22 samples, hence the cap at total.
        const std::uint64_t sample =
            (static_cast<std::uint64_t>(std::min(elapsed(event.Clock), span)) * rate + 999) / 1000;
        at = std::max(at, std::min(sample, total));
        mixer.RenderTo(at, out);
        mixer.Apply(event);
    }
    mixer.RenderTo(total, out);
}

void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  std::uint32_t rate) {
    if (rate == 0 || rate > MaxMixRate) {
        throw EPlatformError("Sound file \"" + path + "\" cannot be written at " +
                             std::to_string(rate) + " Hz");
    }
    // 36 is the count of header bytes after the RIFF size field, which must hold them and the data
    // in 32 bits.
    constexpr std::uint64_t MaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36;
    const std::uint64_t dataBytes = std::uint64_t{samples.size()} * 2;
    if (dataBytes > MaxDataBytes) {
        throw EPlatformError("Sound file \"" + path + "\" would be too long for a WAV file");
    }
    std::vector<char> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    PutLe(header, static_cast<std::uint32_t>(36 + dataBytes), 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(header, 16, 4);
    PutLe(header, WaveFormatPcm, 2);
    PutLe(header, 1, 2);
    PutLe(header, rate, 4);
    PutLe(header, rate * 2, 4);
    PutLe(header, 2, 2);
    PutLe(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLe(header, static_cast<std::uint32_t>(dataBytes), 4);

    // Opening empties an existing file, so the checks on rate and length come first.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw EPlatformError("Sound file \"" + path + "\" cannot be written");
    }
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::vector<char> bytes;
    bytes.reserve(BlockSize * 2);
    for (std::size_t at = 0; at < samples.size() && file; at += BlockSize) {
        bytes.clear();
        const std::size_t end = std::min(samples.size(), at + BlockSize);
        for (std::size_t i = at; i < end; ++i) {
            PutLe(bytes, static_cast<std::uint16_t>(samples[i]), 2);
        }
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes what is still buffered, so a full disk may show up only here; the stream is
    // tested afterwards.
    file.close();
    if (!file) {
        throw EPlatformError("Sound file \"" + path + "\" could not be written in full");
    }
}
