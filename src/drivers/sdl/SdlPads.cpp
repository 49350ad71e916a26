/*
 * Turns controller events into key presses and releases. Translate finds the controller by its
 * instance id, updates what its buttons and stick hold, and passes each change through Press or
 * Lift, which keep one count per key over all controllers. The controller's own record and the
 * shared counts must change together, for a key is reported as released only when its count is
 * down to 0. Unplugging undoes a controller's holds one by one, while ReleaseAll empties both
 * records at once and reports nothing.
 */
#include "drivers/sdl/SdlPads.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace {

// About a quarter of the stick's way, as SDL suggests: a stick at rest rarely reads 0.
constexpr int DeadZone = 8000;

// The key a button stands for; 0 for the buttons the game has no use for.
std::uint16_t KeyOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_A:
    // Two buttons share this key, so one controller can hold VK_CONTROL twice.
    case SDL_CONTROLLER_BUTTON_B:
        return VK_CONTROL;
    case SDL_CONTROLLER_BUTTON_START:
        return VK_SPACE;
    case SDL_CONTROLLER_BUTTON_BACK:
        return VK_ESCAPE;
    default:
        return 0;
    }
}

int Direction(Sint16 value) {
    // The bounds themselves count as rest: 8000 gives 0, 8001 gives 1 and -8001 gives -1.
    return value < -DeadZone ? -1 : value > DeadZone ? 1 : 0;
}

} // namespace

// Must run while SDL's game controller subsystem is still up, so this object has to go before SDL
// quits.
TSdlPads::~TSdlPads() {
    for (auto& [id, pad] : Pads) {
        SDL_GameControllerClose(pad.Controller);
    }
}

void TSdlPads::Press(std::uint16_t key, std::vector<TPadKey>& out) {
    ++Holders[key & 0xFF];
    out.push_back({key, true, false});
}

void TSdlPads::Lift(std::uint16_t key, std::vector<TPadKey>& out) {
    std::uint8_t& holders = Holders[key & 0xFF];
    // With the D-pad and the stick both to the left, VK_LEFT counts 2: the first lift leaves 1 and
    // is no release, the second leaves 0 and is. At 0 the count stays there instead of wrapping to
    // 255.
    holders = holders > 0 ? holders - 1 : 0;
    out.push_back({key, false, holders == 0});
}

void TSdlPads::MoveStick(int& at, int to, std::uint16_t negative, std::uint16_t positive,
                         std::vector<TPadKey>& out) {
    // A moving stick sends many motion events; those that stay on the same side press nothing
    // again.
    if (to == at) {
        return;
    }
    // The old side goes up before the new one goes down, so a stick thrown from -1 to 1 in one
    // event never holds both arrows of its axis.
    if (at != 0) {
        Lift(at < 0 ? negative : positive, out);
    }
    if (to != 0) {
        Press(to < 0 ? negative : positive, out);
    }
    at = to;
}

std::vector<TPadKey> TSdlPads::Translate(const SDL_Event& event) {
    std::vector<TPadKey> out;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index; in the other events it is the instance id, the key of
        // Pads.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (Pads.count(id) == 0) {
                Pads[id].Controller = controller;
            } else {
                // Announced twice: SDL counts opens, so this one is given back.
                SDL_GameControllerClose(controller);
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto found = Pads.find(event.cdevice.which);
        if (found != Pads.end()) {
            // Unplugged with a button down: the button goes up.
            TPad& pad = found->second;
            // A key held by two buttons is in the list twice and is lifted twice, as its count
            // needs.
            for (const std::uint16_t key : pad.Buttons) {
                Lift(key, out);
            }
            MoveStick(pad.StickX, 0, VK_LEFT, VK_RIGHT, out);
            MoveStick(pad.StickY, 0, VK_UP, VK_DOWN, out);
            SDL_GameControllerClose(pad.Controller);
            Pads.erase(found);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto found = Pads.find(event.cbutton.which);
        const std::uint16_t key = KeyOfButton(event.cbutton.button);
        if (found == Pads.end() || key == 0) {
            break;
        }
        std::vector<std::uint16_t>& buttons = found->second.Buttons;
        // Finds one entry only: with A and B both down, letting go of A leaves one VK_CONTROL in
        // the list.
        const auto held = std::find(buttons.begin(), buttons.end(), key);
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            buttons.push_back(key);
            Press(key, out);
        } else if (held != buttons.end()) {
            buttons.erase(held);
            Lift(key, out);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto found = Pads.find(event.caxis.which);
        if (found == Pads.end()) {
            break;
        }
        TPad& pad = found->second;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            MoveStick(pad.StickX, Direction(event.caxis.value), VK_LEFT, VK_RIGHT, out);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // The stick's y grows downwards, as the screen's does.
            MoveStick(pad.StickY, Direction(event.caxis.value), VK_UP, VK_DOWN, out);
        }
        break;
    }
    default:
        break;
    }
    return out;
}

// A button still down afterwards holds nothing until it is pressed anew, and its up event finds no
// entry and is dropped. A stick still tilted presses its key again at its next motion event.
void TSdlPads::ReleaseAll() {
    for (auto& [id, pad] : Pads) {
        pad.Buttons.clear();
        pad.StickX = 0;
        pad.StickY = 0;
    }
    Holders.fill(0);
}
