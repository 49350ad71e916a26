/*
 * Rebuilds a frame from the background and the list alone, painting back to front so that the
 * list's first item ends up on top.
 */
#include "engine/Composition.h"

void ComposeFrame(TSurface& out, const TSurface& background, const TKaSpriteList& list) {
    out.BltFast(0, 0, background, TRect{0, 0, background.Width(), background.Height()},
                BltFastWait);
    for (auto it = list.Items.rbegin(); it != list.Items.rend(); ++it) {
        const TKaSpriteItem& item = **it;
        if (item.Visible && item.Sprite != nullptr) {
            item.Sprite->Paint(out, item.X, item.Y);
        }
    }
}
