#pragma once
// The stand-in for a form: stored properties, events and the window behind them.

#include "platform/Object.h"

#include <cstdint>
#include <string>

class TApplication;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable };

struct TFont {
    std::int32_t Charset = 1;       // the default character set
    std::int32_t Color = -16777208; // the window text colour
    std::int32_t Height = -11;
    std::string Name = "MS Sans Serif";
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

using TCursor = std::int32_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;

class TForm : public TObject {
public:
    explicit TForm(TApplication& application) : App(application) {}

    // Stored properties, as the form description sets them.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    std::string Caption;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    TFont Font;
    std::int32_t PixelsPerInch = 96;
    std::int32_t TextHeight = 13;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TKeyEvent OnKeyDown;

    TCursor Cursor() const { return FormCursor; }
    // crNone hides the mouse pointer over the window.
    void SetCursor(TCursor cursor);

    // The window; 0 until the message loop has shown the form.
    std::uintptr_t Handle() const { return WindowHandle; }
    // For the main form this ends the application's message loop.
    void Close();

private:
    friend class TApplication;
    TApplication& App;
    TCursor FormCursor = crDefault;
    std::uintptr_t WindowHandle = 0;
};
