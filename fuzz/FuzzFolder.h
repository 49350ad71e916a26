#pragma once
// A folder of the fuzz target's own, where each input is written as a file of the game's and
// read back from there as the game reads it. The current directory stays: libFuzzer reads
// its corpus relative to it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

class TFuzzFolder {
public:
    TFuzzFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brenol-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        Folder = pattern;
        std::filesystem::create_directories(Folder / "Images");
        std::filesystem::create_directories(Folder / "Sounds");
    }
    ~TFuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    // Writes the file of relative name ("Images/Fuzz.bmp") and gives back the name the game
    // opens it by, as it spells its own: "/tmp/brenol-fuzz-.../Images\Fuzz.bmp".
    std::string Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
        std::ofstream out(Folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::abort();
        }
        std::string gameName = (Folder / name).string();
        gameName[gameName.rfind('/')] = '\\';
        return gameName;
    }

private:
    std::filesystem::path Folder;
};
