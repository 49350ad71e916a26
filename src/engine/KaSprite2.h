#pragma once
// Sprites: pictures that draw themselves clipped and colour-keyed and keep the two
// backgrounds that page flipping with one back buffer needs; the ordered list the frame
// loop draws and restores; and the pixel-exact collision test.

#include "platform/DirectDraw.h"
#include "platform/Object.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The colour key that means none. Keys are palette indices; a key past 255 matches no
// pixel, so it draws, collides and clears like no key (clearing with its low byte).
constexpr std::uint32_t NoColorKey = 0x1FFFFFFF;

// Where on its target a saved background was taken; it lies at (0, 0) in its save surface.
struct TSaveRect {
    std::int32_t X = 0, Y = 0, W = 0, H = 0;
};

class TKaSprite : public TObject {
public:
    // An empty sprite at (0, 0), without key, clipped to the current display mode.
    explicit TKaSprite(TDirectDraw& directDraw);
    ~TKaSprite() override;

    // Picture and size from a bitmap file; the save slots are emptied. Raises before
    // anything changes when the file is missing or not a bitmap.
    void LoadFromFile(std::string_view fileName);
    // Same picture, key, size and position on surfaces of its own; nothing saved.
    std::unique_ptr<TKaSprite> Clone() const;
    // Saves the background under the sprite into the next slot, then draws it.
    void Draw(TSurface& target);
    // Puts the oldest saved background back onto target.
    void Restore(TSurface& target);
    // The saving step of Draw: the save-slot FIFO.
    void SaveUnder(TSurface& target, std::int32_t x, std::int32_t y, std::int32_t w,
                   std::int32_t h);
    void SetColorKey(std::uint32_t key);
    void MoveTo(std::int32_t x, std::int32_t y);
    // New surfaces of that size (negative counts as 0); the picture is undefined and
    // nothing is saved.
    void SetSize(std::int32_t width, std::int32_t height);
    // Copies rect of source into the picture at (x, y).
    void BlitFrom(std::int32_t x, std::int32_t y, const TSurface& source, const TRect& rect,
                  std::uint32_t flags);
    // Fills rect of the picture with the colour key, or index 0 without one.
    void ClearRect(const TRect& rect);
    // Draws the picture at (x, y) clipped and keyed as Draw does, but saves nothing: the
    // fresh composition of a frame that the screen checks compare against.
    void Paint(TSurface& target, std::int32_t x, std::int32_t y) const;
    // Whether a pixel of the picture is drawn, and counts in a collision: any pixel but the
    // colour key's.
    bool Opaque(std::uint8_t pixel) const { return ColorKey > 255 || pixel != ColorKey; }

    TDirectDraw* DirectDraw;
    std::unique_ptr<TSurface> Image;
    // The older saved background.
    std::unique_ptr<TSurface> Save1;
    // The newer saved background.
    std::unique_ptr<TSurface> Save2;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    TSaveRect SaveRect1;
    TSaveRect SaveRect2;
    // The area of any target that Draw may write.
    TRect ClipRect;
    std::uint32_t ColorKey = NoColorKey;
    // Saved backgrounds held: 0, 1 or 2.
    std::uint8_t SavedCount = 0;

private:
    struct TClip;
    TClip ClipAt(std::int32_t x, std::int32_t y) const;
    std::uint32_t DrawFlags() const;
    void MakeSurfaces();
};

struct TKaSpriteItem {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    TKaSprite* Sprite = nullptr;
    // Draws not yet matched by a Restore: 0 to 2.
    std::int32_t DrawnCount = 0;
    bool Visible = true;
    bool OwnsSprite = false;
    bool Restorable = true;
    // Holds Sprite when OwnsSprite.
    std::unique_ptr<TKaSprite> OwnedSprite;
};

class TKaSpriteList : public TObject {
public:
    ~TKaSpriteList() override;

    // The list owns the item; the caller keeps the pointer to move, show and hide it.
    TKaSpriteItem* Add(std::unique_ptr<TKaSprite> sprite);
    TKaSpriteItem* Add(TKaSprite& sprite);
    // Frees the item, and its sprite when it owns it; an item not in the list is ignored.
    void Remove(TKaSpriteItem* item);
    void Clear();
    // From the last item to the first, so the first added lies on top.
    void DrawAll(TSurface& target);
    // From the first item to the last, the reverse of drawing.
    void RestoreAll(TSurface& target);

    // In the order of addition.
    std::vector<std::unique_ptr<TKaSpriteItem>> Items;

private:
    TKaSpriteItem* Append(std::unique_ptr<TKaSpriteItem> item);
};

// Whether the bounding rectangles overlap and, when exact, whether some pixel is opaque in
// both pictures.
bool SpriteCollision(const TKaSprite& a, const TKaSprite& b, bool exact);
// The same test with the pictures placed at (ax, ay) and (bx, by) instead of their X and Y.
bool SpriteCollisionAt(const TKaSprite& a, std::int32_t ax, std::int32_t ay, const TKaSprite& b,
                       std::int32_t bx, std::int32_t by, bool exact);
