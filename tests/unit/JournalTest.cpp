// The journal of a game heard at its driver: the script it writes replays the game exactly,
// frame for frame, keys released without a message included.

#include "trace/Journal.h"
#include "platform/DriverTap.h"
#include "platform/VirtualKeys.h"
#include "platform/drivers/headless/HeadlessRig.h"

#include "Simulator.h"
#include "app/uBrenol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FrameLines(const std::string& trace) {
    std::vector<std::string> frames;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"type\":\"frame\"") != std::string::npos) {
            frames.push_back(line);
        }
    }
    return frames;
}

TEST(Journal, TheScriptItWritesReplaysTheGameFrameForFrame) {
    std::ostringstream script, trace;
    {
        // The game as a player plays it, on a driver whose clock jumps unevenly.
        const TCurrentFolder folder(BRENOL_DATA_DIR);
        THeadlessDriver driver;
        driver.SetSeed(4242);
        driver.SetClock(5000);
        TJournal journal(&script, &trace);
        TDriverTap tap(driver, journal);
        TApplication app(tap);
        TApplication* const previous = Application;
        Application = &app;
        app.CreateForm(Form1);
        journal.Watch(app, *Form1);
        app.ShowMainForm();
        const auto play = [&](int steps, std::uint32_t ms) {
            for (int i = 0; i < steps && !app.Terminated(); ++i) {
                driver.Advance(ms);
                app.Step();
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
        ASSERT_TRUE(app.Terminated());
        journal.Finish();
        Application = previous;
    }
    const std::vector<std::string> played = FrameLines(trace.str());
    ASSERT_GT(played.size(), 20u);

    std::ostringstream replay, errors;
    std::istringstream recorded(script.str());
    {
        const TCurrentFolder folder(BRENOL_DATA_DIR);
        TSimulator simulator(replay, std::filesystem::temp_directory_path());
        ASSERT_EQ(simulator.Run(recorded, errors), 0) << errors.str();
    }
    EXPECT_EQ(FrameLines(replay.str()), played) << script.str();
    EXPECT_NE(script.str().find("seed 4242\nstart\n"), std::string::npos) << script.str();
}

} // namespace
