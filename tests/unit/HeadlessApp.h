#pragma once
// A headless application that stands as the global Application for as long as it lives.

#include "platform/Application.h"
#include "platform/drivers/headless/HeadlessDriver.h"

class THeadlessApp {
public:
    THeadlessApp() : Previous(Application) { Application = &App; }
    ~THeadlessApp() { Application = Previous; }
    THeadlessApp(const THeadlessApp&) = delete;
    THeadlessApp& operator=(const THeadlessApp&) = delete;

    THeadlessDriver Driver;
    TApplication App{Driver};

private:
    TApplication* const Previous;
};
