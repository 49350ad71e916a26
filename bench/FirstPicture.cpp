// brenol-first-picture PROGRAM [ARGS...]: starts PROGRAM on $DISPLAY and prints how many
// milliseconds pass from its start until the middle of the screen is no longer black, and
// its resident memory, now and at its peak, once it has shown its picture for two seconds. For
// comparing the game's start with a minimal SDL program's (bench/startup.sh).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool MiddleIsBlack(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, attributes.width / 2 - 32, attributes.height / 2 - 32,
                              64, 64, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return true;
    }
    bool black = true;
    for (int y = 0; y < 64 && black; ++y) {
        for (int x = 0; x < 64 && black; ++x) {
            black = (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
        }
    }
    XDestroyImage(image);
    return black;
}

// A field of /proc/PID/status in kB: VmRSS, what it holds now, or VmHWM, its peak.
long MemoryKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brenol-first-picture PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "brenol-first-picture: no display\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double ms = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (!MiddleIsBlack(display)) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long resident = MemoryKb(child, "VmRSS");
    const long peak = MemoryKb(child, "VmHWM");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "brenol-first-picture: %s showed nothing within 20 s\n", argv[1]);
        return 1;
    }
    std::printf("first picture %.1f ms, resident %ld kB, peak %ld kB\n", ms, resident, peak);
    return 0;
}
