/*
 * Checks how a log of sound calls and a set of loaded sounds turn into one run of 16-bit mono
 * samples, and how such a run is stored as a WAV file. Pcm, Sound16 and Level build sounds in
 * memory, Event builds log entries, and Mix hands both to MixSoundLog. The result is compared with
 * samples worked out by hand, often through Expected, which lays runs over silence. Most tests use
 * one sample per millisecond, so a clock value is also an index into the mix. The last two tests
 * write to a test folder instead.
 */
#include "drivers/headless/HeadlessMixer.h"

#include "platform/Errors.h"

#include "TestFolder.h"
#include "ThrowsNaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using A = TSoundCall;
using TSamples = std::vector<std::int16_t>;

// At 1000 Hz a millisecond of clock is one sample, so the expected mixes read plainly.
constexpr std::uint32_t Ms = 1000;

// The block is one frame, a sample for every channel: 16-bit stereo gives 2 * 16 / 8 = 4 bytes,
// and the byte rate is then four times the sample rate.
TWaveFormat Pcm(std::uint16_t bits, std::uint16_t channels, std::uint32_t rate) {
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    return {WaveFormatPcm, channels, rate, rate * block, block, bits, 0};
}

// With two channels the values are interleaved, left and right in turn, so their count must be a
// multiple of the channels to make whole frames.
TLoadedSound Sound16(const std::string& name, const std::vector<std::int16_t>& values,
                     std::uint16_t channels = 1, std::uint32_t rate = Ms) {
    TLoadedSound sound{name, Pcm(16, channels, rate), {}};
    for (const std::int16_t value : values) {
        // Going through the unsigned type keeps the bit pattern of a negative value: -2 becomes
        // 0xFFFE and is stored low byte first, as FE FF.
        const auto word = static_cast<std::uint16_t>(value);
        sound.Data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        sound.Data.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return sound;
}

// A constant level, so resampling keeps every sample and only the length shows.
TLoadedSound Level(const std::string& name, std::int16_t value, std::size_t frames,
                   std::uint32_t rate = Ms) {
    return Sound16(name, TSamples(frames, value), 1, rate);
}

// The event names its sound by file name alone. A test that needs one certain buffer overwrites
// Buffer afterwards.
TSoundEvent Event(const std::string& name, A action, std::uint32_t clock) {
    return {name, action, clock, AnySoundBuffer};
}

// Start and end are clocks in milliseconds, and the mix covers the time from start up to, but not
// including, end. Start comes last here so that it can default to 0, while MixSoundLog takes it
// before end.
TSamples Mix(const std::vector<TLoadedSound>& sounds, const std::vector<TSoundEvent>& log,
             std::uint32_t end, std::uint32_t rate = Ms, std::uint32_t start = 0) {
    TSamples out;
    MixSoundLog(sounds, log, start, end, out, rate);
    return out;
}

// The mix expected: silence with the given runs written in.
TSamples Expected(std::size_t length, const std::vector<std::pair<std::size_t, TSamples>>& runs) {
    // Runs are copied, not summed, so a later run overwrites an earlier one where they overlap.
    // Each run must fit inside the length, as the copy checks no bounds.
    TSamples out(length, 0);
    for (const auto& [at, values] : runs) {
        std::copy(values.begin(), values.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// Five different values, so a mix that starts late, skips a sample or repeats one cannot match by
// chance. Once is built from Ramp and has to stay below it, because globals in one source file are
// initialised in order.
const TSamples Ramp{100, 200, 300, 400, 500};
const TLoadedSound Once = Sound16("Sounds\\Ramp.snd", Ramp);

TEST(HeadlessMixer, AOnceSoundPlaysItsLengthThenFallsSilent) {
    EXPECT_EQ(Mix({Once}, {Event(Once.FileName, A::Play, 10)}, 30), Expected(30, {{10, Ramp}}));
}

// The sound fills samples 0 to 4. The Play at 2 falls inside it and must not restart it, while the
// one at 7 comes after the end and begins again at the first sample.
TEST(HeadlessMixer, PlayWhilePlayingGoesOnAndPlayAfterTheEndStartsAgain) {
    const std::vector<TSoundEvent> log = {Event(Once.FileName, A::Play, 0),
                                          Event(Once.FileName, A::Play, 2),
                                          Event(Once.FileName, A::Play, 7)};
    EXPECT_EQ(Mix({Once}, log, 14), Expected(14, {{0, Ramp}, {7, Ramp}}));
}

// The loop starts at 3 and again at 8 and 13. The Stop at 15 cuts the third pass after two
// samples, so 100 and 200 are the last ones heard.
TEST(HeadlessMixer, ALoopRepeatsUntilStopAndIsSilentFromTheStop) {
    const std::vector<TSoundEvent> log = {Event(Once.FileName, A::Loop, 3),
                                          Event(Once.FileName, A::Stop, 15)};
    EXPECT_EQ(Mix({Once}, log, 20), Expected(20, {{3, Ramp}, {8, Ramp}, {13, {100, 200}}}));
}

// At most of these rates a clock falls between two samples. At 11025 Hz, 2 ms is 22.05 samples and
// 15 ms is 165.375, so the sound is heard from sample 23 through 165, in a mix of 220.
TEST(HeadlessMixer, TheStopIsSampleAccurateAtAnyRate) {
    const TLoadedSound level = Level("Level.snd", 1000, 10);
    for (const std::uint32_t rate : {8000u, 11025u, 22050u, 44100u}) {
        const TSamples out = Mix(
            {level}, {Event("Level.snd", A::Loop, 2), Event("Level.snd", A::Stop, 15)}, 20, rate);
        // The first sample at or after each clock.
        const std::size_t from = (2 * rate + 999) / 1000;
        const std::size_t to = (15 * rate + 999) / 1000;
        ASSERT_EQ(out.size(), 20 * rate / 1000) << rate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], i >= from && i < to ? 1000 : 0) << rate << " Hz, sample " << i;
        }
    }
}

// The first call decides the mode for as long as the sound is playing. After Loop then Play the
// ramp goes on past sample 5, and after Play then Loop it ends there.
TEST(HeadlessMixer, PlayOnALoopKeepsItLoopingAndLoopOnAOnceSoundKeepsItOnce) {
    const std::vector<TSoundEvent> loopThenPlay = {Event(Once.FileName, A::Loop, 0),
                                                   Event(Once.FileName, A::Play, 2)};
    EXPECT_EQ(Mix({Once}, loopThenPlay, 12),
              Expected(12, {{0, Ramp}, {5, Ramp}, {10, {100, 200}}}));
    const std::vector<TSoundEvent> playThenLoop = {Event(Once.FileName, A::Play, 0),
                                                   Event(Once.FileName, A::Loop, 2)};
    EXPECT_EQ(Mix({Once}, playThenLoop, 12), Expected(12, {{0, Ramp}}));
}

// The second sound begins at sample 3, where the ramp has reached 300, so the overlap is 300 - 1,
// 400 - 2 and 500 - 3.
TEST(HeadlessMixer, TwoSoundsOverlapAndSum) {
    const TLoadedSound other = Sound16("Other.snd", {-1, -2, -3});
    const std::vector<TSoundEvent> log = {Event(Once.FileName, A::Play, 1),
                                          Event("Other.snd", A::Play, 3)};
    EXPECT_EQ(Mix({Once, other}, log, 8), Expected(8, {{1, {100, 200, 299, 398, 497}}}));
}

TEST(HeadlessMixer, TheSumSaturatesAtTheInt16Limits) {
    const std::vector<TLoadedSound> sounds = {Level("A.snd", 30000, 2), Level("B.snd", 30000, 4),
                                              Level("C.snd", -30000, 4), Level("D.snd", -30000, 4)};
    // A lasts two samples and B four, so the sum is 60000, clipped to 32767, for two samples and
    // then 30000. From 4 on, C and D add up to -60000, which clips to -32768.
    const std::vector<TSoundEvent> log = {Event("A.snd", A::Play, 0), Event("B.snd", A::Play, 0),
                                          Event("C.snd", A::Play, 4), Event("D.snd", A::Play, 4)};
    // The sum is clipped, not each sound: 30000 + 30000 - 30000 is 30000, not 2767.
    const std::vector<TSoundEvent> three = {Event("A.snd", A::Play, 0), Event("B.snd", A::Play, 0),
                                            Event("C.snd", A::Play, 0)};
    EXPECT_EQ(Mix(sounds, log, 8),
              (TSamples{32767, 32767, 30000, 30000, -32768, -32768, -32768, -32768}));
    EXPECT_EQ(Mix(sounds, three, 2), (TSamples{30000, 30000}));
}

// A byte b stands for (b - 128) * 256: 128 is silence, 255 gives 32512, 0 gives -32768 and 129
// gives 256. The top of the 16-bit range is therefore not reached from 8 bits.
TEST(HeadlessMixer, EightBitIsUnsignedAroundHalfway) {
    TLoadedSound bytes{"Bytes.snd", Pcm(8, 1, Ms), {128, 128, 255, 0, 129}};
    EXPECT_EQ(Mix({bytes}, {Event("Bytes.snd", A::Play, 0)}, 5),
              (TSamples{0, 0, 127 * 256, -32768, 256}));
}

// The two channels must be added in a type wider than 16 bits, as -32768 twice would overflow. The
// third frame averages to -0.5 and has to come out as 0, not -1. In 8 bits, 255 and 1 are +127 and
// -127 and cancel, while 192 and 128 give 64 and 0, so 32.
TEST(HeadlessMixer, StereoIsAveragedToMono) {
    const TLoadedSound stereo16 =
        Sound16("Stereo16.snd", {1000, 3000, -32768, -32768, 32767, -32768}, 2);
    EXPECT_EQ(Mix({stereo16}, {Event("Stereo16.snd", A::Play, 0)}, 3), (TSamples{2000, -32768, 0}));
    TLoadedSound stereo8{"Stereo8.snd", Pcm(8, 2, Ms), {255, 1, 192, 128}};
    EXPECT_EQ(Mix({stereo8}, {Event("Stereo8.snd", A::Play, 0)}, 2), (TSamples{0, 32 * 256}));
}

TEST(HeadlessMixer, RateConversionKeepsTheDuration) {
    struct TCase {
        std::uint32_t From;
        std::size_t Frames;
        std::uint32_t To;
        std::size_t Length;
    };
    // Half a sample rounds up: 441 frames of 44.1 kHz are 220.5 samples at 22.05 kHz.
    const std::vector<TCase> cases = {
        {11025, 1103, 22050, 2206}, {44100, 2205, 22050, 1103}, {22050, 221, 22050, 221},
        {8000, 80, 22050, 221},     {44100, 441, 22050, 221},
    };
    // The mix lasts a full second, far longer than any of the sounds, so none is cut by the end.
    // Counting the samples at 1000 gives the converted length.
    for (const TCase& c : cases) {
        const TSamples out =
            Mix({Level("L.snd", 1000, c.Frames, c.From)}, {Event("L.snd", A::Play, 0)}, 1000, c.To);
        const auto heard = static_cast<std::size_t>(std::count(out.begin(), out.end(), 1000));
        EXPECT_EQ(heard, c.Length) << c.From << " Hz to " << c.To << " Hz";
        // Zeros and full-level samples together must make up the whole mix. An in-between value,
        // such as a fade towards silence after the last frame, would break the sum.
        EXPECT_EQ(std::count(out.begin(), out.end(), 0) + static_cast<std::ptrdiff_t>(heard),
                  static_cast<std::ptrdiff_t>(out.size()));
    }
}

// At twice the rate the samples fall at source positions 0, 0.5, 1, 1.5, 2 and 2.5. The last one
// has no following frame to blend with, so it holds 2000 instead of sinking towards 0.
TEST(HeadlessMixer, ResamplingInterpolatesBetweenFrames) {
    const TLoadedSound ramp = Sound16("Ramp.snd", {0, 1000, 2000}, 1, Ms);
    EXPECT_EQ(Mix({ramp}, {Event("Ramp.snd", A::Play, 0)}, 4, 2 * Ms),
              (TSamples{0, 500, 1000, 1500, 2000, 2000, 0, 0}));
}

TEST(HeadlessMixer, TheClockMayWrapAndEarlierEventsActAtTheStart) {
    // This start is 16 ms before the 32-bit clock wraps to 0, so an end of 5 gives 16 + 5 = 21
    // samples. Times must be compared by their difference from the start, not by size.
    const std::uint32_t start = 0xFFFFFFF0u;
    // A Loop before the start is playing at it; 0x3 is 19 ms after the start.
    const std::vector<TSoundEvent> log = {Event(Once.FileName, A::Loop, start - 100),
                                          Event(Once.FileName, A::Stop, 0x3)};
    EXPECT_EQ(Mix({Once}, log, 0x5, Ms, start),
              Expected(21, {{0, Ramp}, {5, Ramp}, {10, Ramp}, {15, {100, 200, 300, 400}}}));
    // An end of 1000 lies before the start of 2000 and must give an empty mix. Taken as an
    // unsigned distance it would be more than four billion milliseconds.
    EXPECT_TRUE(Mix({Once}, {Event(Once.FileName, A::Play, 5)}, 1000, Ms, 2000).empty());
}

// Both sounds share a name and differ in level, so the samples tell which one was played. Index 1
// picks the second, and an event without an index takes the first of that name.
TEST(HeadlessMixer, TheBufferIndexPicksAmongSoundsOfOneName) {
    const std::vector<TLoadedSound> sounds = {Level("Same.snd", 1, 2), Level("Same.snd", 2, 2)};
    TSoundEvent second = Event("Same.snd", A::Play, 0);
    second.Buffer = 1;
    EXPECT_EQ(Mix(sounds, {second}, 3), (TSamples{2, 2, 0}));
    EXPECT_EQ(Mix(sounds, {Event("Same.snd", A::Play, 0)}, 3), (TSamples{1, 1, 0}));
}

TEST(HeadlessMixer, TheDriverLogsTheBufferOfEachCall) {
    THeadlessDriver driver;
    const auto device = driver.OpenSoundDevice();
    const std::vector<std::uint8_t> data = {128, 128};
    const auto first = device->CreateSoundBuffer(Pcm(8, 1, Ms), data, "One.snd");
    const auto second = device->CreateSoundBuffer(Pcm(8, 1, Ms), data, "Two.snd");
    // The second buffer is used first, so the log order and the buffer numbers differ: the entries
    // must read 1, then 0, counting buffers as they were created.
    second->Play(true);
    first->Stop();
    ASSERT_EQ(driver.SoundLog.size(), 2u);
    EXPECT_EQ(driver.SoundLog[0].Buffer, 1u);
    EXPECT_EQ(driver.SoundLog[1].Buffer, 0u);
}

TEST(HeadlessMixer, BadInputRaisesNamingTheSound) {
    TLoadedSound bits24{"Bits24.snd", Pcm(16, 1, Ms), {0, 0, 0}};
    bits24.Format.BitsPerSample = 24;
    bits24.Format.BlockAlign = 3;
    // Gives the text of the error, or "no error" when nothing is raised. That text holds none of
    // the strings looked for, so a missing error fails the check as well.
    const auto message = [](const std::vector<TLoadedSound>& sounds, const TSoundEvent& event,
                            std::uint32_t end) {
        try {
            Mix(sounds, {event}, end);
        } catch (const EPlatformError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message({bits24}, Event("Bits24.snd", A::Play, 0), 5).find("Bits24.snd"),
              std::string::npos);
    EXPECT_NE(message({Once}, Event("Missing.snd", A::Play, 0), 5).find("Missing.snd"),
              std::string::npos);
    // Just one sound is loaded, so index 3 is out of range although the name matches. The error is
    // expected even for a Stop.
    TSoundEvent beyond = Event(Once.FileName, A::Stop, 0);
    beyond.Buffer = 3;
    EXPECT_NE(message({Once}, beyond, 5).find("buffer 3"), std::string::npos);
    // Two days of clock would be gigabytes of samples.
    EXPECT_NE(message({Once}, Event(Once.FileName, A::Play, 0), 200'000'000).find("too long"),
              std::string::npos);
}

TEST(HeadlessMixer, WavFileIsPcm16MonoRiff) {
    const TTestFolder folder;
    const std::string path = folder.File("out.wav");
    WriteWavFile(path, {1, -2, 0x1234}, 22050);
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // The RIFF size 42 is the 50 bytes of the file less the first 8. The bytes 22 56 are the rate
    // 22050, 44 AC are 44100 bytes per second, and the data size 6 is three samples of two bytes.
    // The samples end the file, low byte first.
    const std::vector<std::uint8_t> expected = {
        'R', 'I', 'F', 'F', 42,  0,   0, 0,    'W',  'A', 'V', 'E',  'f',  'm',  't',  ' ', 16,
        0,   0,   0,   1,   0,   1,   0, 0x22, 0x56, 0,   0,   0x44, 0xAC, 0,    0,    2,   0,
        16,  0,   'd', 'a', 't', 'a', 6, 0,    0,    0,   1,   0,    0xFE, 0xFF, 0x34, 0x12};
    EXPECT_EQ(bytes, expected);
}

TEST(HeadlessMixer, AWavFileThatCannotBeWrittenRaisesNamingIt) {
    const TTestFolder folder;
    // The parent folder does not exist, so the file cannot be opened, and the failure must be
    // raised with the path instead of passing silently.
    const std::string path = folder.File("no-such-folder/out.wav");
    EXPECT_TRUE(ThrowsNaming<EPlatformError>([&] { WriteWavFile(path, {1}, 22050); }, path));
}

} // namespace
