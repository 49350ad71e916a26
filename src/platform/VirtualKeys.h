#pragma once
// Virtual-key codes, the numbers the game's key handlers and key polls use.

#include <cstdint>

constexpr std::uint16_t VK_CONTROL = 17;
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_LCONTROL = 162;
constexpr std::uint16_t VK_RCONTROL = 163;
