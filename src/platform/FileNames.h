#pragma once
// The game names its files as "Images\Ozadje.bmp", relative to the current directory.

#include <filesystem>
#include <string>
#include <string_view>

// The game's file name with every '\' read as '/'.
std::string NativePath(std::string_view gameName);

// A path the game was given in UTF-8, as this system spells it (UTF-16 on Windows), and
// back.
std::filesystem::path Utf8Path(std::string_view name);
std::string Utf8Text(const std::filesystem::path& path);

// path as text a person can read: bytes that are not UTF-8, and control characters, are
// kept as \xNN instead of being dropped or garbling the message.
std::string PrintablePath(std::string_view path);
// text from a file or a command line, which may be anything, as a message quotes it:
// printable as PrintablePath makes it, and past longest bytes cut with "...".
constexpr std::size_t LineWorth = 80;
std::string PrintableLine(std::string_view text, std::size_t longest = LineWorth);

// The message of every error about a data file the game asked for:
//   Cannot open file "Images/Ozadje.bmp" (looked in /abs/dir/Images): reason
//   DataFileHint
// with the name and the folder spelt as on this system ("Images\Ozadje.bmp" on Windows).
std::string FileErrorMessage(std::string_view what, std::string_view gameName,
                             std::string_view reason);

// Every data file comes with the game, so a missing or broken one means a broken install.
constexpr std::string_view DataFileHint =
    "Reinstalling the game, or rebuilding its data, should fix this.";
