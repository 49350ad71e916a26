/*
 * Repaints the frame from the form's state into a private surface and compares it with the visible
 * one, byte for byte. The background is loaded first, then the sprites are composed over it, then
 * the counters go on top. A failure comes back as text, not as an exception, so the caller decides
 * when to stop.
 */
#include "ScreenCheck.h"

#include "engine/Composition.h"
#include "engine/KaSprite2.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"
#include "platform/Bitmap.h"

#include <exception>

namespace {

constexpr const char* BackgroundFile = "Images\\Ozadje.bmp";

// A counter that is missing or has no sprite is skipped, so a form without counters can be checked
// too.
void PaintCounter(TSurface& out, const std::unique_ptr<TKaCounter>& counter) {
    if (counter && counter->Sprite) {
        counter->Sprite->Paint(out, counter->X, counter->Y);
    }
}

} // namespace

std::optional<std::string> TScreenCheck::Check(const TSurface& visible, const TForm1& form,
                                               TDisplay& display) {
    if (!Background) {
        auto background = std::make_unique<TSurface>(visible.Width(), visible.Height());
        background->PaletteSource = &display;
        // The surface stays local until the load has succeeded; after a failure Background is
        // still empty and the next check tries again.
        try {
            TBitmap bitmap;
            bitmap.LoadFromFile(BackgroundFile);
            background->CopyFromBitmap(bitmap, 0, 0, 0, 0, bitmap.Width(), bitmap.Height());
        } catch (const std::exception& error) {
            return std::string("screen check: no background: ") + error.what();
        }
        Background = std::move(background);
    }
    if (!form.Sprites) {
        return std::string("screen check: the game has no sprite list");
    }
    // A change of size replaces the surface, so a pointer taken from Expected must not be kept
    // across checks.
    if (!Scratch || Scratch->Width() != visible.Width() || Scratch->Height() != visible.Height()) {
        Scratch = std::make_unique<TSurface>(visible.Width(), visible.Height());
    }
    ComposeFrame(*Scratch, *Background, *form.Sprites);
    PaintCounter(*Scratch, form.ScoreCounter);
    PaintCounter(*Scratch, form.HoursCounter);
    PaintCounter(*Scratch, form.MinutesCounter);
    PaintCounter(*Scratch, form.SecondsCounter);

    const std::uint8_t* expected = Scratch->Pixels();
    const std::uint8_t* actual = visible.Pixels();
    const std::int32_t width = visible.Width();
    std::int64_t differing = 0;
    std::int32_t firstX = -1;
    std::int32_t firstY = -1;
    for (std::int32_t y = 0; y < visible.Height(); ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x);
            if (expected[at] != actual[at]) {
                // Rows are the outer loop: with differences at (5,2) and (1,3), the one reported
                // is (5,2).
                if (differing == 0) {
                    firstX = x;
                    firstY = y;
                }
                ++differing;
            }
        }
    }
    if (differing == 0) {
        return std::nullopt;
    }
    return "screen check: " + std::to_string(differing) + " pixels differ, first at (" +
           std::to_string(firstX) + "," + std::to_string(firstY) + ")";
}
