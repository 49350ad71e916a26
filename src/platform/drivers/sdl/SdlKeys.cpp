/*
 * Turns an SDL scancode, which names a key's position rather than its letter, into the pair of
 * virtual-key codes that the driver uses for its key state and its messages. Runs of neighbouring
 * scancodes are computed by offset, and the other keys are looked up in a switch. Nothing is
 * remembered between calls, so a key's press and release get the same pair.
 */
#include "platform/drivers/sdl/SdlKeys.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>

namespace {

// Windows virtual-key numbers. Digits and letters equal their ASCII codes, which is what allows
// the offsets below.
constexpr std::uint16_t KeyBackspace = 8;
constexpr std::uint16_t KeyTab = 9;
constexpr std::uint16_t KeyReturn = 13;
constexpr std::uint16_t KeyShift = 16;
constexpr std::uint16_t KeyAlt = 18;
constexpr std::uint16_t KeyPause = 19;
constexpr std::uint16_t KeyPageUp = 33;
constexpr std::uint16_t KeyPageDown = 34;
constexpr std::uint16_t KeyEnd = 35;
constexpr std::uint16_t KeyHome = 36;
constexpr std::uint16_t KeyInsert = 45;
constexpr std::uint16_t KeyDelete = 46;
constexpr std::uint16_t KeyDigit0 = 48;
constexpr std::uint16_t KeyLetterA = 65;
constexpr std::uint16_t KeyF1 = 112;

TKeyCodes Same(std::uint16_t key) {
    return {key, key};
}

} // namespace

TKeyCodes KeyCodesOfScancode(int scancode) {
    // Both numberings run from A to Z without gaps: C lies 2 after A, so it gives 65 + 2 = 67.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return Same(static_cast<std::uint16_t>(KeyLetterA + (scancode - SDL_SCANCODE_A)));
    }
    // SDL counts the digit row from 1 to 9 and then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return Same(static_cast<std::uint16_t>(KeyDigit0 + 1 + (scancode - SDL_SCANCODE_1)));
    }
    // F12 gives 112 + 11 = 123. SDL numbers F13 and up in a separate run, so they end in the
    // default case.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return Same(static_cast<std::uint16_t>(KeyF1 + (scancode - SDL_SCANCODE_F1)));
    }
    switch (scancode) {
    // SDL puts 0 after 9, where the digit formula would give 58 instead of 48.
    case SDL_SCANCODE_0:
        return Same(KeyDigit0);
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
    case SDL_SCANCODE_KP_ENTER:
        return Same(KeyReturn);
    case SDL_SCANCODE_BACKSPACE:
        return Same(KeyBackspace);
    case SDL_SCANCODE_TAB:
        return Same(KeyTab);
    case SDL_SCANCODE_PAUSE:
        return Same(KeyPause);
    case SDL_SCANCODE_PAGEUP:
        return Same(KeyPageUp);
    case SDL_SCANCODE_PAGEDOWN:
        return Same(KeyPageDown);
    case SDL_SCANCODE_END:
        return Same(KeyEnd);
    case SDL_SCANCODE_HOME:
        return Same(KeyHome);
    case SDL_SCANCODE_INSERT:
        return Same(KeyInsert);
    case SDL_SCANCODE_DELETE:
        return Same(KeyDelete);
    case SDL_SCANCODE_LCTRL:
        // Only the Ctrl keys get two different codes, one for the side and one common to both.
        return {VK_LCONTROL, VK_CONTROL};
    case SDL_SCANCODE_RCTRL:
        return {VK_RCONTROL, VK_CONTROL};
    // The key state knows no left or right Shift and Alt: the driver keeps the common
    // key down while either side is.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return Same(KeyShift);
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return Same(KeyAlt);
    // The driver drops a key whose State is 0, so an unlisted key changes no state and sends no
    // message.
    default:
        return {};
    }
}
