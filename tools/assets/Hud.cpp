#include "Hud.h"

#include "PixelFont.h"

#include <algorithm>
#include <cmath>

namespace {

// The fill, outline and shadow around the ink reach this far past it.
constexpr int Margin = 1;
constexpr int Shadow = 1;

bool Outlines(const TInk& ink, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (ink.At(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// Stamps ink with its top-left corner at (left, top): a gold gradient from pale at the top to
// deep at the bottom, a dark rim one pixel round it and a shadow one pixel down and right.
void Stamp(TCanvas& canvas, const TInk& ink, int left, int top, const TPalette& palette) {
    const TRamps& r = palette.Ramps();
    const std::uint8_t rim = r.Ink[0];
    const std::uint8_t shadow = r.Ink[1];
    for (int y = -Margin; y < ink.Height() + Margin + Shadow; ++y) {
        for (int x = -Margin; x < ink.Width() + Margin + Shadow; ++x) {
            if (!Outlines(ink, x, y) && Outlines(ink, x - Shadow, y - Shadow) &&
                canvas.At(left + x, top + y) == Transparent) {
                canvas.Set(left + x, top + y, shadow);
            }
        }
    }
    for (int y = -Margin; y < ink.Height() + Margin; ++y) {
        for (int x = -Margin; x < ink.Width() + Margin; ++x) {
            if (ink.At(x, y)) {
                const double t = static_cast<double>(y) / std::max(1, ink.Height() - 1);
                // A bright band along the top, like light catching a bevel.
                const double level = t < 0.12 ? 1.0 : 0.9 - 0.62 * t;
                const int step = static_cast<int>(std::lround(level * (r.Gold.Count() - 1)));
                canvas.Set(left + x, top + y, r.Gold[step]);
            } else if (Outlines(ink, x, y)) {
                canvas.Set(left + x, top + y, rim);
            }
        }
    }
}

// Inks piece into ink with piece's top-left corner at (left, top).
void Place(TInk& ink, const TInk& piece, int left, int top) {
    for (int y = 0; y < piece.Height(); ++y) {
        for (int x = 0; x < piece.Width(); ++x) {
            if (piece.At(x, y)) {
                ink.Set(left + x, top + y);
            }
        }
    }
}

TCanvas Stamped(const TInk& ink, const TPalette& palette) {
    TCanvas canvas(ink.Width() + 2 * Margin + Shadow, ink.Height() + 2 * Margin + Shadow);
    Stamp(canvas, ink, Margin, Margin, palette);
    return canvas;
}

} // namespace

TCanvas DrawDigitStrip(const TPalette& palette) {
    TCanvas strip(DigitCellWidth * DigitCount, DigitCellHeight);
    for (int glyph = 0; glyph < DigitCount; ++glyph) {
        Stamp(strip, DigitInk(glyph), glyph * DigitCellWidth + Margin, Margin, palette);
    }
    return strip;
}

TCanvas DrawLabel(const TPalette& palette, std::string_view text) {
    return Stamped(LetterInk(text, 2, 2), palette);
}

TCanvas DrawLevelLabel(const TPalette& palette) {
    // The game shows the level number just left of this picture, so the big line goes on
    // from it: "1 OF 10 LEVELS". The game has ten levels and repeats the last one, so the
    // count stays true. The numbers are in the counters' digits and the words are smaller,
    // sitting on the digits' baseline.
    const TInk of = LetterInk("OF", 2, 2);
    const TInk levels = LetterInk("LEVELS", 2, 2);
    const int digitGap = DigitCellWidth + 3 - DigitInkWidth; // as the counter spaces them
    const int wordGap = 11;
    const int baseline = DigitInkHeight - of.Height();
    TInk title(of.Width() + 2 * wordGap + 2 * DigitInkWidth + digitGap + levels.Width(),
               DigitInkHeight);
    int x = 0;
    Place(title, of, x, baseline);
    x += of.Width() + wordGap;
    Place(title, DigitInk(1), x, 0);
    x += DigitInkWidth + digitGap;
    Place(title, DigitInk(0), x, 0);
    x += DigitInkWidth + wordGap;
    Place(title, levels, x, baseline);

    const TInk keys = LetterInk("ARROWS FLY  CTRL CATCHES", 2, 2);
    const TInk start = LetterInk("SPACE STARTS", 2, 2);
    const int titleGap = 8;
    const int lineGap = 5;
    const int width = std::max(title.Width(), keys.Width()) + 2 * Margin + Shadow;
    const int height =
        title.Height() + titleGap + keys.Height() + lineGap + start.Height() + 2 * Margin + Shadow;
    TCanvas canvas(width, height);
    int y = Margin;
    Stamp(canvas, title, Margin, y, palette);
    y += title.Height() + titleGap;
    Stamp(canvas, keys, Margin, y, palette);
    y += keys.Height() + lineGap;
    Stamp(canvas, start, Margin, y, palette);
    return canvas;
}
