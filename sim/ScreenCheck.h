#pragma once
// The screen check: after a flip, the visible surface must show the background with the
// visible items and the four play counters painted afresh over it.

#include "platform/Surface.h"

#include <memory>
#include <optional>
#include <string>

class TDisplay;
class TForm1;

class TScreenCheck {
public:
    // A message naming the first difference, or nothing when the pictures agree. The
    // background is read once, at the first check, mapped onto the display's palette.
    std::optional<std::string> Check(const TSurface& visible, const TForm1& form,
                                     TDisplay& display);

    // What the visible surface should show; valid after Check.
    const TSurface* Expected() const { return Scratch.get(); }

private:
    std::unique_ptr<TSurface> Background;
    std::unique_ptr<TSurface> Scratch;
};
