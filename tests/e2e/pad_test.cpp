// Game controllers through the real SDL driver, driven by SDL's virtual joystick: buttons,
// the D-pad and the left stick reach the game as the keys they stand for, with the key
// state and the key messages the keyboard gives, alone or together with the keyboard, and
// with a controller plugged in or out during play. Runs on SDL's dummy video driver.

#include "drivers/sdl/SdlDriver.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using TKind = TMessage::TKind;

// The part of a TMessage that the tests compare. Lists of these are compared in order, so a test
// also fixes the sequence of the messages.
struct TKeyMessage {
    TKind Kind;
    std::uint16_t Key;
    friend bool operator==(const TKeyMessage&, const TKeyMessage&) = default;
};

// GoogleTest finds this by its name and argument type when a comparison fails, and then shows
// "down 37" for VK_LEFT instead of raw bytes.
void PrintTo(const TKeyMessage& m, std::ostream* out) {
    *out << (m.Kind == TKind::KeyDown ? "down "
             : m.Kind == TKind::KeyUp ? "up "
                                      : "other ")
         << m.Key;
}

TKeyMessage Down(std::uint16_t key) {
    return {TKind::KeyDown, key};
}
TKeyMessage Up(std::uint16_t key) {
    return {TKind::KeyUp, key};
}

// Gives each test a driver of its own with one virtual pad plugged in. Button and Stick change the
// pad and return the messages that this caused, so each expectation covers one action.
class TGamepad : public ::testing::Test {
protected:
    // The two variables must be set before the driver is made, since SDL reads them when it starts
    // its video and audio.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Driver = std::make_unique<TSdlDriver>(TSdlSettings{});
        Plug();
    }
    // The joystick is closed while the driver still exists. After Unplug it is null, so it is not
    // closed twice.
    void TearDown() override {
        if (Joystick != nullptr) {
            SDL_JoystickClose(Joystick);
        }
        Driver.reset();
    }

    // Expects no pad to be plugged in, as Index and Joystick are overwritten. A failed assertion
    // leaves only this method, not the test that called it.
    void Plug() {
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each axis: with six axes this is 0x3F. As all axes and buttons are present,
        // the joystick's own numbers equal the SDL_CONTROLLER_ values, which Button and Stick pass
        // straight on.
        pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        pad.name = "Brenol's test pad";
        Index = SDL_JoystickAttachVirtualEx(&pad);
        ASSERT_GE(Index, 0) << SDL_GetError();
        Joystick = SDL_JoystickOpen(Index);
        ASSERT_NE(Joystick, nullptr) << SDL_GetError();
        // This also empties the driver's queue, so the next list holds only what the test itself
        // does.
        ASSERT_TRUE(Messages().empty()) << "plugged in, nothing pressed";
    }

    // Does not read the messages: the releases it causes wait for the next call of Messages().
    void Unplug() {
        SDL_JoystickClose(Joystick);
        Joystick = nullptr;
        SDL_JoystickDetachVirtual(Index);
    }

    // The key messages the driver gives now.
    std::vector<TKeyMessage> Messages() {
        std::vector<TKeyMessage> messages;
        TMessage message;
        // Messages of other kinds are kept too, so one that no test expects makes the comparison
        // fail.
        while (Driver->PeekMessage(message)) {
            messages.push_back({message.Kind, message.Key});
        }
        return messages;
    }

    // Setting the button only stores its new state; SDL turns it into an event when it next
    // updates its joysticks, as the driver is polled in Messages().
    std::vector<TKeyMessage> Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(Joystick, button, down ? 1 : 0);
        return Messages();
    }

    std::vector<TKeyMessage> Stick(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(Joystick, axis, value);
        return Messages();
    }

    bool IsDown(std::uint16_t key) { return Driver->Keyboard().IsDown(key); }

    std::unique_ptr<TSdlDriver> Driver;
    SDL_Joystick* Joystick = nullptr;
    int Index = -1;
};

TEST_F(TGamepad, ButtonsAreTheKeysTheyStandFor) {
    const struct {
        SDL_GameControllerButton Button;
        std::uint16_t Key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_A, VK_CONTROL},      {SDL_CONTROLLER_BUTTON_B, VK_CONTROL},
        {SDL_CONTROLLER_BUTTON_START, VK_SPACE},    {SDL_CONTROLLER_BUTTON_BACK, VK_ESCAPE},
    };
    // Each key is let go before the next case, which matters for A and B: both stand for
    // VK_CONTROL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(Button(c.Button, true), std::vector{Down(c.Key)});
        EXPECT_TRUE(IsDown(c.Key));
        // As a key press, it is seen by the next poll even when it is up again by then.
        EXPECT_EQ(Button(c.Button, false), std::vector{Up(c.Key)});
        EXPECT_FALSE(IsDown(c.Key));
        // As in GetAsyncKeyState, the low bit tells of a press since the last query; the IsDown
        // calls above have not used it up.
        EXPECT_EQ(Driver->Keyboard().Query(c.Key) & 1, 1);
    }
    EXPECT_TRUE(Button(SDL_CONTROLLER_BUTTON_X, true).empty()) << "a button of no key";
}

TEST_F(TGamepad, TheLeftStickIsTheArrowsPastItsDeadZone) {
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), std::vector{Down(VK_LEFT)});
    // Still past the dead zone, so the key stays held and sends no second message. The release
    // comes somewhere between 20000 and 3000.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -20000), std::vector<TKeyMessage>{});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -3000), std::vector{Up(VK_LEFT)});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), std::vector{Down(VK_RIGHT)});
    // A jump from one side to the other, with no reading in the middle, must release the old key
    // before it presses the new one.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), (std::vector{Up(VK_RIGHT), Down(VK_LEFT)}));
    EXPECT_TRUE(IsDown(VK_LEFT));
    EXPECT_FALSE(IsDown(VK_RIGHT));
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), std::vector{Up(VK_LEFT)});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000), std::vector{Down(VK_DOWN)});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), (std::vector{Up(VK_DOWN), Down(VK_UP)}));
    EXPECT_TRUE(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000).empty()) << "the right stick steers not";
}

// Messages and key state follow different rules here: each source sends its own down and up, even
// for a key already held, while IsDown stays true until the last source lets go.
TEST_F(TGamepad, KeyboardAndControllerHoldAKeyTogether) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    // SDL copies the event into its queue, so the same variable can be changed and pushed again
    // below for the release.
    SDL_PushEvent(&key);
    EXPECT_EQ(Messages(), std::vector{Down(VK_LEFT)});
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), std::vector{Down(VK_LEFT)});
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), std::vector{Up(VK_LEFT)});
    EXPECT_TRUE(IsDown(VK_LEFT)) << "the keyboard still holds it";
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), std::vector{Down(VK_LEFT)});
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    EXPECT_EQ(Messages(), std::vector{Up(VK_LEFT)});
    EXPECT_TRUE(IsDown(VK_LEFT)) << "the stick still holds it";
    // The stick is the last to hold the key, so only this release clears the state.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), std::vector{Up(VK_LEFT)});
    EXPECT_FALSE(IsDown(VK_LEFT));
}

TEST_F(TGamepad, AControllerUnpluggedLetsGoAndOnePluggedInWorks) {
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, true), std::vector{Down(VK_CONTROL)});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000), std::vector{Down(VK_DOWN)});
    Unplug();
    // SDL may let go of the stick and the button itself first, in its own order.
    std::vector<TKeyMessage> released = Messages();
    // Sorted by key code, VK_CONTROL (17) comes before VK_DOWN (40), whatever order they arrived
    // in. The comparison still demands exactly one release for each key.
    std::sort(released.begin(), released.end(),
              [](const TKeyMessage& a, const TKeyMessage& b) { return a.Key < b.Key; });
    EXPECT_EQ(released, (std::vector{Up(VK_CONTROL), Up(VK_DOWN)}));
    EXPECT_FALSE(IsDown(VK_CONTROL));
    EXPECT_FALSE(IsDown(VK_DOWN));
    // A new device with a new handle: the driver has to take it up in the middle of a run.
    Plug();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_START, true), std::vector{Down(VK_SPACE)});
}

} // namespace

TEST_F(TGamepad, AReplaysDriverTakesNoKeyFromAController) {
    Unplug();
    // The old driver goes first: assigning straight from make_unique would build the new one while
    // the old one still exists.
    Driver.reset();
    TSdlSettings settings;
    settings.PadKeys = false;
    Driver = std::make_unique<TSdlDriver>(settings);
    Plug();
    // Back would be Escape, which ends a replay.
    EXPECT_TRUE(Button(SDL_CONTROLLER_BUTTON_BACK, true).empty());
    EXPECT_TRUE(Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000).empty());
    // No messages is not enough: the key state, which can be read without them, must not show the
    // pad either.
    EXPECT_FALSE(IsDown(VK_ESCAPE));
    EXPECT_FALSE(IsDown(VK_RIGHT));
}
