#pragma once
// The key state behind GetAsyncKeyState: for every virtual key, whether it is down and
// whether it went down since the last query.

#include <array>
#include <cstdint>

class TKeyboard {
public:
    void Press(std::uint16_t key);
    void Release(std::uint16_t key);
    // Every key up, as after the window lost the focus: a key released elsewhere must
    // not stay down.
    void ReleaseAll();

    // 0x8000 while the key is down, bit 0 when it went down since the previous query of
    // that key; the query clears that bit. VK_CONTROL answers for either Ctrl key.
    std::int16_t Query(std::uint16_t key);
    bool IsDown(std::uint16_t key) const;

private:
    static constexpr std::size_t KeyCount = 256;
    std::array<bool, KeyCount> Down{};
    std::array<bool, KeyCount> PressedSinceQuery{};
};
