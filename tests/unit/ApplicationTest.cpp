// The message loop: one idle handler or none and its done flag, key-down messages to the
// main form, closing, and errors caught by the default error handler.

#include "drivers/headless/HeadlessRig.h"

#include "platform/Form.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TApplication& application) : TForm(application) {
        OnActivate = TNotifyEvent(this, &TProbeForm::Activated);
        OnKeyDown = TKeyEvent(this, &TProbeForm::KeyDown);
    }

    void Activated(TObject*) { ++Activations; }
    void KeyDown(TObject*, std::uint16_t& key, TShiftState) {
        Keys.push_back(key);
        if (key == VK_ESCAPE) {
            Close();
        }
        if (key == 'T') {
            throw std::runtime_error("thrown by a key handler");
        }
        if (key == 'M') {
            throw std::bad_alloc();
        }
    }
    void IdleDone(TObject*, bool& done) {
        ++IdleCalls;
        done = true;
    }
    void IdleAgain(TObject*, bool& done) {
        ++IdleCalls;
        done = false;
    }
    void IdleThrows(TObject*, bool& done) {
        done = false;
        throw std::runtime_error("thrown by an idle handler");
    }
    // Replaces itself with the second handler, as the game's phases do.
    void IdleSwaps(TObject*, bool& done) {
        done = false;
        Application->OnIdle = TIdleEvent(this, &TProbeForm::IdleAgain);
    }

    int Activations = 0;
    int IdleCalls = 0;
    std::vector<std::uint16_t> Keys;
};

class TMessageLoop : public ::testing::Test {
protected:
    THeadlessRig Rig;
    TProbeForm* Form = Rig.App.CreateForm<TProbeForm>();
};

TEST_F(TMessageLoop, TheMainFormIsActivatedOnceWhenFirstShown) {
    EXPECT_EQ(Rig.App.MainForm(), Form);
    EXPECT_EQ(Form->Activations, 0);
    EXPECT_EQ(Form->Handle(), 0u);
    Rig.App.ShowMainForm();
    Rig.App.ShowMainForm();
    EXPECT_EQ(Form->Activations, 1);
    EXPECT_NE(Form->Handle(), 0u);
}

TEST_F(TMessageLoop, TheDoneFlagStartsTrueAndTellsWhetherToWait) {
    EXPECT_TRUE(Rig.App.Idle()) << "no handler: the loop waits";
    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleDone);
    EXPECT_TRUE(Rig.App.Idle());
    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleAgain);
    EXPECT_FALSE(Rig.App.Idle()) << "left false: called again at once";
    EXPECT_EQ(Form->IdleCalls, 2);
    Rig.App.OnIdle = {};
    EXPECT_TRUE(Rig.App.Idle());
    EXPECT_EQ(Form->IdleCalls, 2);

    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleSwaps);
    Rig.App.Idle();
    EXPECT_EQ(Rig.App.OnIdle, TIdleEvent(Form, &TProbeForm::IdleAgain));
    EXPECT_NE(Rig.App.OnIdle, TIdleEvent(Form, &TProbeForm::IdleSwaps));
}

TEST_F(TMessageLoop, KeysReachTheMainFormOneAtATimeAndCloseEndsTheLoop) {
    Rig.App.ShowMainForm();
    Rig.Driver.KeyDown(VK_LEFT);
    Rig.Driver.KeyUp(VK_LEFT);
    Rig.Driver.KeyDown(VK_SPACE);
    EXPECT_TRUE(Rig.App.ProcessMessages());
    EXPECT_EQ(Form->Keys, (std::vector<std::uint16_t>{VK_LEFT, VK_SPACE}));

    Form->OnKeyDown = {};
    Rig.Driver.KeyDown(VK_RIGHT);
    EXPECT_TRUE(Rig.App.ProcessMessages()) << "no handler: the key is dropped";
    Form->OnKeyDown = TKeyEvent(Form, &TProbeForm::KeyDown);

    // Closing posts the end; the messages before it are still handled.
    Rig.Driver.KeyDown(VK_ESCAPE);
    EXPECT_FALSE(Rig.App.ProcessMessages());
    EXPECT_TRUE(Rig.App.Terminated());
    EXPECT_EQ(Form->Keys.back(), VK_ESCAPE);
}

TEST_F(TMessageLoop, ClosingTheWindowClosesTheMainForm) {
    Rig.App.ShowMainForm();
    Rig.Driver.PostClose();
    EXPECT_FALSE(Rig.App.ProcessMessages());
}

TEST_F(TMessageLoop, ErrorsAreShownAndTheLoopGoesOn) {
    Rig.App.ShowMainForm();
    Rig.Driver.KeyDown('T');
    Rig.Driver.KeyDown('M');
    Rig.Driver.KeyDown(VK_UP);
    EXPECT_TRUE(Rig.App.ProcessMessages());
    EXPECT_EQ(Form->Keys, (std::vector<std::uint16_t>{'T', 'M', VK_UP}));

    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleThrows);
    EXPECT_FALSE(Rig.App.Idle()) << "the flag as the handler left it";
    // Memory that ran out is named, not left to its own words, "std::bad_alloc".
    EXPECT_EQ(Rig.Driver.Errors,
              (std::vector<std::string>{"thrown by a key handler", "not enough memory to go on",
                                        "thrown by an idle handler"}));
    EXPECT_FALSE(Rig.App.Terminated());
}

// What watches the game hears each step whole at the tap, from its first look for a message
// to its wait, its yield or the quit message, and nothing once the loop has ended.
TEST_F(TMessageLoop, TheTapMarksEachStepAndTellsNothingAfterTheLoop) {
    struct TSteps : TDriverListener {
        std::string Heard;
        void StepBegan() override { Heard += '['; }
        void MessageTaken(const TMessage&, const TKeyboard&) override { Heard += 'm'; }
        void StepEnded(TStepEnd end) override {
            Heard += end == TStepEnd::Waited    ? "]wait "
                     : end == TStepEnd::Yielded ? "]yield "
                                                : "]end";
        }
        void ErrorShown(const std::string&) override { Heard += 'e'; }
    } steps;
    Rig.Tap.Listen(steps);
    Rig.App.ShowMainForm();
    Rig.Step();
    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleAgain);
    Rig.Driver.KeyDown(VK_LEFT);
    Rig.Step();
    // Escape closes the form: its quit message ends the loop within the step.
    Rig.Driver.KeyDown(VK_ESCAPE);
    EXPECT_FALSE(Rig.Step());
    Rig.App.Driver().ShowError("after the loop");
    EXPECT_EQ(steps.Heard, "[]wait [m]yield [mm]end");
}

// A step: every waiting message first, then the idle handler once, then a wait only when
// the handler is done; the loop that Run and the simulator turn.
TEST_F(TMessageLoop, AStepDispatchesTheMessagesThenIdlesOnceThenWaitsIfDone) {
    Rig.App.ShowMainForm();
    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleAgain);
    Rig.Driver.KeyDown(VK_LEFT);
    Rig.Driver.KeyDown(VK_RIGHT);
    EXPECT_TRUE(Rig.App.Step());
    EXPECT_EQ(Form->Keys, (std::vector<std::uint16_t>{VK_LEFT, VK_RIGHT}));
    EXPECT_EQ(Form->IdleCalls, 1);
    EXPECT_EQ(Rig.Driver.Yields, 1u);
    EXPECT_EQ(Rig.Driver.Waits, 0u);

    Rig.App.OnIdle = TIdleEvent(Form, &TProbeForm::IdleDone);
    EXPECT_TRUE(Rig.App.Step());
    EXPECT_EQ(Form->IdleCalls, 2);
    EXPECT_EQ(Rig.Driver.Waits, 1u);

    // The end comes with the messages: no idle call after it.
    Rig.Driver.KeyDown(VK_ESCAPE);
    EXPECT_FALSE(Rig.App.Step());
    EXPECT_EQ(Form->IdleCalls, 2);
    EXPECT_FALSE(Rig.Step()) << "a loop that has ended takes no more steps";
}

TEST_F(TMessageLoop, RunReturnsWhenTheMainFormCloses) {
    Rig.Driver.KeyDown(VK_ESCAPE);
    Rig.App.Run();
    EXPECT_EQ(Form->Activations, 1);
    EXPECT_TRUE(Rig.App.Terminated());
}

TEST_F(TMessageLoop, TheCursorOfTheFormShowsOrHidesThePointer) {
    Form->SetCursor(crNone);
    EXPECT_FALSE(Rig.Driver.CursorVisible);
    EXPECT_EQ(Form->Cursor(), crNone);
    Form->SetCursor(crDefault);
    EXPECT_TRUE(Rig.Driver.CursorVisible);
}

// ---------------------------------------------------------------------------------------

TEST(Keyboard, DownAndPressedSinceTheLastQuery) {
    TKeyboard keys;
    EXPECT_EQ(keys.Query(VK_LEFT), 0);
    keys.Press(VK_LEFT);
    EXPECT_EQ(keys.Query(VK_LEFT), static_cast<std::int16_t>(0x8001));
    EXPECT_EQ(keys.Query(VK_LEFT), static_cast<std::int16_t>(0x8000)) << "held, latch read";
    keys.Release(VK_LEFT);
    EXPECT_EQ(keys.Query(VK_LEFT), 0);

    // A tap between two queries is seen once.
    keys.Press(VK_RIGHT);
    keys.Release(VK_RIGHT);
    EXPECT_EQ(keys.Query(VK_RIGHT), 1);
    EXPECT_EQ(keys.Query(VK_RIGHT), 0);

    // Either Ctrl key is Ctrl.
    keys.Press(VK_RCONTROL);
    EXPECT_EQ(keys.Query(VK_CONTROL), static_cast<std::int16_t>(0x8001));
    keys.Press(VK_LCONTROL);
    keys.Release(VK_RCONTROL);
    EXPECT_EQ(keys.Query(VK_CONTROL), static_cast<std::int16_t>(0x8001));
    keys.ReleaseAll();
    EXPECT_EQ(keys.Query(VK_CONTROL), 0) << "a key released elsewhere is not down";
    EXPECT_EQ(keys.Query(999), 0);
}

TEST(Random, ReproducibleAndUniformInItsRange) {
    TRandom a, b;
    a.SetSeed(42);
    b.SetSeed(42);
    std::vector<int> counts(10);
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t value = a.Next(10);
        ASSERT_EQ(value, b.Next(10));
        ASSERT_TRUE(value >= 0 && value < 10) << value;
        ++counts[static_cast<std::size_t>(value)];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, 10000, 500);
    }
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-5), 0);
    a.SetSeed(7);
    b.SetSeed(8);
    EXPECT_NE(a.Next(1 << 30), b.Next(1 << 30));
}

TEST(Clock, DifferencesAreDefinedAcrossTheWrap) {
    EXPECT_EQ(ClockDiff(5, 0xFFFFFFFBu), 10);
    EXPECT_EQ(ClockDiff(0xFFFFFFFBu, 5), -10);
    EXPECT_EQ(ClockDiff(0x80000000u, 0x7FFFFFFFu), 1);
    EXPECT_EQ(ClockDiff(1000, 1000), 0);
}

} // namespace
