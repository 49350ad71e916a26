#pragma once
// The game's data files, opened by the names the game gives them ("Images\Ozadje.bmp"),
// relative to the current directory. Anything but a regular file is refused before a byte
// is read, so that a FIFO or a device in its place cannot keep the game waiting.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TGameFile {
public:
    // Raises EFOpenError naming the file and its folder when it is missing, unreadable, a
    // folder or not a regular file.
    explicit TGameFile(std::string_view gameName);
    ~TGameFile();
    TGameFile(const TGameFile&) = delete;
    TGameFile& operator=(const TGameFile&) = delete;

    // The size when it was opened.
    std::uint64_t Size() const { return OpenedSize; }
    // Reads up to bytes.size() bytes; fewer only at the end of the file. Raises EInOutError
    // naming the file when reading fails.
    std::size_t Read(std::span<std::uint8_t> bytes);
    // The rest of the file; EInOutError when it holds more than maxBytes.
    std::vector<std::uint8_t> ReadToEnd(std::uint64_t maxBytes);

private:
    std::string GameName;
    int Handle = -1;
    std::uint64_t OpenedSize = 0;
};
