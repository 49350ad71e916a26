// The one way the game opens its data files: what is not a regular file is refused before
// a byte is read, and both readers report it alike, naming the file and its folder.

#include "platform/GameFile.h"
#include "platform/BitmapFile.h"
#include "platform/Errors.h"
#include "sound/KaSound.h"

#include "TestFolder.h"
#include "ThrowsNaming.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TPlaceCase {
    const char* Name;
    // Puts something at path in place of a data file.
    std::function<void(const fs::path& path)> Make;
    const char* Reason;
};

const TPlaceCase PlaceCases[] = {
    {"Missing", [](const fs::path&) {}, "No such file or directory"},
    {"Folder", [](const fs::path& path) { fs::create_directory(path); }, "it is a folder"},
    // Opening a FIFO for reading would wait for a writer for ever.
    {"Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "it is not a regular file"},
    {"Device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
     "it is not a regular file"},
    {"LinkLoop",
     [](const fs::path& path) {
         fs::create_symlink(path.filename().string() + ".other", path);
         fs::create_symlink(path.filename(), path.string() + ".other");
     },
     "Too many levels of symbolic links"},
};

class TGameFilePlaces : public ::testing::TestWithParam<TPlaceCase> {
protected:
    // Both readers, by the game's name of a file in the folder.
    void ExpectRefused(const std::function<void(const std::string&)>& read, const char* file) {
        const fs::path path = Folder.Path() / file;
        GetParam().Make(path);
        const std::string gameName = Folder.Path().string() + "\\" + file;
        EXPECT_TRUE(
            ThrowsNaming<EFOpenError>([&] { read(gameName); }, path.string(), GetParam().Reason));
    }

    const TTestFolder Folder;
};

TEST_P(TGameFilePlaces, PicturesAreRefusedBeforeAnythingIsRead) {
    ExpectRefused([](const std::string& name) { ReadBitmapFile(name); }, "Picture.bmp");
}

TEST_P(TGameFilePlaces, SoundsAreRefusedTheSameWay) {
    ExpectRefused(
        [](const std::string& name) {
            std::int32_t length = 0;
            TWaveFormat format;
            std::vector<std::uint8_t> data;
            TKaSound::ReadSoundFile(name, length, format, data);
        },
        "Sound.snd");
}

INSTANTIATE_TEST_SUITE_P(Places, TGameFilePlaces, ::testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TGameFile, ReadsToTheEndButNoFurtherThanAllowed) {
    const TTestFolder folder;
    folder.WriteFile("Ten.bin", std::vector<std::uint8_t>(10, 7));
    const std::string name = folder.File("Ten.bin");
    EXPECT_EQ(TGameFile(name).ReadToEnd(10), std::vector<std::uint8_t>(10, 7));
    EXPECT_THROW(TGameFile(name).ReadToEnd(9), EInOutError);
    TGameFile file(name);
    EXPECT_EQ(file.Size(), 10u);
    std::vector<std::uint8_t> some(4);
    EXPECT_EQ(file.Read(some), 4u);
    EXPECT_EQ(file.ReadToEnd(6).size(), 6u) << "the rest, after what was read";
}

} // namespace
