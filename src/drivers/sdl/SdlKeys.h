#pragma once
// Which virtual key an SDL scancode stands for. By scancode, so that the arrows, Ctrl and
// the letters sit where the game expects them whatever the keyboard layout.

#include <cstdint>

struct TKeyCodes {
    // The key as the key state records it (VK_LCONTROL for the left Ctrl); 0 for a key
    // the game has no code for.
    std::uint16_t State = 0;
    // The key as a key message names it (VK_CONTROL for either Ctrl).
    std::uint16_t Message = 0;
};

TKeyCodes KeyCodesOfScancode(int scancode);
