// The journal of a game heard at its driver: the script it writes replays the game exactly,
// its trace record for record, keys released without a message included, in the simulator
// and in the game's own replay.

#include "trace/Journal.h"
#include "drivers/headless/HeadlessRig.h"
#include "platform/VirtualKeys.h"
#include "program/CommandLine.h"
#include "program/Replay.h"
#include "trace/GameTrace.h"

#include "Simulator.h"
#include "game/uBrenol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The frames a trace holds.
std::size_t FrameCount(const std::string& trace) {
    std::size_t frames = 0;
    for (std::size_t at = trace.find("\"type\":\"frame\""); at != std::string::npos;
         at = trace.find("\"type\":\"frame\"", at + 1)) {
        ++frames;
    }
    return frames;
}

TEST(Journal, TheScriptItWritesReplaysTheGameFrameForFrame) {
    std::ostringstream script, trace;
    {
        // The game as a player plays it, on a driver whose clock jumps unevenly, heard at the
        // tap as the real game is.
        const TCurrentFolder folder(BRENOL_DATA_DIR);
        TJournal journal(script, VersionText());
        TGameTrace gameTrace(trace);
        THeadlessRig rig;
        THeadlessDriver& driver = rig.Driver;
        driver.SetSeed(4242);
        driver.SetClock(5000);
        rig.Tap.Listen(journal);
        rig.Tap.Listen(gameTrace);
        rig.App.CreateForm(Form1);
        gameTrace.Watch(rig.App, Form1);
        rig.App.ShowMainForm();
        const auto play = [&](int steps, std::uint32_t ms) {
            for (int i = 0; i < steps && rig.Step(ms); ++i) {
            }
        };
        play(3, 7);
        driver.KeyDown(VK_SPACE);
        driver.KeyUp(VK_SPACE);
        play(40, 5);
        driver.KeyDown(VK_RIGHT);
        play(30, 11);
        // The window lost the focus: the key is up, and no message says so.
        driver.Keyboard().ReleaseAll();
        play(20, 13);
        driver.KeyDown(VK_UP);
        driver.KeyUp(VK_UP);
        driver.KeyDown(VK_CONTROL);
        play(25, 9);
        driver.KeyUp(VK_CONTROL);
        driver.KeyDown(VK_ESCAPE);
        play(40, 9);
        ASSERT_TRUE(rig.App.Terminated());
        journal.Finish();
    }
    ASSERT_GT(FrameCount(trace.str()), 20u);

    std::ostringstream replay, errors;
    std::istringstream recorded(script.str());
    {
        const TCurrentFolder folder(BRENOL_DATA_DIR);
        TSimulator simulator(replay, std::filesystem::temp_directory_path());
        ASSERT_EQ(simulator.Run(recorded, errors), 0) << errors.str();
    }
    // Every record, phases and the close included, as each side's clock stamps it.
    EXPECT_EQ(replay.str(), trace.str()) << script.str();

    // The window's replay, here on a headless screen as fast as it shows the frames: the
    // game steps as the simulator steps it.
    std::ostringstream watched;
    {
        const TCurrentFolder folder(BRENOL_DATA_DIR);
        std::istringstream recording(script.str());
        THeadlessDriver screen;
        TReplay replayer(ReadRecording(recording), screen, TReplayPace::AsFastAsShown);
        TDriverTap tap(replayer.Driver());
        TGameTrace gameTrace(watched);
        tap.Listen(gameTrace);
        // The game may reach the application while it is freed.
        struct TRestore {
            TApplication* const Was = Application;
            ~TRestore() { Application = Was; }
        } restore;
        TApplication app(tap);
        Application = &app;
        app.CreateForm(Form1);
        gameTrace.Watch(app, Form1);
        app.ShowMainForm();
        while (replayer.Step(app)) {
        }
        EXPECT_FALSE(replayer.EndedByPlayer());
        EXPECT_TRUE(screen.FormShown);
    }
    EXPECT_EQ(watched.str(), trace.str());
    EXPECT_TRUE(script.str().starts_with("recording " + VersionText() + " ")) << script.str();
    EXPECT_NE(script.str().find("\nseed 4242\nstart\n"), std::string::npos) << script.str();
    EXPECT_TRUE(script.str().ends_with("\nend\n")) << script.str();
    EXPECT_NE(trace.str().find("\"phase\":\"closed\""), std::string::npos)
        << "the trace ends with the loop, as the simulator's does";
}

} // namespace
