#pragma once
// The application on the headless driver, as the tests, the simulator and the benchmarks
// run it: it stands as the global Application while it lives, each step of the loop comes
// after the virtual clock has moved on, and whatever watches the game listens at the tap in
// front of the driver, as it does in the real game.

#include "drivers/headless/HeadlessDriver.h"
#include "platform/Application.h"
#include "platform/DriverTap.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class THeadlessRig {
public:
    THeadlessRig();
    // The application, and with it its forms, goes before the driver.
    ~THeadlessRig();
    THeadlessRig(const THeadlessRig&) = delete;
    THeadlessRig& operator=(const THeadlessRig&) = delete;

    // The clock advances ms, then the loop takes one step; false once it has ended.
    bool Step(std::uint32_t ms = 1);

    THeadlessDriver Driver;
    TDriverTap Tap{Driver};

private:
    std::unique_ptr<TApplication> Made;
    TApplication* const Previous;

public:
    TApplication& App;
};

// The game's current folder, where it finds Images and Sounds, for as long as this lives.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const std::filesystem::path& folder);
    ~TCurrentFolder();
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    const std::filesystem::path Before;
};
