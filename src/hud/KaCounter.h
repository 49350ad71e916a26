#pragma once
// A signed number shown in glyphs cut from a digit strip: digits 0 to 9, then the minus
// sign. The number is rendered into a sprite only when it or a setting changes; drawing
// the counter each frame is drawing that one sprite.

#include "engine/KaSprite2.h"
#include "platform/DirectDraw.h"
#include "platform/Object.h"
#include "platform/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TKaCounter : public TObject {
public:
    // Raises the bitmap's EFOpenError or EInvalidGraphic when the strip cannot be loaded.
    TKaCounter(TDirectDraw& directDraw, std::string_view fileName);
    ~TKaCounter() override;

    // Takes effect at the next Draw; renders nothing.
    void SetPosition(std::int32_t x, std::int32_t y);
    // Ignored when max < min; a value outside the new range becomes min.
    void SetRange(std::int32_t min, std::int32_t max);
    // Clamped to the range; the value already shown renders nothing.
    void SetValue(std::int32_t value);
    void SetColorKey(std::uint32_t key);
    // Free cells in front of the digits show 0 (true) or stay blank (false).
    void SetLeadingZeros(bool flag);
    void Draw(TSurface& surface);
    void Restore(TSurface& surface);

    // The number of cells; depends on Min and Max only.
    std::int32_t DigitCount() const;
    // Value as exactly DigitCount characters: '-', ' ' or a digit each.
    std::string FormatValue() const;
    void Redraw();
    void LoadDigits(TDirectDraw& directDraw, std::string_view fileName);

    // [0] to [9] the digits, [10] the minus sign.
    std::array<std::unique_ptr<TSurface>, 11> Glyphs;
    std::unique_ptr<TKaSprite> Sprite;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t GlyphWidth = 0;
    std::int32_t GlyphHeight = 0;
    // Pixels between two neighbouring cells.
    std::int32_t Spacing = 3;
    std::int32_t Value = 0;
    std::int32_t Max = 1000;
    std::int32_t Min = 0;
    bool LeadingZeros = false;
    std::uint32_t ColorKey = NoColorKey;

private:
    // Left edge of cell k inside the sprite.
    std::int32_t CellLeft(std::int32_t k) const;
    void ResizeSprite();
};
