/*
 * Writes the events of each step as script lines that can be replayed. Between StepBegan and
 * StepEnded, key and close commands gather in Commands and the first clock reading in StepClock;
 * StepEnded then writes them before a "step" line, or merely counts a step that had neither.
 * WriteLine puts out that count first, which keeps the lines in the order of play.
 */
#include "trace/Journal.h"

#include "platform/Keyboard.h"
#include "trace/KeyNames.h"

TJournal::TJournal(std::ostream& script, std::string_view madeBy) : Script(script) {
    Script << "recording " << madeBy << "  # a game as it was played; brenol-sim replays it\n";
}

TJournal::~TJournal() {
    Finish();
}

void TJournal::Finish() {
    // The destructor comes here again after an explicit Finish; the flag keeps "end" from being
    // written twice.
    if (Finished) {
        return;
    }
    Finished = true;
    WriteLine("end");
    Script.flush();
}

void TJournal::Flush() {
    if (!Finished) {
        WriteBareSteps();
    }
    Script.flush();
}

void TJournal::SeedRead(std::uint32_t seed) {
    if (!Seed) {
        Seed = seed;
    }
}

void TJournal::ClockRead(std::uint32_t clock) {
    // Later readings in the same step are dropped, since a replayed step is set up from its first
    // one alone.
    if (InStep && !StepClock) {
        StepClock = clock;
    }
}

void TJournal::StepBegan() {
    InStep = true;
    Commands.clear();
    StepClock.reset();
    if (!Started) {
        // The game was activated before its first step: its seed is known now.
        Started = true;
        if (Seed) {
            WriteLine("seed " + std::to_string(*Seed));
        }
        WriteLine("start");
    }
}

void TJournal::MessageTaken(const TMessage& message, const TKeyboard& keys) {
    switch (message.Kind) {
    case TMessage::TKind::KeyDown:
        Commands.push_back("key " + KeyName(message.Key));
        Down[message.Key & 0xFF] = true;
        break;
    case TMessage::TKind::KeyUp:
        Commands.push_back("release " + KeyName(message.Key));
        Down[message.Key & 0xFF] = false;
        break;
    case TMessage::TKind::Close:
        Commands.emplace_back("close");
        break;
    case TMessage::TKind::Quit:
        break;
    }
    ReleaseSilently(keys);
}

void TJournal::ReleaseSilently(const TKeyboard& keys) {
    for (std::size_t key = 0; key < Down.size(); ++key) {
        if (Down[key] && !keys.IsDown(static_cast<std::uint16_t>(key))) {
            Commands.push_back("release " + KeyName(static_cast<std::uint16_t>(key)));
            Down[key] = false;
        }
    }
}

void TJournal::StepEnded(TStepEnd end) {
    InStep = false;
    // A step that only waited changed nothing: the next one may come at any clock.
    if (end == TStepEnd::Waited && Commands.empty() && !StepClock) {
        return;
    }
    // Three such steps in a row become a single "step 3" once another line or a Flush needs them
    // written.
    if (Commands.empty() && !StepClock) {
        ++BareSteps;
        return;
    }
    for (const std::string& command : Commands) {
        WriteLine(command);
    }
    if (StepClock) {
        // The subtraction wraps in unsigned arithmetic and the result is written signed: a reading
        // of 0 becomes "clock -1", which is within the range ParseRecordedCommand accepts.
        WriteLine("clock " + std::to_string(static_cast<std::int32_t>(*StepClock - 1)));
    }
    WriteLine("step");
}

void TJournal::WriteBareSteps() {
    if (BareSteps > 0) {
        Script << "step " << BareSteps << '\n';
        BareSteps = 0;
    }
}

void TJournal::WriteLine(const std::string& line) {
    WriteBareSteps();
    Script << line << '\n';
}
