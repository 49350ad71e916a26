#include "app/GameJournal.h"

#include "app/Console.h"
#include "platform/DriverTap.h"
#include "platform/FileNames.h"
#include "trace/GameTrace.h"
#include "trace/Journal.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

struct TGameJournal::TFiles {
    std::unique_ptr<std::ofstream> Recording;
    std::unique_ptr<std::ofstream> Tracing;
    std::unique_ptr<TJournal> Journal;
    std::unique_ptr<TGameTrace> Trace;
    std::unique_ptr<TDriverTap> Tap;
};

namespace {

// The file name asks to be written; false, with the reason on standard error, when it
// cannot be.
bool OpenForWriting(const std::string& name, const char* what,
                    std::unique_ptr<std::ofstream>& file) {
    if (name.empty()) {
        return true;
    }
    // Named in UTF-8 on every system, and written with '\n' line ends, which the simulator
    // reads wherever the game was played.
    file = std::make_unique<std::ofstream>(Utf8Path(name), std::ios::trunc | std::ios::binary);
    if (*file) {
        return true;
    }
    ReportStartError(std::string("cannot write ") + what + " " + name + ": " +
                     std::strerror(errno));
    return false;
}

} // namespace

TGameJournal::TGameJournal() : Files(std::make_unique<TFiles>()) {}

TGameJournal::~TGameJournal() {
    // The tap goes before the listeners it tells.
    Files->Tap.reset();
    Files->Trace.reset();
    Files->Journal.reset();
}

bool TGameJournal::Open(const TGameOptions& options) {
    if (!OpenForWriting(options.RecordFile, "the recording", Files->Recording) ||
        !OpenForWriting(options.TraceFile, "the trace", Files->Tracing)) {
        return false;
    }
    if (Files->Recording) {
        Files->Journal = std::make_unique<TJournal>(*Files->Recording);
    }
    if (Files->Tracing) {
        Files->Trace = std::make_unique<TGameTrace>(*Files->Tracing);
    }
    return true;
}

TDriver& TGameJournal::InFront(TDriver& driver) {
    if (!Files->Journal && !Files->Trace) {
        return driver;
    }
    Files->Tap = std::make_unique<TDriverTap>(driver);
    if (Files->Journal) {
        Files->Tap->Listen(*Files->Journal);
    }
    if (Files->Trace) {
        Files->Tap->Listen(*Files->Trace);
    }
    return *Files->Tap;
}

void TGameJournal::Watch(const TApplication& app, const TForm1& form) {
    if (Files->Trace) {
        Files->Trace->Watch(app, &form);
    }
}

void TGameJournal::Finish() {
    if (Files->Journal) {
        Files->Journal->Finish();
    }
    if (Files->Trace) {
        Files->Trace->Writer().Flush();
    }
}
