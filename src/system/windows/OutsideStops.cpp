// The Windows game has only its window to close: nothing outside it stops the game.

#include "program/OutsideStops.h"

struct TOutsideStops::TWatch {};

TOutsideStops::TOutsideStops(THandlers) {}

TOutsideStops::~TOutsideStops() = default;

void TOutsideStops::WatchDisplay() {}

bool TOutsideStops::Requested() const {
    return false;
}
