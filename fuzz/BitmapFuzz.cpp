// Any bytes through the bitmap reader and onto a small screen buffer: errors are fine,
// crashes, leaks and reads outside a buffer are not.

#include "platform/Bitmap.h"
#include "platform/Errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromMemory(std::span<const std::uint8_t>(data, size), "Images\\Fuzz.bmp");
    } catch (const EPlatformError&) {
        return 0;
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
    return 0;
}
