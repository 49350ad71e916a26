/*
 * Translates between virtual-key codes and script words through one table, falling back to decimal
 * numbers for keys without a name.
 */
#include "trace/KeyNames.h"

#include "platform/VirtualKeys.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> Names{{
    {"space", VK_SPACE},
    {"escape", VK_ESCAPE},
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"ctrl", VK_CONTROL},
}};

} // namespace

std::optional<std::uint16_t> ParseKey(std::string_view name) {
    for (const auto& [text, key] : Names) {
        if (text == name) {
            return key;
        }
    }
    unsigned value = 0;
    const char* end = name.data() + name.size();
    const auto result = std::from_chars(name.data(), end, value);
    // The number must fill the whole word: "12x" stops short of the end and "256" is too large, so
    // both give nothing. A named key's code is accepted too, "32" meaning the same as "space".
    if (name.empty() || result.ec != std::errc() || result.ptr != end || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::string KeyName(std::uint16_t key) {
    for (const auto& [text, code] : Names) {
        if (code == key) {
            return std::string(text);
        }
    }
    return std::to_string(key);
}
