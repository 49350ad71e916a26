#pragma once
// A folder of the running test's own under the temp folder, gone with all in it when the
// test is done. mkdtemp makes the name unique, so parallel and repeated runs, and two
// folders in one test, never share one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class TTestFolder {
public:
    TTestFolder() : Folder(MakeFolder()) {}
    ~TTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }
    std::string File(std::string_view name) const { return (Folder / name).string(); }

    // Writes bytes to the file name in the folder (its own folders must exist) and returns
    // its path.
    std::string WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = File(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }

private:
    static std::filesystem::path MakeFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            test == nullptr ? "no-test" : std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised tests have slashes in their names; long names stay within a file name.
        for (char& c : name) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '_') {
                c = '-';
            }
        }
        name.resize(std::min<std::size_t>(name.size(), 100));
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("brenol-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        return pattern;
    }

    const std::filesystem::path Folder;
};
