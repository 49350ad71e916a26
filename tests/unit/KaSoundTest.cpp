/*
 * Checks the reading of the game's sound files and the playing of a sound through a headless
 * device. Snd writes a file image byte by byte, and the FileCases table pairs good and damaged
 * images with the expected data or error. Each image is read twice, from disk by ReadSoundFile and
 * from memory by ParseSoundFile. The playing tests then build a TKaSound on a device and look at
 * what the headless driver recorded, its loaded sounds and its log of calls.
 */
#include "sound/KaSound.h"

#include "platform/Errors.h"

#include "TestFolder.h"
#include "ThrowsNaming.h"
#include "drivers/headless/HeadlessRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

// Writes the low byte first: 0x0304 in two bytes becomes 04 03. The size may be at most 4, since a
// shift by 32 or more is undefined for this type.
void Put(TBytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Every field distinct, so a field read at the wrong offset or byte order shows.
constexpr TWaveFormat OddFormat{0xA1B2, 0x0304, 0x05060708, 0x090A0B0C, 0x0D0E, 0x0F10, 0x1112};
// Unlike OddFormat, this one can be played, so it also serves the tests that load a sound into the
// device.
constexpr TWaveFormat Mono8{WaveFormatPcm, 1, 11025, 11025, 1, 8, 0};

// The format takes 18 bytes and the length 4, so the data starts at byte 22. The length is given
// apart from the data, which lets a case claim more bytes than it holds, or fewer.
TBytes Snd(const TWaveFormat& f, std::int32_t length, const TBytes& data) {
    TBytes out;
    Put(out, f.FormatTag, 2);
    Put(out, f.Channels, 2);
    Put(out, f.SamplesPerSec, 4);
    Put(out, f.AvgBytesPerSec, 4);
    Put(out, f.BlockAlign, 2);
    Put(out, f.BitsPerSample, 2);
    Put(out, f.ExtraSize, 2);
    // A negative length keeps its bits, so -1 is written as FF FF FF FF.
    Put(out, static_cast<std::uint32_t>(length), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Compares field by field, so any padding bytes in the struct play no part.
bool SameFormat(const TWaveFormat& a, const TWaveFormat& b) {
    return a.FormatTag == b.FormatTag && a.Channels == b.Channels &&
           a.SamplesPerSec == b.SamplesPerSec && a.AvgBytesPerSec == b.AvgBytesPerSec &&
           a.BlockAlign == b.BlockAlign && a.BitsPerSample == b.BitsPerSample &&
           a.ExtraSize == b.ExtraSize;
}

// A headless application, for the sound device, and a folder for the sound files.
struct TRig : THeadlessRig {
    const TTestFolder Folder;
};

// An empty Data and a missing one mean different things: a sound of length 0 is a good file that
// yields no samples, while nullopt marks a file that must be refused.
struct TFileCase {
    const char* Name;
    TBytes Bytes;
    // The samples a good file yields; none for a file that must fail.
    std::optional<TBytes> Data;
    // What the error of a file that must fail says.
    const char* Error = "";
};

constexpr const char* CutShort = "Read beyond end of file";
constexpr const char* NotASound = "not a sound file of the game's own .snd kind";

// Keeping 20 bytes of an image leaves the whole format but half of the four-byte length.
TBytes Cut(TBytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// The resize fills just the added bytes with 1, so the RIFF and WAVE marks stay in front and the
// file is long enough to hold a header of the game's own kind.
TBytes Wav() {
    TBytes wav{'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    wav.resize(44, 1);
    return wav;
}

// The text is 45 characters long, more than the 22 bytes of a header, so it must be refused for
// what it holds and not for its size.
TBytes Text() {
    const std::string text = "This is not a sound at all, only a few words.";
    return TBytes(text.begin(), text.end());
}

// A cut-short file of the game's kind reads beyond its end; one of another kind says so.
const TFileCase FileCases[] = {
    {"Good", Snd(OddFormat, 4, {1, 2, 3, 4}), TBytes{1, 2, 3, 4}},
    {"ExtraBytesAfterData", Snd(OddFormat, 2, {9, 8, 7, 6, 5}), TBytes{9, 8}},
    {"Silent", Snd(OddFormat, 0, {}), TBytes{}},
    {"OneByteShort", Snd(Mono8, 4, {1, 2, 3}), std::nullopt, CutShort},
    {"HugeLength", Snd(Mono8, 0x7FFFFFFF, {1, 2}), std::nullopt, CutShort},
    {"HeaderCutShort", Cut(Snd(Mono8, 4, {}), 20), std::nullopt, CutShort},
    {"NegativeLength", Snd(Mono8, -1, {1, 2, 3, 4}), std::nullopt, NotASound},
    {"MostNegativeLength", Snd(Mono8, INT32_MIN, {}), std::nullopt, NotASound},
    {"OddFormatCutShort", Snd(OddFormat, 4, {1, 2, 3}), std::nullopt, NotASound},
    {"Empty", {}, std::nullopt, NotASound},
    {"NoLength", TBytes(18, 1), std::nullopt, NotASound},
    {"OneByteOfLengthMissing", TBytes(21, 0), std::nullopt, NotASound},
    {"RenamedWav", Wav(), std::nullopt, "it is a WAV file"},
    {"Text", Text(), std::nullopt, NotASound},
};

// The file on disk and the same bytes in memory must read alike.
TEST(TKaSound, ReadsGoodFilesAndRefusesShortOnesNamingThem) {
    TRig rig;
    for (const TFileCase& c : FileCases) {
        SCOPED_TRACE(c.Name);
        const std::string name = std::string(c.Name) + ".snd";
        const std::string path = rig.Folder.WriteFile(name, c.Bytes);
        // The outputs start with values no case yields, so a result left unwritten shows up, and a
        // failed read can be seen to leave the length alone.
        std::int32_t length = -7;
        TWaveFormat format;
        TBytes data{42};
        if (c.Data) {
            TKaSound::ReadSoundFile(path, length, format, data);
            EXPECT_EQ(length, static_cast<std::int32_t>(c.Data->size()));
            // The cases that carry Data are all built with OddFormat, so it can be compared here
            // directly.
            EXPECT_TRUE(SameFormat(format, OddFormat));
            EXPECT_EQ(data, *c.Data);

            TWaveFormat fromMemory;
            TBytes memoryData;
            ParseSoundFile(c.Bytes, name, length, fromMemory, memoryData);
            EXPECT_TRUE(SameFormat(fromMemory, OddFormat));
            EXPECT_EQ(memoryData, *c.Data);
            continue;
        }
        // The error must carry both the file name and the reason from the table. The read from
        // memory below is held to the error type alone.
        EXPECT_TRUE(ThrowsNaming<EInOutError>(
            [&] { TKaSound::ReadSoundFile(path, length, format, data); }, name, c.Error));
        EXPECT_EQ(length, -7);
        EXPECT_THROW(ParseSoundFile(c.Bytes, name, length, format, data), EInOutError);
    }
}

TEST(TKaSound, AMissingFileIsNotFound) {
    TRig rig;
    const std::string path = rig.Folder.File("Nowhere.snd");
    std::int32_t length = 0;
    TWaveFormat format;
    TBytes data;
    EXPECT_TRUE(
        ThrowsNaming<EFOpenError>([&] { TKaSound::ReadSoundFile(path, length, format, data); },
                                  "Nowhere.snd", "No such file or directory"));
    TKaDirectSound sound(1);
    // The constructor reads the file itself, so the same error must pass through it to the caller.
    EXPECT_THROW(TKaSound(*sound.Device, path), EFOpenError);
}

TEST(TKaSound, OpensTheGameNameRelativeToTheCurrentFolder) {
    TRig rig;
    fs::create_directories(rig.Folder.Path() / "Sounds");
    rig.Folder.WriteFile("Sounds/Drek.snd", Snd(Mono8, 3, {7, 8, 9}));
    const fs::path before = fs::current_path();
    // The file was written with a forward slash and is opened by the game's backslash name. The
    // current folder belongs to the whole process, so it is saved above and put back after the
    // read. EXPECT_NO_THROW catches an error, so the restoring line runs even then.
    fs::current_path(rig.Folder.Path());
    std::int32_t length = 0;
    TWaveFormat format;
    TBytes data;
    EXPECT_NO_THROW(TKaSound::ReadSoundFile("Sounds\\Drek.snd", length, format, data));
    fs::current_path(before);
    EXPECT_EQ(data, (TBytes{7, 8, 9}));
}

TEST(TKaSound, PlaysLoopsAndStopsThroughTheDevice) {
    TRig rig;
    const std::string path = rig.Folder.WriteFile("Perut.snd", Snd(Mono8, 4, {128, 130, 126, 128}));
    {
        const TKaDirectSound device(1);
        {
            // The inner scope destroys the sound before the device it plays on, and both are gone
            // when the log is checked.
            TKaSound sound(*device.Device, path);
            ASSERT_EQ(rig.Driver.LoadedSounds.size(), 1u);
            EXPECT_TRUE(SameFormat(rig.Driver.LoadedSounds[0].Format, Mono8));
            EXPECT_EQ(rig.Driver.LoadedSounds[0].Data, (TBytes{128, 130, 126, 128}));
            sound.Play(false);
            sound.Play(true);
            sound.Stop();
        }
    }
    using A = TSoundCall;
    // The last Stop is the destructor's: a sound is silenced before its buffer goes.
    const std::vector<A> expected = {A::Play, A::Loop, A::Stop, A::Stop};
    // The sizes must match before the loop, which would otherwise read past the end of a shorter
    // log.
    ASSERT_EQ(rig.Driver.SoundLog.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rig.Driver.SoundLog[i].Action, expected[i]) << i;
        EXPECT_EQ(rig.Driver.SoundLog[i].FileName, path);
    }
}

TEST(TKaSound, AFormatTheDeviceCannotPlayRaisesNamingTheFile) {
    TRig rig;
    const TKaDirectSound device(1);
    TWaveFormat adpcm = Mono8;
    adpcm.FormatTag = 2;
    // The other fields agree with 24 bits, 3 bytes a frame and 11025 * 3 = 33075 a second, so the
    // sample size is what gets this format refused.
    TWaveFormat bits24{WaveFormatPcm, 1, 11025, 33075, 3, 24, 0};
    for (const TWaveFormat& format : {adpcm, bits24}) {
        const std::string name = "Bad" + std::to_string(format.FormatTag) + "-" +
                                 std::to_string(format.BitsPerSample) + ".snd";
        const std::string path = rig.Folder.WriteFile(name, Snd(format, 3, {1, 2, 3}));
        // The three bytes of data match the stated length, so the file reads well and the error
        // comes from making the buffer. As the constructor throws, the destructor and its Stop do
        // not run.
        EXPECT_TRUE(
            ThrowsNaming<EPlatformError>([&] { TKaSound sound(*device.Device, path); }, name))
            << name;
    }
    // A sound that never got a buffer has nothing to stop.
    EXPECT_TRUE(rig.Driver.SoundLog.empty());
}

} // namespace
