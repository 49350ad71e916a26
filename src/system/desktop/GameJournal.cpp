#include "program/GameJournal.h"

#include "platform/DriverTap.h"
#include "platform/FileNames.h"
#include "platform/WrittenFile.h"
#include "program/CommandLine.h"
#include "program/Console.h"
#include "trace/GameTrace.h"
#include "trace/Journal.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {

// Every whole step is on disk this soon after it happened.
constexpr std::chrono::seconds FlushEvery{1};

// A file the player asked to be written, whose every write is checked.
struct TJournalFile {
    std::string Name;
    // "recording" or "trace".
    const char* What = "";
    TWrittenFile File;
    bool Failed = false;
    // Why it failed, until it is told.
    std::optional<std::string> Untold;

    std::ostream& Stream() { return File.Stream(); }
    // The reason for a failure, once it shows in the stream's state.
    void Check() {
        if (!Failed && !Stream()) {
            Failed = true;
            Untold = "the " + std::string(What) + " " + PrintableLine(Name) +
                     " is incomplete: it could not be written (" + std::strerror(errno) + ")";
        }
    }
};

} // namespace

// The listener the tap tells: it tells the journal and the trace under a lock, so that the
// game can be stopped from another thread with both written out, and keeps them on disk.
struct TGameJournal::TFiles : TDriverListener {
    std::optional<TJournalFile> Recording;
    std::optional<TJournalFile> Tracing;
    std::unique_ptr<TJournal> Journal;
    std::unique_ptr<TGameTrace> Trace;
    std::unique_ptr<TDriverTap> Tap;
    // The driver behind the tap: its error box tells a failed write.
    TDriver* Behind = nullptr;

    std::mutex Lock;
    // Once finished nothing more is written, whichever thread finished it.
    bool Finished = false;
    std::chrono::steady_clock::time_point Flushed = std::chrono::steady_clock::now();

    template <class F> void Tell(F&& event) {
        const std::lock_guard<std::mutex> hold(Lock);
        if (Finished) {
            return;
        }
        for (TDriverListener* listener : {static_cast<TDriverListener*>(Journal.get()),
                                          static_cast<TDriverListener*>(Trace.get())}) {
            if (listener != nullptr) {
                event(*listener);
            }
        }
    }

    // Under the lock.
    void Flush() {
        Flushed = std::chrono::steady_clock::now();
        if (Journal) {
            Journal->Flush();
            Recording->Check();
        }
        if (Trace) {
            Trace->Writer().Flush();
            Tracing->Check();
        }
    }

    // Failures not yet told, each once: in the error box as well when inBox.
    void TellFailures(bool inBox) {
        std::array<std::optional<std::string>, 2> untold;
        {
            const std::lock_guard<std::mutex> hold(Lock);
            for (std::size_t i = 0; i < 2; ++i) {
                std::optional<TJournalFile>& file = i == 0 ? Recording : Tracing;
                if (file) {
                    untold[i] = std::exchange(file->Untold, std::nullopt);
                }
            }
        }
        for (const std::optional<std::string>& failure : untold) {
            if (!failure) {
                continue;
            }
            // The box writes its text on standard error too.
            if (inBox && Behind != nullptr) {
                std::string text = *failure;
                text[0] = 'T';
                Behind->ShowError(text);
            } else {
                std::fprintf(stderr, "brenol: %s\n", failure->c_str());
            }
        }
    }

    void SeedRead(std::uint32_t seed) override {
        Tell([&](TDriverListener& l) { l.SeedRead(seed); });
    }
    void ClockRead(std::uint32_t clock) override {
        Tell([&](TDriverListener& l) { l.ClockRead(clock); });
    }
    void StepBegan() override {
        Tell([&](TDriverListener& l) { l.StepBegan(); });
    }
    void MessageTaken(const TMessage& message, const TKeyboard& keys) override {
        Tell([&](TDriverListener& l) { l.MessageTaken(message, keys); });
    }
    void MessagesDone(const TKeyboard& keys) override {
        Tell([&](TDriverListener& l) { l.MessagesDone(keys); });
    }
    void StepEnded(TStepEnd end) override {
        Tell([&](TDriverListener& l) { l.StepEnded(end); });
        {
            const std::lock_guard<std::mutex> hold(Lock);
            // Before a wait, which may be long, and at least once a second in play.
            if (!Finished && (end != TStepEnd::Yielded ||
                              std::chrono::steady_clock::now() - Flushed >= FlushEvery)) {
                Flush();
            }
        }
        // The end of the game tells them as it ends.
        if (end != TStepEnd::LoopEnded) {
            TellFailures(true);
        }
    }
    void Presented(const TSurface& visible) override {
        Tell([&](TDriverListener& l) { l.Presented(visible); });
    }
    void SoundCalled(std::string_view fileName, TSoundCall call) override {
        Tell([&](TDriverListener& l) { l.SoundCalled(fileName, call); });
    }
    void ErrorShown(const std::string& message) override {
        Tell([&](TDriverListener& l) { l.ErrorShown(message); });
    }
};

namespace {

// The file name asks to be written; false, with the reason on standard error, when it
// cannot be: then the file is not kept, and nothing more is said of it.
bool OpenToWrite(const std::string& name, const char* what, std::optional<TJournalFile>& file) {
    if (name.empty()) {
        return true;
    }
    file.emplace();
    file->Name = name;
    file->What = what;
    // Named in UTF-8 on every system, and written with '\n' line ends, which the simulator
    // reads wherever the game was played.
    const std::optional<std::string> refused = file->File.Open(name);
    if (!refused) {
        return true;
    }
    file.reset();
    ReportStartError(std::string("cannot write the ") + what + " " + PrintableLine(name) + ": " +
                     *refused);
    return false;
}

} // namespace

TGameJournal::TGameJournal() : Files(std::make_unique<TFiles>()) {}

TGameJournal::~TGameJournal() {
    // The tap goes before the listeners it tells.
    Files->Tap.reset();
}

bool TGameJournal::Open(const TGameOptions& options) {
    if (!OpenToWrite(options.RecordFile, "recording", Files->Recording) ||
        !OpenToWrite(options.TraceFile, "trace", Files->Tracing)) {
        // The recording opened is let go, and another game may have it.
        Files->Recording.reset();
        return false;
    }
    if (Files->Recording) {
        Files->Journal = std::make_unique<TJournal>(Files->Recording->Stream(), VersionText());
    }
    if (Files->Tracing) {
        Files->Trace = std::make_unique<TGameTrace>(Files->Tracing->Stream());
    }
    return true;
}

TDriver& TGameJournal::InFront(TDriver& driver) {
    if (!Files->Journal && !Files->Trace) {
        return driver;
    }
    Files->Behind = &driver;
    Files->Tap = std::make_unique<TDriverTap>(driver);
    Files->Tap->Listen(*Files);
    return *Files->Tap;
}

void TGameJournal::Watch(const TApplication& app, const TForm1& form) {
    if (Files->Trace) {
        Files->Trace->Watch(app, &form);
    }
}

bool TGameJournal::Finish(bool inBox) {
    bool whole = true;
    {
        const std::lock_guard<std::mutex> hold(Files->Lock);
        if (!Files->Finished) {
            Files->Finished = true;
            if (Files->Journal) {
                Files->Journal->Finish();
            }
            Files->Flush();
            for (std::optional<TJournalFile>* file : {&Files->Recording, &Files->Tracing}) {
                if (*file) {
                    (*file)->File.Close();
                    (*file)->Check();
                }
            }
        }
        for (std::optional<TJournalFile>* file : {&Files->Recording, &Files->Tracing}) {
            whole = whole && !(*file && (*file)->Failed);
        }
    }
    Files->TellFailures(inBox);
    return whole;
}
