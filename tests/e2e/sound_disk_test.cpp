// The SDL sound device on SDL's disk audio driver, which writes what it would play into a
// file in real time: from that file we hear whether a sound played, looped and stopped.

#include "drivers/headless/HeadlessDriver.h"
#include "drivers/sdl/SdlSound.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct TSound {
    TWaveFormat Format;
    std::vector<std::uint8_t> Data;
};

TWaveFormat Pcm(std::uint16_t bits, std::uint16_t channels, std::uint32_t rate) {
    const auto block = static_cast<std::uint16_t>(channels * (bits / 8));
    return TWaveFormat{WaveFormatPcm, channels, rate, rate * block, block, bits, 0};
}

// A 440 Hz tone of ms milliseconds, at most half of full scale.
TSound Tone(std::uint16_t bits, std::uint16_t channels, std::uint32_t rate, std::uint32_t ms) {
    TSound sound{Pcm(bits, channels, rate), {}};
    const std::uint32_t frames = rate * ms / 1000;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double wave = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate) * 0.5;
        for (std::uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) {
                sound.Data.push_back(static_cast<std::uint8_t>(128 + std::lround(wave * 127)));
            } else {
                const auto sample = static_cast<std::int16_t>(std::lround(wave * 32767));
                const auto bitsOf = static_cast<std::uint16_t>(sample);
                sound.Data.push_back(static_cast<std::uint8_t>(bitsOf & 0xFF));
                sound.Data.push_back(static_cast<std::uint8_t>(bitsOf >> 8));
            }
        }
    }
    return sound;
}

class SdlSoundOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        Output = std::filesystem::temp_directory_path() /
                 ("brenol-sound-" + std::to_string(::getpid()) + ".raw");
        // Read when the device opens SDL's audio, so nothing is needed from ctest.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", Output.c_str(), 1);
        Device = OpenSdlSoundDevice(100);
    }
    void TearDown() override {
        Device.reset();
        std::error_code ignored;
        std::filesystem::remove(Output, ignored);
    }

    std::unique_ptr<TSoundBuffer> Load(const TSound& sound, const std::string& name) {
        return Device->CreateSoundBuffer(sound.Format, sound.Data, name);
    }

    // Bytes the device has written so far.
    std::uintmax_t Written() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(Output, error);
        return error ? 0 : size & ~std::uintmax_t{1};
    }

    // The samples written between two file sizes.
    std::vector<std::int16_t> Samples(std::uintmax_t from, std::uintmax_t to) const {
        std::ifstream file(Output, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(from));
        std::vector<char> bytes(static_cast<std::size_t>(to - from));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::vector<std::int16_t> samples;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto low = static_cast<std::uint8_t>(bytes[i]);
            const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
            samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
        }
        return samples;
    }

    // The largest sample magnitude written between two file sizes.
    int Peak(std::uintmax_t from, std::uintmax_t to) const {
        int peak = 0;
        for (const std::int16_t sample : Samples(from, to)) {
            peak = std::max(peak, std::abs(int{sample}));
        }
        return peak;
    }

    // The peak of what the device writes during the next span, after a settling time that
    // covers the mixer's and the file's buffering.
    int PeakOfNext(std::chrono::milliseconds span) {
        std::this_thread::sleep_for(100ms);
        const std::uintmax_t from = Written();
        std::this_thread::sleep_for(span);
        const std::uintmax_t to = Written();
        // Half the span at least must have been written, or we heard nothing at all.
        const auto expected = static_cast<std::uintmax_t>(48000 * 4 * span.count() / 1000);
        EXPECT_GT(to - from, expected / 4) << "the disk device stalled";
        return Peak(from, to);
    }

    std::filesystem::path Output;
    std::unique_ptr<TSoundDevice> Device;
};

constexpr int Audible = 2000;

struct TLoopCase {
    const char* Name;
    std::uint16_t Bits, Channels;
    std::uint32_t Rate;
    friend void PrintTo(const TLoopCase& c, std::ostream* os) { *os << c.Name; }
};

class SdlSoundLoop : public SdlSoundOnDisk, public ::testing::WithParamInterface<TLoopCase> {};

// A sound shorter than the wait keeps sounding only if it really loops.
TEST_P(SdlSoundLoop, LoopsUntilStopAndIsSilentAtOnceAfter) {
    const TLoopCase c = GetParam();
    const auto sound = Load(Tone(c.Bits, c.Channels, c.Rate, 60), c.Name);
    sound->Play(true);
    EXPECT_GT(PeakOfNext(250ms), Audible);
    sound->Stop();
    EXPECT_EQ(PeakOfNext(200ms), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlSoundLoop,
                         ::testing::Values(TLoopCase{"Mono16At22050", 16, 1, 22050},
                                           TLoopCase{"Mono8At22050", 8, 1, 22050},
                                           TLoopCase{"Stereo8At11025", 8, 2, 11025},
                                           TLoopCase{"Stereo16At44100", 16, 2, 44100}),
                         [](const auto& info) { return std::string(info.param.Name); });

// 8-bit samples are unsigned: 128 is silence, not a loud offset.
TEST_F(SdlSoundOnDisk, EightBitMidpointIsSilence) {
    TSound quiet{Pcm(8, 1, 22050), std::vector<std::uint8_t>(2205, 128)};
    const auto sound = Load(quiet, "Quiet.snd");
    sound->Play(true);
    EXPECT_LT(PeakOfNext(200ms), 300);
}

// The time warning is played once a second and must sound every time.
TEST_F(SdlSoundOnDisk, SoundPlayedOnceEndsAndPlaysAgain) {
    const auto sound = Load(Tone(16, 1, 22050, 80), "Tick.snd");
    sound->Play(false);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(PeakOfNext(150ms), 0) << "still sounding after its end";
    sound->Play(false);
    const std::uintmax_t from = Written();
    std::this_thread::sleep_for(250ms);
    EXPECT_GT(Peak(from, Written()), Audible);
}

// Every buffer has its own channel: stopping one leaves the other playing.
TEST_F(SdlSoundOnDisk, StoppingOneSoundLeavesAnotherPlaying) {
    const auto wings = Load(Tone(16, 1, 22050, 60), "Wings.snd");
    const auto points = Load(Tone(8, 1, 22050, 60), "Points.snd");
    wings->Play(true);
    points->Play(true);
    points->Stop();
    EXPECT_GT(PeakOfNext(200ms), Audible);
    wings->Stop();
    EXPECT_EQ(PeakOfNext(150ms), 0);
}

// An open device wakes the processor at every buffer, even in silence: it is closed a
// moment after the last sound ends, and the next sound opens it again and is heard (the
// disk device starts its file afresh).
TEST_F(SdlSoundOnDisk, ClosesWhileSilentAndOpensAgainForTheNextSound) {
    const auto sound = Load(Tone(16, 1, 22050, 60), "Tick.snd");
    sound->Play(false);
    std::this_thread::sleep_for(2500ms);
    const std::uintmax_t idle = Written();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Written(), idle) << "still writing after two seconds of silence";
    sound->Play(true);
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(PeakOfNext(250ms), Audible);
}

TEST_F(SdlSoundOnDisk, FormatItCannotPlayIsAnErrorNamingTheFile) {
    TSound wide{Pcm(24, 1, 22050), std::vector<std::uint8_t>(300)};
    try {
        Load(wide, "Sounds/Wide.snd");
        FAIL() << "no error";
    } catch (const EPlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("Sounds/Wide.snd"), std::string::npos);
    }
}

// A torn last frame is dropped and the whole frames before it play as they are: the 30 ms
// tone once, at its own level, with nothing after it. A sound of no data plays nothing, and
// alone does not even open the device. Under a sanitizer neither reads past its data.
TEST_F(SdlSoundOnDisk, OddAndEmptyDataLoadAndPlay) {
    const auto empty = Load(TSound{Pcm(16, 1, 22050), {}}, "Empty.snd");
    empty->Play(true);
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(std::filesystem::exists(Output)) << "the empty sound opened the device";

    TSound odd = Tone(16, 2, 22050, 30);
    odd.Data.push_back(0x7F);
    const auto torn = Load(odd, "Torn.snd");
    torn->Play(false);
    // 200 ms of output, however long the device took to open.
    for (int wait = 0; wait < 200 && Written() < 48000 * 4 / 5; ++wait) {
        std::this_thread::sleep_for(10ms);
    }
    const std::vector<std::int16_t> heard = Samples(0, Written());
    const auto sounding = [](std::int16_t sample) { return std::abs(int{sample}) > 0; };
    const auto first = std::find_if(heard.begin(), heard.end(), sounding);
    ASSERT_NE(first, heard.end()) << "the torn sound was not heard";
    const auto last = std::find_if(heard.rbegin(), heard.rend(), sounding).base();
    // Output frames are two samples at 48 kHz.
    const double ms = static_cast<double>(last - first) / 2 / 48.0;
    EXPECT_NEAR(ms, 30.0, 1.0);
    const int peak = Peak(0, Written());
    EXPECT_GT(peak, Audible);
    EXPECT_LT(peak, 32767 * 6 / 10) << "louder than the tone";
    EXPECT_EQ(PeakOfNext(150ms), 0) << "still sounding after its end";
    empty->Stop();
}

// The simulator is a faithful witness only if the headless device refuses just what this
// one refuses, with the same words.
TEST_F(SdlSoundOnDisk, TheHeadlessDeviceRefusesJustWhatThisOneRefuses) {
    struct TCase {
        const char* Name;
        TWaveFormat Format;
        std::size_t Bytes;
    };
    const TCase cases[] = {
        {"OneHertz", Pcm(16, 1, 1), 10552},
        {"BelowTheLowestRate", Pcm(8, 1, MinSoundRate - 1), 1000},
        {"TheLowestRate", Pcm(8, 1, MinSoundRate), 1000},
        {"TheGamesRate", Pcm(16, 1, 22050), 44100},
        {"TheHighestRate", Pcm(16, 2, MaxSoundRate), 4000},
        {"AboveTheHighestRate", Pcm(16, 2, MaxSoundRate + 1), 4000},
        {"TwoToThe31Hertz", Pcm(8, 1, 0x80000000u), 100},
        {"TheLargestRate", Pcm(8, 1, 0xFFFFFFFFu), 100},
        {"TheLongestSound", Pcm(16, 2, MaxSoundRate),
         std::size_t{MaxSoundSeconds} * MaxSoundRate * 4},
        {"LongerThanThat", Pcm(8, 1, 22050), std::size_t{MaxSoundSeconds + 1} * 22050},
        {"TwentyFourBits", Pcm(24, 1, 22050), 300},
    };
    THeadlessDriver headless;
    const std::unique_ptr<TSoundDevice> witness = headless.OpenSoundDevice();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::uint8_t> data(c.Bytes, 0x80);
        std::string here, there;
        try {
            Device->CreateSoundBuffer(c.Format, data, "Sounds\\Case.snd");
        } catch (const EPlatformError& error) {
            here = error.what();
        }
        try {
            witness->CreateSoundBuffer(c.Format, data, "Sounds\\Case.snd");
        } catch (const EPlatformError& error) {
            there = error.what();
        }
        EXPECT_EQ(here, there);
    }
}

} // namespace
