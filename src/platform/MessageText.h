#pragma once
// Messages for people: broken into lines that fit an error box on a 640-pixel screen.

#include <cstddef>
#include <string>
#include <string_view>

// About 530 pixels in the X font of SDL's message box, which adds its margins to that.
constexpr std::size_t MessageColumns = 72;

// text with each of its lines broken at spaces into lines of at most columns characters; a
// word longer than that (a deep path) is broken after a '/', or else where it must be.
std::string WrapText(std::string_view text, std::size_t columns = MessageColumns);
