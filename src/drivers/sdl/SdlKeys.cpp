/*
 * Maps SDL scancodes to pairs of virtual keys: runs that are consecutive in both numberings are
 * computed by offset, and the rest go through a switch. Only the two Ctrl keys give a pair whose
 * halves differ.
 */
#include "drivers/sdl/SdlKeys.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>

namespace {

TKeyCodes Same(std::uint16_t key) {
    return {key, key};
}

} // namespace

TKeyCodes KeyCodesOfScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // The offset from A carries over: SDL_SCANCODE_D is 3 past SDL_SCANCODE_A and gives VK_A +
        // 3.
        return Same(static_cast<std::uint16_t>(VK_A + (scancode - SDL_SCANCODE_A)));
    }
    // SDL counts the digit row from 1 to 9 and then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        // SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1, so it gives VK_0 + 1 + 2.
        return Same(static_cast<std::uint16_t>(VK_0 + 1 + (scancode - SDL_SCANCODE_1)));
    }
    // F13 and up are not part of this run in SDL's numbering and end in the default.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return Same(static_cast<std::uint16_t>(VK_F1 + (scancode - SDL_SCANCODE_F1)));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Same(VK_0);
    case SDL_SCANCODE_LEFT:
        return Same(VK_LEFT);
    case SDL_SCANCODE_UP:
        return Same(VK_UP);
    case SDL_SCANCODE_RIGHT:
        return Same(VK_RIGHT);
    case SDL_SCANCODE_DOWN:
        return Same(VK_DOWN);
    case SDL_SCANCODE_SPACE:
        return Same(VK_SPACE);
    case SDL_SCANCODE_ESCAPE:
        return Same(VK_ESCAPE);
    case SDL_SCANCODE_RETURN:
    // Both Enter keys give the same codes, so the result does not tell them apart.
    case SDL_SCANCODE_KP_ENTER:
        return Same(VK_RETURN);
    case SDL_SCANCODE_BACKSPACE:
        return Same(VK_BACK);
    case SDL_SCANCODE_TAB:
        return Same(VK_TAB);
    case SDL_SCANCODE_PAUSE:
        return Same(VK_PAUSE);
    case SDL_SCANCODE_PAGEUP:
        return Same(VK_PRIOR);
    case SDL_SCANCODE_PAGEDOWN:
        return Same(VK_NEXT);
    case SDL_SCANCODE_END:
        return Same(VK_END);
    case SDL_SCANCODE_HOME:
        return Same(VK_HOME);
    case SDL_SCANCODE_INSERT:
        return Same(VK_INSERT);
    case SDL_SCANCODE_DELETE:
        return Same(VK_DELETE);
    case SDL_SCANCODE_LCTRL:
        return {VK_LCONTROL, VK_CONTROL};
    case SDL_SCANCODE_RCTRL:
        return {VK_RCONTROL, VK_CONTROL};
    // The key state knows no left or right Shift and Alt: the driver keeps the common
    // key down while either side is.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return Same(VK_SHIFT);
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return Same(VK_MENU);
    default:
        // Both codes stay 0, the sign of a key without a code; the keypad's digits end here too.
        return {};
    }
}
