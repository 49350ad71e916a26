#pragma once
// A frame composed afresh: what the visible surface must show after a flip if the
// save-under bookkeeping is right.

#include "engine/KaSprite2.h"
#include "platform/Surface.h"

// Copies background into out, then paints each visible item from the last to the first at
// the item's position, clipped and keyed as Draw; no sprite's save slots change.
void ComposeFrame(TSurface& out, const TSurface& background, const TKaSpriteList& list);
