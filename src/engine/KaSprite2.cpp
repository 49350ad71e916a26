/*
 * Draws clipped, colour-keyed pictures straight onto a target and takes them off again by
 * save-under. Draw first copies what it is about to cover into a save slot, and Restore puts the
 * oldest save back. Two saves can be pending, so a picture can stand on both buffers of a flip
 * chain at once. A list copies each item's position into its sprite, draws from last to first and
 * restores from first to last, so that overlapping sprites come off in the reverse of the order
 * they went on. The collision test reads pictures and positions without touching the saves.
 */
#include "engine/KaSprite2.h"

#include "platform/Bitmap.h"
#include "platform/Round.h"

#include <algorithm>

namespace {

// (x, y, x + w, y + h) without overflow: an edge past the int32 range lies off every
// surface anyway, so it is cut at the range's end.
TRect RectOf(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // For example x = 2147483640 with w = 20 gives a right edge of 2147483647, where a 32-bit sum
    // would wrap to a negative one.
    return TRect{x, y, Saturate(std::int64_t{x} + w), Saturate(std::int64_t{y} + h)};
}

TRect WholeOf(const TSaveRect& save) {
    return TRect{0, 0, save.W, save.H};
}

} // namespace

// The part of the picture that lies inside ClipRect, and where it goes.
struct TKaSprite::TClip {
    std::int32_t DstX = 0;
    std::int32_t DstY = 0;
    // Of the picture; empty when nothing is inside ClipRect.
    TRect Source;
    std::int32_t W = 0;
    std::int32_t H = 0;
    bool Empty() const { return W <= 0 || H <= 0; }
};

TKaSprite::TKaSprite(TDirectDraw& directDraw) : DirectDraw(&directDraw) {
    // The mode is read once, so a sprite made before a mode change keeps clipping to the old size
    // until ClipRect is set anew.
    const TDisplayMode mode = directDraw.GetDisplayMode();
    ClipRect = TRect{0, 0, mode.Width, mode.Height};
}

TKaSprite::~TKaSprite() {
    Image.reset();
    Save1.reset();
    Save2.reset();
}

// The save surfaces are as large as the picture, so even an unclipped draw fits into one slot.
void TKaSprite::MakeSurfaces() {
    Image = DirectDraw->CreateSurface(Width, Height);
    Save1 = DirectDraw->CreateSurface(Width, Height);
    Save2 = DirectDraw->CreateSurface(Width, Height);
}

void TKaSprite::LoadFromFile(std::string_view fileName) {
    TBitmap bitmap;
    // Read before anything is freed: an error raised here leaves the old picture and its pending
    // saves in place.
    bitmap.LoadFromFile(fileName);
    Image.reset();
    Save1.reset();
    Save2.reset();
    Width = bitmap.Width();
    Height = bitmap.Height();
    MakeSurfaces();
    Image->CopyFromBitmap(bitmap, 0, 0, 0, 0, Width, Height);
    // The new save surfaces hold nothing of a target.
    SavedCount = 0;
    SaveRect1 = {};
    SaveRect2 = {};
}

// The copy has its own surfaces and starts with no save pending. Its ClipRect is the whole display
// again, not the one set on this sprite.
std::unique_ptr<TKaSprite> TKaSprite::Clone() const {
    auto clone = std::make_unique<TKaSprite>(*DirectDraw);
    clone->Width = Width;
    clone->Height = Height;
    clone->X = X;
    clone->Y = Y;
    if (Image) {
        clone->MakeSurfaces();
        clone->Image->BltFast(0, 0, *Image, TRect{0, 0, Width, Height}, BltFastWait);
    }
    // After MakeSurfaces, because the key must reach the new Image as well as the field.
    clone->SetColorKey(ColorKey);
    return clone;
}

TKaSprite::TClip TKaSprite::ClipAt(std::int32_t x, std::int32_t y) const {
    // In 64 bits: ClipRect.Right - x alone overflows for x near the int32 limits.
    std::int64_t srcLeft = 0, srcTop = 0, dx = x, dy = y;
    if (x < ClipRect.Left) {
        srcLeft = std::int64_t{ClipRect.Left} - x;
        dx = ClipRect.Left;
    }
    if (y < ClipRect.Top) {
        srcTop = std::int64_t{ClipRect.Top} - y;
        dy = ClipRect.Top;
    }
    // With ClipRect 0 to 640 and Width 32, x = -10 gives columns 10 to 32 drawn at 0, and x = 620
    // gives columns 0 to 20. At x = 700 the right end is -60, which the cut at zero below turns
    // into an empty clip.
    const std::int64_t srcRight = std::min<std::int64_t>(std::int64_t{ClipRect.Right} - x, Width);
    const std::int64_t srcBottom =
        std::min<std::int64_t>(std::int64_t{ClipRect.Bottom} - y, Height);
    TClip clip;
    clip.DstX = static_cast<std::int32_t>(dx);
    clip.DstY = static_cast<std::int32_t>(dy);
    clip.W = static_cast<std::int32_t>(std::max<std::int64_t>(srcRight - srcLeft, 0));
    clip.H = static_cast<std::int32_t>(std::max<std::int64_t>(srcBottom - srcTop, 0));
    if (!clip.Empty()) {
        // Non-empty means 0 <= left < right <= Width, and likewise for the rows.
        clip.Source =
            TRect{static_cast<std::int32_t>(srcLeft), static_cast<std::int32_t>(srcTop),
                  static_cast<std::int32_t>(srcRight), static_cast<std::int32_t>(srcBottom)};
    }
    return clip;
}

std::uint32_t TKaSprite::DrawFlags() const {
    return ColorKey <= 255 ? BltFastWait | BltFastSrcColorKey : BltFastWait;
}

void TKaSprite::Draw(TSurface& target) {
    if (!Image) {
        return;
    }
    const TClip clip = ClipAt(X, Y);
    // Also when nothing is visible: every Draw takes exactly one save slot.
    SaveUnder(target, clip.DstX, clip.DstY, clip.W, clip.H);
    if (clip.Empty()) {
        return;
    }
    target.BltFast(clip.DstX, clip.DstY, *Image, clip.Source, DrawFlags());
}

// Takes the position from the caller and leaves the save slots alone, so it can run between a Draw
// and its Restore without upsetting their pairing.
void TKaSprite::Paint(TSurface& target, std::int32_t x, std::int32_t y) const {
    if (!Image) {
        return;
    }
    const TClip clip = ClipAt(x, y);
    if (!clip.Empty()) {
        target.BltFast(clip.DstX, clip.DstY, *Image, clip.Source, DrawFlags());
    }
}

// Must run before the picture is drawn, or the save would contain the sprite itself. Save1 holds
// the older save and Save2 the newer: after draws at A, B and C with no Restore between, the slots
// hold B and C, and A is lost.
void TKaSprite::SaveUnder(TSurface& target, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h) {
    if (!Save1 || !Save2) {
        return;
    }
    // A save rectangle never exceeds the save surfaces.
    w = std::max(std::min(w, Width), 0);
    h = std::max(std::min(h, Height), 0);
    if (SavedCount == 0) {
        SaveRect1 = TSaveRect{x, y, w, h};
        Save1->BltFast(0, 0, target, RectOf(x, y, w, h), BltFastWait);
    } else {
        if (SavedCount == 2) {
            Save1->BltFast(0, 0, *Save2, WholeOf(SaveRect2), BltFastWait);
            SaveRect1 = SaveRect2;
        }
        SaveRect2 = TSaveRect{x, y, w, h};
        Save2->BltFast(0, 0, target, RectOf(x, y, w, h), BltFastWait);
    }
    if (SavedCount < 2) {
        ++SavedCount;
    }
}

// Puts back the older save and moves the newer one down. The slots record a place but not a
// surface, so the caller must pass the target that the older save was taken from.
void TKaSprite::Restore(TSurface& target) {
    if (SavedCount == 0 || !Save1 || !Save2) {
        return;
    }
    target.BltFast(SaveRect1.X, SaveRect1.Y, *Save1, WholeOf(SaveRect1), BltFastWait);
    if (SavedCount == 2) {
        Save1->BltFast(0, 0, *Save2, WholeOf(SaveRect2), BltFastWait);
        SaveRect1 = SaveRect2;
    }
    --SavedCount;
}

void TKaSprite::SetColorKey(std::uint32_t key) {
    ColorKey = key;
    // Clearing the key leaves the old one on Image; Draw just stops asking for it. A key
    // past 255 matches no pixel, so there is nothing to set.
    if (key <= 255 && Image) {
        Image->SetColorKey(static_cast<std::uint8_t>(key));
    }
}

// For a sprite in a list this lasts only until DrawAll, which overwrites X and Y with the item's
// position.
void TKaSprite::MoveTo(std::int32_t x, std::int32_t y) {
    X = x;
    Y = y;
}

// Drops the picture and any pending saves along with the old surfaces. The caller then fills the
// new Image, for instance through ClearRect and BlitFrom.
void TKaSprite::SetSize(std::int32_t width, std::int32_t height) {
    Image.reset();
    Save1.reset();
    Save2.reset();
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    MakeSurfaces();
    SavedCount = 0;
    SaveRect1 = {};
    SaveRect2 = {};
}

void TKaSprite::BlitFrom(std::int32_t x, std::int32_t y, const TSurface& source, const TRect& rect,
                         std::uint32_t flags) {
    if (Image) {
        Image->BltFast(x, y, source, rect, flags);
    }
}

void TKaSprite::ClearRect(const TRect& rect) {
    if (Image) {
        // Filling with the key makes the area transparent to Draw; without a key it becomes
        // palette index 0.
        Image->ColorFill(rect, ColorKey == NoColorKey ? 0 : static_cast<std::uint8_t>(ColorKey));
    }
}

TKaSpriteList::~TKaSpriteList() {
    Clear();
}

// The item starts where its sprite stands, because DrawAll will move the sprite to the item's
// place. A new item goes to the end, so it is drawn beneath those added earlier. The returned
// pointer is valid until the item is removed or the list cleared.
TKaSpriteItem* TKaSpriteList::Append(std::unique_ptr<TKaSpriteItem> item) {
    if (item->Sprite != nullptr) {
        item->X = item->Sprite->X;
        item->Y = item->Sprite->Y;
    }
    Items.push_back(std::move(item));
    return Items.back().get();
}

TKaSpriteItem* TKaSpriteList::Add(std::unique_ptr<TKaSprite> sprite) {
    auto item = std::make_unique<TKaSpriteItem>();
    // Taken before the move below empties the parameter.
    item->Sprite = sprite.get();
    item->OwnsSprite = true;
    item->OwnedSprite = std::move(sprite);
    return Append(std::move(item));
}

// The sprite stays the caller's and must outlive its item, since the list goes on using the
// pointer.
TKaSpriteItem* TKaSpriteList::Add(TKaSprite& sprite) {
    auto item = std::make_unique<TKaSpriteItem>();
    item->Sprite = &sprite;
    return Append(std::move(item));
}

// A pointer the list does not hold is ignored. Nothing is restored on a target here, so a picture
// already drawn stays there.
void TKaSpriteList::Remove(TKaSpriteItem* item) {
    const auto found = std::find_if(Items.begin(), Items.end(),
                                    [item](const auto& held) { return held.get() == item; });
    if (found != Items.end()) {
        Items.erase(found);
    }
}

void TKaSpriteList::Clear() {
    // First to last, as Remove would take them.
    for (auto& item : Items) {
        item.reset();
    }
    Items.clear();
}

void TKaSpriteList::DrawAll(TSurface& target) {
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        TKaSpriteItem& item = **it;
        if (item.Sprite == nullptr) {
            continue;
        }
        // Done for hidden items too, so that SpriteCollision, which reads the sprite's own
        // position, sees them where the item says.
        item.Sprite->X = item.X;
        item.Sprite->Y = item.Y;
        if (item.Visible) {
            item.Sprite->Draw(target);
            // Counts pending saves with the same limit of two as the sprite's slots.
            if (item.DrawnCount < 2) {
                ++item.DrawnCount;
            }
        }
    }
}

// Runs opposite to DrawAll: the topmost sprite's save contains what lay beneath it, lower sprites
// included, so it must go back first or it would paint them in again.
void TKaSpriteList::RestoreAll(TSurface& target) {
    for (auto& held : Items) {
        TKaSpriteItem& item = *held;
        // Visible is not asked: an item hidden after two draws still needs two restores, one for
        // each pending save.
        if (item.Sprite != nullptr && item.DrawnCount > 0 && item.Restorable) {
            item.Sprite->Restore(target);
            --item.DrawnCount;
        }
    }
}

bool SpriteCollision(const TKaSprite& a, const TKaSprite& b, bool exact) {
    return SpriteCollisionAt(a, a.X, a.Y, b, b.X, b.Y, exact);
}

bool SpriteCollisionAt(const TKaSprite& a, std::int32_t ax, std::int32_t ay, const TKaSprite& b,
                       std::int32_t bx, std::int32_t by, bool exact) {
    // In 64 bits: X + Width overflows for a sprite near the right end of the int32 range.
    const std::int64_t left = std::max<std::int64_t>(ax, bx);
    const std::int64_t top = std::max<std::int64_t>(ay, by);
    const std::int64_t right = std::min(std::int64_t{ax} + a.Width, std::int64_t{bx} + b.Width);
    const std::int64_t bottom = std::min(std::int64_t{ay} + a.Height, std::int64_t{by} + b.Height);
    // Boxes that only touch do not collide: with a at 10 and 20 wide and b at 30, left and right
    // are both 30. A sprite of no width or height never hits for the same reason.
    if (right <= left || bottom <= top) {
        return false;
    }
    if (!exact) {
        return true;
    }
    if (!a.Image || !b.Image) {
        return false;
    }
    // The overlap lies inside both pictures, so every value here fits in 32 bits.
    const auto w = static_cast<std::int32_t>(right - left);
    const auto h = static_cast<std::int32_t>(bottom - top);
    // The same overlap seen from each picture's own corner: with a at 10 and b at 25, both 20
    // wide, w is 5, starting at column 15 of a and column 0 of b.
    const auto inAX = static_cast<std::int32_t>(left - ax);
    const auto inAY = static_cast<std::int32_t>(top - ay);
    const auto inBX = static_cast<std::int32_t>(left - bx);
    const auto inBY = static_cast<std::int32_t>(top - by);
    const TLockedRect lockA = a.Image->Lock(TRect{inAX, inAY, inAX + w, inAY + h});
    const TLockedRect lockB = b.Image->Lock(TRect{inBX, inBY, inBX + w, inBY + h});
    bool hit = false;
    // A null lock means Width or Height no longer match the picture: nothing to compare.
    if (lockA.Pixels != nullptr && lockB.Pixels != nullptr) {
        // The break below leaves only the inner loop; the test of hit ends the outer one.
        for (std::int32_t row = 0; row < h && !hit; ++row) {
            const std::uint8_t* pa = lockA.Pixels + static_cast<std::ptrdiff_t>(row) * lockA.Pitch;
            const std::uint8_t* pb = lockB.Pixels + static_cast<std::ptrdiff_t>(row) * lockB.Pitch;
            for (std::int32_t col = 0; col < w; ++col) {
                if (a.Opaque(pa[col]) && b.Opaque(pb[col])) {
                    hit = true;
                    break;
                }
            }
        }
    }
    // The loops set hit instead of returning, so both locks are given back whatever the outcome.
    a.Image->Unlock(lockA);
    b.Image->Unlock(lockB);
    return hit;
}
