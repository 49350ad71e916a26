#pragma once
// The names of keys in the simulator's scripts: space, escape, left, right, up, down, ctrl,
// or a decimal virtual-key code 0..255.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::optional<std::uint16_t> ParseKey(std::string_view name);
// The name ParseKey reads back as key.
std::string KeyName(std::uint16_t key);
