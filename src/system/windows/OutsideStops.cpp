// A page ends when its tab does, and the Windows game has only its window to close.

#include "app/OutsideStops.h"

struct TOutsideStops::TWatch {};

TOutsideStops::TOutsideStops(THandlers) {}

TOutsideStops::~TOutsideStops() = default;

void TOutsideStops::WatchDisplay() {}

bool TOutsideStops::Requested() const {
    return false;
}
