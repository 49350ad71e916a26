#pragma once
// Mock game screens for judging the pictures together; never shipped.

#include "Canvas.h"
#include "Palette.h"

// A moment of play: the bird among flies, a dropping falling, marks and the counters.
TCanvas DrawPlayPreview(const TPalette& palette);
// A level's intro: the level number and its label over the scenery.
TCanvas DrawIntroPreview(const TPalette& palette);
