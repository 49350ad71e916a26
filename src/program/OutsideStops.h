#pragma once
// What ends the game from outside it: on POSIX systems SIGTERM, SIGINT and SIGHUP, and a
// lost X server. A signal ends the game as the window's close button does, within a second
// whatever it is doing (an error box, which SDL shows in a child process on X11, is closed
// first); a lost X server ends it at once. Either way the journal is written out. A page
// and Windows have no such stops (system/linux/OutsideStops.cpp has them).

#include <functional>
#include <memory>

class TOutsideStops {
public:
    struct THandlers {
        // From another thread: end the game as its close button does.
        std::function<void()> Close;
        // The game did not end in time, or cannot go on: write out what must be, with no
        // box, from whichever thread; the exit status.
        std::function<int()> Abandon;
    };

    // Before any other thread starts, so that only this one hears the signals.
    explicit TOutsideStops(THandlers handlers);
    // The game has ended by itself: no stop comes after this.
    ~TOutsideStops();
    TOutsideStops(const TOutsideStops&) = delete;
    TOutsideStops& operator=(const TOutsideStops&) = delete;

    // Once the display is open: a lost X server ends the game through Abandon.
    void WatchDisplay();
    // Whether a signal asked the game to end.
    bool Requested() const;

private:
    struct TWatch;
    std::unique_ptr<TWatch> Watch;
};
