#pragma once
// Game controllers as the game's keys, through SDL's game controller API: the D-pad and the
// left stick (past a dead zone) are the arrow keys, the south and east buttons (A and B)
// Ctrl, Start the space bar and Back Escape. Controllers may come and go during play.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

// One key going down or up.
struct TPadKey {
    std::uint16_t Key = 0;
    bool Down = false;
    // For a key going up: no button or stick of any controller holds it any more.
    bool Released = false;
};

class TSdlPads {
public:
    // SDL's game controller subsystem must be started; it announces every controller,
    // those there at the start too, as one plugged in.
    TSdlPads() = default;
    ~TSdlPads();
    TSdlPads(const TSdlPads&) = delete;
    TSdlPads& operator=(const TSdlPads&) = delete;

    // What a controller's event means for the keys, in order; nothing for other events.
    std::vector<TPadKey> Translate(const SDL_Event& event);
    // Whether a button or stick of some controller holds key down.
    bool Holds(std::uint16_t key) const { return Holders[key & 0xFF] > 0; }
    // Every controller lets go of everything, without a word: the window lost the focus.
    void ReleaseAll();

private:
    struct TPad {
        _SDL_GameController* Controller = nullptr;
        // The keys its buttons hold, and where its stick points: -1, 0 or 1 on each axis.
        std::vector<std::uint16_t> Buttons;
        int StickX = 0;
        int StickY = 0;
    };
    void Press(std::uint16_t key, std::vector<TPadKey>& out);
    void Lift(std::uint16_t key, std::vector<TPadKey>& out);
    // The key for a stick that moved from from to to on an axis, negative side first.
    void MoveStick(int& at, int to, std::uint16_t negative, std::uint16_t positive,
                   std::vector<TPadKey>& out);

    std::map<std::int32_t, TPad> Pads;
    // How many buttons and sticks hold each key.
    std::array<std::uint8_t, 256> Holders{};
};
