#pragma once
// The old platform's free functions, answered by the application's driver.

#include <cstdint>

// The millisecond clock, wrapping at 2^32.
std::uint32_t timeGetTime();
// clock - since as a signed 32-bit difference, defined across the clock's wrap-around.
std::int32_t ClockDiff(std::uint32_t clock, std::uint32_t since);
// 0x8000 while the key is down, bit 0 when it went down since the last query.
std::int16_t GetAsyncKeyState(std::uint16_t key);
void Sleep(std::uint32_t ms);
// Seeds the random generator from the time of day.
void Randomize();
// Uniform in 0..range - 1.
std::int32_t Random(std::int32_t range);
