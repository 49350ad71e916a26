// The stops of a POSIX system: the signals that ask a program to end are taken by a thread of
// their own (blocked everywhere else), and Xlib's handler of a lost connection ends the game
// instead of exiting with the files unwritten; a wake-up sent to a window already gone is
// not an error that ends it.

#include "program/OutsideStops.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The game ends within a second of a signal: this long it may take to end by itself.
constexpr std::chrono::milliseconds OwnEndTime{800};

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// SDL's error box on X11 runs in a child of the thread that shows it, the loop's: ended, it
// gives the loop back to the game. The game has no other children by then.
void EndChildren(pid_t loopThread) {
    std::ifstream children("/proc/self/task/" + std::to_string(loopThread) + "/children");
    for (pid_t child = 0; children >> child;) {
        kill(child, SIGKILL);
    }
}

} // namespace

struct TOutsideStops::TWatch {
    explicit TWatch(THandlers handlers) : Handlers(std::move(handlers)) {}

    // The signal thread.
    void Run() {
        const sigset_t set = StopSignals();
        int signal = 0;
        // The first signal stops the game; it has ended, or been stopped, after it.
        if (sigwait(&set, &signal) == 0) {
            std::unique_lock<std::mutex> hold(Lock);
            if (Leaving) {
                return;
            }
            Requested = true;
            hold.unlock();
            Handlers.Close();
            EndChildren(LoopThread);
            hold.lock();
            if (Changed.wait_for(hold, OwnEndTime, [this] { return Leaving; })) {
                return;
            }
            // Busy beyond the time (a long bonus count, say): stopped where it stands.
            EndChildren(LoopThread);
            std::fprintf(stderr, "brenol: stopped by a signal (%s) while busy\n",
                         strsignal(signal));
            _exit(Handlers.Abandon());
        }
    }

    const THandlers Handlers;
    const pid_t LoopThread = getpid();
    std::mutex Lock;
    std::condition_variable Changed;
    bool Leaving = false;
    std::atomic<bool> Requested{false};
    std::thread Thread;
};

namespace {

// Xlib's handler is a plain function with no data of ours: the one game of the process.
const TOutsideStops::THandlers* DisplayWatch = nullptr;
pid_t DisplayOwner = 0;

int DisplayLost(void*) {
    if (getpid() != DisplayOwner) {
        // SDL's error box, in a child process of ours: the game itself tells the loss.
        _exit(1);
    }
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "brenol: lost the connection to the X server %s\n",
                 name != nullptr ? name : "");
    // After the game has ended (as SDL closes the window) there is nothing left to write.
    const int status = DisplayWatch != nullptr ? DisplayWatch->Abandon() : 1;
    _exit(status != 0 ? status : 1);
}

// The part of Xlib's XErrorEvent that says what failed, as Xlib lays it out.
struct TXlibError {
    int Type;
    void* Display;
    unsigned long ResourceId;
    unsigned long Serial;
    unsigned char ErrorCode;
    unsigned char RequestCode;
    unsigned char MinorCode;
};
using TXlibErrorHandler = int (*)(void*, TXlibError*);
TXlibErrorHandler EarlierErrorHandler = nullptr;

// SDL wakes its waiting loop from another thread by an event sent to the game's window, which
// may be gone by then as the game closes; Xlib's own handler would exit 1 for that. Any
// other error goes where it went before.
int XlibErrorSeen(void* display, TXlibError* error) {
    constexpr unsigned char BadWindow = 3;
    constexpr unsigned char SendEvent = 25;
    if (error->ErrorCode == BadWindow && error->RequestCode == SendEvent) {
        return 0;
    }
    return EarlierErrorHandler != nullptr ? EarlierErrorHandler(display, error) : 0;
}

} // namespace

TOutsideStops::TOutsideStops(THandlers handlers)
    : Watch(std::make_unique<TWatch>(std::move(handlers))) {
    // Every thread made from here on inherits the mask, SDL's and the sound server's too.
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    Watch->Thread = std::thread([watch = Watch.get()] { watch->Run(); });
}

TOutsideStops::~TOutsideStops() {
    {
        const std::lock_guard<std::mutex> hold(Watch->Lock);
        Watch->Leaving = true;
    }
    Watch->Changed.notify_all();
    pthread_kill(Watch->Thread.native_handle(), SIGTERM);
    Watch->Thread.join();
    if (DisplayWatch == &Watch->Handlers) {
        DisplayWatch = nullptr;
    }
}

void TOutsideStops::WatchDisplay() {
    // SDL loads Xlib when it plays on an X server; where it has not, there is none to lose.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using THandler = int (*)(void*);
    using TSetHandler = THandler (*)(THandler);
    if (const auto set = reinterpret_cast<TSetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        DisplayWatch = &Watch->Handlers;
        DisplayOwner = Watch->LoopThread;
        set(&DisplayLost);
    }
    using TSetErrorHandler = TXlibErrorHandler (*)(TXlibErrorHandler);
    if (const auto set = reinterpret_cast<TSetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        EarlierErrorHandler = set(&XlibErrorSeen);
    }
    dlclose(xlib);
}

bool TOutsideStops::Requested() const {
    return Watch->Requested;
}
