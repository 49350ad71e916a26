#pragma once
// Virtual-key codes, the numbers the game's key handlers and key polls use.

#include <cstdint>

constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_SHIFT = 16;
constexpr std::uint16_t VK_CONTROL = 17;
// Alt.
constexpr std::uint16_t VK_MENU = 18;
constexpr std::uint16_t VK_PAUSE = 19;
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
// Page Up and Page Down.
constexpr std::uint16_t VK_PRIOR = 33;
constexpr std::uint16_t VK_NEXT = 34;
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_INSERT = 45;
constexpr std::uint16_t VK_DELETE = 46;
// The digits and capital letters are their own ASCII codes, '0' to '9' and 'A' to 'Z'.
constexpr std::uint16_t VK_0 = '0';
constexpr std::uint16_t VK_A = 'A';
constexpr std::uint16_t VK_F1 = 112;
constexpr std::uint16_t VK_LCONTROL = 162;
constexpr std::uint16_t VK_RCONTROL = 163;
