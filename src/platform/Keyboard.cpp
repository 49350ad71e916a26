/*
 * Keeps two flags per key: Press sets both, Release and ReleaseAll clear only the down flag, and
 * Query clears the other. A tap that starts and ends between two queries is therefore still
 * reported once.
 */
#include "platform/Keyboard.h"

#include "platform/VirtualKeys.h"

namespace {

constexpr std::int16_t DownBit = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t PressedBit = 1;

} // namespace

void TKeyboard::Press(std::uint16_t key) {
    if (key < KeyCount) {
        Down[key] = true;
        PressedSinceQuery[key] = true;
    }
}

void TKeyboard::Release(std::uint16_t key) {
    if (key < KeyCount) {
        Down[key] = false;
    }
}

void TKeyboard::ReleaseAll() {
    Down.fill(false);
}

bool TKeyboard::IsDown(std::uint16_t key) const {
    if (key == VK_CONTROL) {
        return Down[VK_CONTROL] || Down[VK_LCONTROL] || Down[VK_RCONTROL];
    }
    return key < KeyCount && Down[key];
}

// Returns 0 for a key outside the table.
std::int16_t TKeyboard::Query(std::uint16_t key) {
    if (key >= KeyCount) {
        return 0;
    }
    bool pressed = PressedSinceQuery[key];
    PressedSinceQuery[key] = false;
    if (key == VK_CONTROL) {
        // Either side key's press counts for VK_CONTROL, and reading it here also uses up the bit
        // a later query of VK_LCONTROL or VK_RCONTROL would have returned.
        pressed = pressed || PressedSinceQuery[VK_LCONTROL] || PressedSinceQuery[VK_RCONTROL];
        PressedSinceQuery[VK_LCONTROL] = false;
        PressedSinceQuery[VK_RCONTROL] = false;
    }
    std::int16_t result = 0;
    if (IsDown(key)) {
        result = static_cast<std::int16_t>(result | DownBit);
    }
    if (pressed) {
        result = static_cast<std::int16_t>(result | PressedBit);
    }
    return result;
}
