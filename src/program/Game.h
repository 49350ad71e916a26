#pragma once
// The game and what runs it on the SDL driver: the driver, the replay of a recording if one
// is to be watched, the journal the player asked for, what stops it from outside, and the
// application, made in that order (the stops first of all, before SDL's threads) and freed
// in the reverse.

#include "program/CommandLine.h"
#include "program/GameJournal.h"
#include "program/OutsideStops.h"

#include <atomic>
#include <memory>

class TApplication;
class TDriverTap;
class TForwardingDriver;
class TReplay;
class TSdlDriver;
class TTimedemo;

class TGame {
public:
    TGame();
    // The journal is written out before the game is freed.
    ~TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // ExitPlayed once the main form is made, else the exit status, with the reason on
    // standard error.
    int Start(const TGameOptions& options);
    TApplication& App() { return *Application; }
    // One turn of the loop: a step of the game, or of its replay; false once it has ended.
    bool Step();
    // The loop has ended: the journal is written out; the program's exit status.
    int Finish();

private:
    std::unique_ptr<TSdlDriver> Driver;
    // The driver as the signals' thread may reach it, once it is made.
    std::atomic<TSdlDriver*> Closable{nullptr};
    std::unique_ptr<TReplay> Replay;
    // A timed replay counts the pictures shown at a tap of its own.
    std::unique_ptr<TDriverTap> TimedTap;
    std::unique_ptr<TTimedemo> Timedemo;
    TGameJournal Journal;
    std::unique_ptr<TOutsideStops> Stops;
    // What the application's error boxes say after the message.
    std::unique_ptr<TForwardingDriver> WayOut;
    std::unique_ptr<TApplication> Application;
};
