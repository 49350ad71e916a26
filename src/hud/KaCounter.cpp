/*
 * Cuts a digit strip into separate glyph surfaces and composes a number from them in one sprite.
 * Construction loads the glyphs, sizes the sprite and renders the starting value. Later changes of
 * value, range, key or padding go through Redraw, which takes its characters from FormatValue and
 * its positions from CellLeft. The cell count depends on the range and not on the value, so a new
 * value never resizes the sprite.
 */
#include "hud/KaCounter.h"

#include "platform/Bitmap.h"
#include "platform/Round.h"

#include <algorithm>

namespace {

constexpr std::int32_t GlyphCount = 11;
constexpr std::size_t MinusGlyph = 10;

// Length of the decimal text of value, minus sign included.
std::int32_t TextLength(std::int32_t value) {
    // In 64 bits the lowest 32-bit value can be negated without overflow. For -25 the sign makes
    // length 2 and one division makes it 3.
    std::int64_t rest = value;
    std::int32_t length = 1;
    if (rest < 0) {
        rest = -rest;
        ++length;
    }
    while (rest >= 10) {
        rest /= 10;
        ++length;
    }
    return length;
}

} // namespace

TKaCounter::TKaCounter(TDirectDraw& directDraw, std::string_view fileName)
    : Sprite(std::make_unique<TKaSprite>(directDraw)) {
    // Must precede Redraw, which needs the glyphs and a sized sprite. Redraw is called directly
    // because SetValue(0) would return early on the initial 0.
    LoadDigits(directDraw, fileName);
    Redraw();
}

TKaCounter::~TKaCounter() {
    for (auto& glyph : Glyphs) {
        glyph.reset();
    }
    Sprite.reset();
}

void TKaCounter::LoadDigits(TDirectDraw& directDraw, std::string_view fileName) {
    TBitmap bitmap;
    bitmap.LoadFromFile(fileName);
    // Integer division: a strip 179 pixels wide gives glyphs of 16, and the last 3 columns are not
    // used.
    GlyphWidth = bitmap.Width() / GlyphCount;
    GlyphHeight = bitmap.Height();
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        Glyphs[i] = directDraw.CreateSurface(GlyphWidth, GlyphHeight);
        Glyphs[i]->CopyFromBitmap(bitmap, 0, 0, static_cast<std::int32_t>(i) * GlyphWidth, 0,
                                  GlyphWidth, GlyphHeight);
    }
    ResizeSprite();
}

// Cell geometry is computed in 64 bits and saturated to what a rectangle can hold, so that
// no setting, however odd, overflows.
std::int32_t TKaCounter::CellLeft(std::int32_t k) const {
    return Saturate(std::int64_t{k} * (std::int64_t{GlyphWidth} + Spacing));
}

void TKaCounter::ResizeSprite() {
    const std::int64_t n = DigitCount();
    // There is one gap fewer than cells: 4 glyphs of 16 with spacing 3 take 64 + 9 = 73 pixels. A
    // strongly negative spacing could push this below zero, hence the clamp.
    const std::int64_t width = n * GlyphWidth + (n - 1) * Spacing;
    Sprite->SetSize(std::max<std::int32_t>(Saturate(width), 0), GlyphHeight);
}

std::int32_t TKaCounter::DigitCount() const {
    const std::int32_t lenMax = TextLength(Max);
    const std::int32_t lenMin = TextLength(Min);
    if (lenMin > lenMax) {
        return lenMin; // the minus sign of Min already takes a cell
    }
    // A negative Min reserves a sign cell even when Max has the longer text: -5 to 1000 gives 4 +
    // 1 = 5 cells.
    return Min < 0 ? lenMax + 1 : lenMax;
}

std::string TKaCounter::FormatValue() const {
    const std::string number = std::to_string(Value);
    std::string_view digits = number;
    std::string text;
    if (Min < 0) {
        const bool negative = digits.front() == '-';
        if (negative) {
            digits.remove_prefix(1);
        }
        // The sign is split off so that padding goes between it and the digits. With range -5 to
        // 1000, -3 becomes "-0003" with leading zeros and "-   3" without.
        text.push_back(negative ? '-' : ' ');
    }
    const std::int64_t pad = std::int64_t{DigitCount()} - static_cast<std::int64_t>(digits.size()) -
                             static_cast<std::int64_t>(text.size());
    if (pad > 0) {
        text.append(static_cast<std::size_t>(pad), LeadingZeros ? '0' : ' ');
    }
    text.append(digits);
    return text;
}

void TKaCounter::Redraw() {
    const std::string text = FormatValue();
    const std::int32_t n = DigitCount();
    const TRect glyphRect{0, 0, GlyphWidth, GlyphHeight};
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t x = CellLeft(k);
        // Value is only ever set within the range, where the text has n characters; a
        // value written past the bounds shows blank cells rather than reading past it.
        const char c =
            static_cast<std::size_t>(k) < text.size() ? text[static_cast<std::size_t>(k)] : ' ';
        if (c == '-') {
            Sprite->BlitFrom(x, 0, *Glyphs[MinusGlyph], glyphRect, BltFastWait);
        } else if (c >= '0' && c <= '9') {
            Sprite->BlitFrom(x, 0, *Glyphs[static_cast<std::size_t>(c - '0')], glyphRect,
                             BltFastWait);
        } else {
            Sprite->ClearRect(TRect{x, 0, Saturate(std::int64_t{x} + GlyphWidth), GlyphHeight});
        }
        // No glyph covers the gap between two cells, so it is cleared separately; the last cell
        // has none after it.
        if (k + 1 < n) {
            Sprite->ClearRect(
                TRect{Saturate(std::int64_t{x} + GlyphWidth), 0, CellLeft(k + 1), GlyphHeight});
        }
    }
}

void TKaCounter::SetPosition(std::int32_t x, std::int32_t y) {
    X = x;
    Y = y;
    Sprite->MoveTo(x, y);
}

void TKaCounter::SetRange(std::int32_t min, std::int32_t max) {
    if (max < min) {
        return;
    }
    Min = min;
    Max = max;
    // The new bounds are already stored here, because SetValue clamps against them.
    if (Value < Min || Value > Max) {
        SetValue(Min);
    }
    // New surfaces carry no key yet, and the saved backgrounds are gone with the old ones.
    ResizeSprite();
    Sprite->SetColorKey(ColorKey);
    Redraw();
}

void TKaCounter::SetValue(std::int32_t value) {
    if (value == Value) {
        return;
    }
    if (value > Max) {
        Value = Max;
    } else if (value < Min) {
        Value = Min;
    } else {
        Value = value;
    }
    Redraw();
}

void TKaCounter::SetColorKey(std::uint32_t key) {
    // Kept as well as passed on, since SetRange has to apply it again after resizing.
    ColorKey = key;
    Sprite->SetColorKey(key);
    Redraw();
}

void TKaCounter::SetLeadingZeros(bool flag) {
    LeadingZeros = flag;
    Redraw();
}

void TKaCounter::Draw(TSurface& surface) {
    Sprite->Draw(surface);
}

void TKaCounter::Restore(TSurface& surface) {
    Sprite->Restore(surface);
}
