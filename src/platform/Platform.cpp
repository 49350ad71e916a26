/*
 * Forwards clock, key, sleep and random calls to the global Application, which must exist before
 * any of them is used; ClockDiff alone needs nothing.
 */
#include "platform/Platform.h"

#include "platform/Application.h"
#include "platform/Form.h"

std::uint32_t timeGetTime() {
    return Application->Driver().Clock();
}

std::int32_t ClockDiff(std::uint32_t clock, std::uint32_t since) {
    // From 0xFFFFFFF0 to 0x10 the unsigned difference wraps to 32.
    return static_cast<std::int32_t>(clock - since);
}

std::int16_t GetAsyncKeyState(std::uint16_t key) {
    return Application->Driver().Keyboard().Query(key);
}

void Sleep(std::uint32_t ms) {
    Application->Driver().Sleep(ms);
}

void Randomize() {
    Application->RandomGenerator().SetSeed(Application->Driver().TimeOfDay());
}

std::int32_t Random(std::int32_t range) {
    return Application->RandomGenerator().Next(range);
}
