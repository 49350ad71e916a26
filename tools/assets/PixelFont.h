#pragma once
// Our pixel fonts, kept as bitmaps in code: bold 12x18 digits for the counters and a 5x7
// capital alphabet for the labels, drawn at any whole-number scale.

#include <string_view>
#include <vector>

// Which pixels of a piece of text are inked.
class TInk {
public:
    TInk(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool At(int x, int y) const;
    void Set(int x, int y);

private:
    int FWidth;
    int FHeight;
    std::vector<bool> FCells;
};

constexpr int DigitInkWidth = 12;
constexpr int DigitInkHeight = 18;
constexpr int MinusGlyph = 10;

// Glyph 0..9, or MinusGlyph.
TInk DigitInk(int glyph);

// Capital letters, space and a little punctuation, each glyph 5x7 times scale, spacing
// pixels apart. Raises std::invalid_argument for characters the font lacks.
TInk LetterInk(std::string_view text, int scale, int spacing);
