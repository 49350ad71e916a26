#pragma once
// The real game on the headless driver, started in the build folder's data: the form is
// activated and stands at its first level intro.

#include "drivers/headless/HeadlessRig.h"
#include "engine/KaScreen2.h"
#include "engine/KaSprite2.h"
#include "game/Muha.h"
#include "game/uBrenol.h"
#include "hud/KaCounter.h"
#include "platform/Application.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "sound/KaSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A test's own ear at the rig's tap: each flip, and each call on a sound buffer.
struct TTestListener : TDriverListener {
    std::function<void(const TSurface&)> OnPresent;
    std::function<void(std::string_view, TSoundCall)> OnSound;

    void Presented(const TSurface& visible) override {
        if (OnPresent) {
            OnPresent(visible);
        }
    }
    void SoundCalled(std::string_view fileName, TSoundCall call) override {
        if (OnSound) {
            OnSound(fileName, call);
        }
    }
};

class TGameFixture : public ::testing::Test, protected THeadlessRig {
protected:
    // The listener goes before the rig frees the game.
    ~TGameFixture() override { Tap.Silence(); }

    void SetUp() override {
        Tap.Listen(Heard);
        Folder.emplace(DataDirectory());
        Game = App.CreateForm(Form1);
        Driver.SetSeed(1);
    }

    virtual std::filesystem::path DataDirectory() const { return BRENOL_DATA_DIR; }

    // Start-up, the first intro and space: the game is ready to play its first frame.
    void StartPlaying() {
        App.ShowMainForm();
        ASSERT_TRUE(Driver.Errors.empty()) << Driver.Errors.front();
        App.Idle();
        Press(VK_SPACE);
        ASSERT_EQ(Application->OnIdle, TIdleEvent(Game, &TForm1::PlayFrame));
    }

    void Press(std::uint16_t key) {
        Driver.KeyDown(key);
        Driver.KeyUp(key);
        App.ProcessMessages();
    }

    // Steps the loop a millisecond at a time until the next frame has been played.
    void PlayFrame() {
        const std::int32_t before = Game->FrameCount;
        for (int ms = 0; ms < 1000 && Game->FrameCount == before && Step(); ++ms) {
        }
    }

    std::size_t SoundCount(const std::string& file, TSoundCall action) const {
        std::size_t n = 0;
        for (const TSoundEvent& event : Driver.SoundLog) {
            n += event.FileName == file && event.Action == action ? 1 : 0;
        }
        return n;
    }

    TForm1* Game = nullptr;
    TTestListener Heard;

private:
    std::optional<TCurrentFolder> Folder;
};
