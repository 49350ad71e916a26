// Any bytes as a picture file of the game's, read the ways the game reads one: by a sprite,
// by the digit strip of a counter and for the screen's palette, each then drawn, and the
// same bytes decoded in memory and copied out clipped. Errors are fine; crashes, leaks,
// huge allocations and reads outside a buffer are not.

#include "FuzzFolder.h"

#include "drivers/headless/HeadlessRig.h"
#include "engine/KaScreen2.h"
#include "engine/KaSprite2.h"
#include "hud/KaCounter.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Form.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

void ReadAsTheGameDoes(const std::string& gameName) {
    THeadlessRig rig;
    TForm form(rig.App);
    TKaScreen screen(form, 64, 48, 8);
    try {
        screen.LoadPalette(gameName);
    } catch (const EPlatformError&) {
    }
    try {
        TKaSprite sprite(*screen.DirectDraw);
        sprite.LoadFromFile(gameName);
        sprite.SetColorKey(0);
        sprite.MoveTo(-3, 5);
        sprite.Draw(*screen.BackBuffer);
        sprite.Restore(*screen.BackBuffer);
    } catch (const EPlatformError&) {
    }
    try {
        TKaCounter counter(*screen.DirectDraw, gameName);
        counter.SetRange(-99, 999);
        counter.SetValue(-42);
        counter.Draw(*screen.BackBuffer);
        counter.Restore(*screen.BackBuffer);
    } catch (const EPlatformError&) {
    }
}

void DecodeInMemory(std::span<const std::uint8_t> bytes) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromMemory(bytes, "Images\\Fuzz.bmp");
    } catch (const EPlatformError&) {
        return;
    }
    TPaletteEntries grey{};
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        grey[i] = {level, level, level, 0};
    }
    constexpr std::int32_t Width = 64, Height = 48, Pitch = 72;
    std::array<std::uint8_t, Pitch * Height> screen{};
    // Mapped, index for index and unmapped, each clipped differently.
    bitmap.CopyTo(screen.data(), Pitch, Width, Height, -3, -2, 0, 0, bitmap.Width(),
                  bitmap.Height(), &grey);
    bitmap.CopyTo(screen.data(), Pitch, Width, Height, 10, 5, 1, 1, Width, Height,
                  &bitmap.Palette());
    bitmap.CopyTo(screen.data(), Pitch, Width, Height, Width - 1, Height - 1, -1, -1, 3, 3,
                  nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    static TFuzzFolder folder;
    const std::string gameName = folder.Write("Images/Fuzz.bmp", bytes);
    ReadAsTheGameDoes(gameName);
    DecodeInMemory(bytes);
    return 0;
}
