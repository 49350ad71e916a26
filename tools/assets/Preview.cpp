/*
 * Builds two mock screens by painting the whole scenery first and then stamping sprites, labels
 * and digits over it, so the order of the calls decides what covers what. Number is the shared
 * helper for counters: it copies glyphs out of a digit strip that the caller draws once and passes
 * in. Positions are fixed screen pixels, and each screen is returned as a finished canvas.
 */
#include "Preview.h"

#include "Bird.h"
#include "Hud.h"
#include "Scenery.h"
#include "Sprites.h"

#include <string_view>

namespace {

// Here x is a local pen position that moves on by one cell plus 3 pixels per character, spaces
// included. Text may hold only digits, '-' and spaces, because other characters are not checked.
void Number(TCanvas& screen, const TCanvas& digits, std::string_view text, int x, int y) {
    for (const char c : text) {
        if (c == ' ') {
            x += DigitCellWidth + 3;
            continue;
        }
        // The strip holds 0 to 9 and then the minus, so '7' reads the columns from 7 *
        // DigitCellWidth on.
        const int glyph = c == '-' ? 10 : c - '0';
        for (int row = 0; row < DigitCellHeight; ++row) {
            for (int column = 0; column < DigitCellWidth; ++column) {
                const std::uint8_t index = digits.At(glyph * DigitCellWidth + column, row);
                // Skipping the key lets the scenery show through the gaps in a glyph.
                if (index != Transparent) {
                    screen.Set(x + column, y + row, index);
                }
            }
        }
        x += DigitCellWidth + 3;
    }
}

} // namespace

TCanvas DrawPlayPreview(const TPalette& palette) {
    TCanvas screen = DrawBackground(palette);
    const TCanvas digits = DrawDigitStrip(palette);
    screen.Blit(DrawLabel(palette, "TIME"), 20, 5);
    screen.Blit(DrawLabel(palette, "SCORE"), 500, 5);
    Number(screen, digits, "087", 20, 30);
    // The minus takes a full cell at x = 464, so the first digit starts one step to its right.
    Number(screen, digits, "-0450", 480 - 19 + 3, 30);
    const TCanvas mark = DrawDroppingMark(palette);
    screen.Blit(mark, 120, 474);
    screen.Blit(mark, 371, 474);
    screen.Blit(mark, 530, 474);
    screen.Blit(DrawDropping(palette), 262, 300);
    screen.Blit(DrawBird(palette, {TWings::Up, true}), 220, 150);
    screen.Blit(DrawBird(palette, {TWings::Down, false}), 420, 430);
    const TCanvas fly1 = DrawFly(palette, true);
    const TCanvas fly2 = DrawFly(palette, false);
    screen.Blit(fly1, 214, 160);
    screen.Blit(fly2, 90, 110);
    screen.Blit(fly1, 380, 250);
    screen.Blit(fly2, 560, 300);
    screen.Blit(fly1, 300, 90);
    screen.Blit(fly2, 140, 290);
    screen.Blit(fly1, 470, 180);
    return screen;
}

TCanvas DrawIntroPreview(const TPalette& palette) {
    TCanvas screen = DrawBackground(palette);
    // As the game shows it: no leading zeros.
    Number(screen, DrawDigitStrip(palette), "  3", 170, 220);
    screen.Blit(DrawLevelLabel(palette), 238, 220);
    return screen;
}
