#pragma once
// The game names its files as "Images\Ozadje.bmp", relative to the current directory.

#include <string>
#include <string_view>

// The game's file name with every '\' read as '/'.
std::string NativePath(std::string_view gameName);

// "Cannot open file "Images\Ozadje.bmp" (looked in /abs/dir/Images): reason", the message
// of every error about a file the game asked for.
std::string FileErrorMessage(std::string_view what, std::string_view gameName,
                             std::string_view reason);
