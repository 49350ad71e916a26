#pragma once
// The root of the game's classes, and the events that hold a method of one of them.

#include <cstdint>
#include <exception>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A method together with the object it is called on, or none; the stand-in for the
// old platform's method pointers, which the game compares and swaps to change phase.
template <class... Args> class TEvent {
public:
    TEvent() = default;
    template <class T>
    TEvent(T* object, void (T::*method)(Args...))
        : Object(object), Method(static_cast<void (TObject::*)(Args...)>(method)) {}

    explicit operator bool() const { return Object != nullptr && Method != nullptr; }
    void operator()(Args... args) const { (Object->*Method)(args...); }
    friend bool operator==(const TEvent&, const TEvent&) = default;

private:
    TObject* Object = nullptr;
    void (TObject::*Method)(Args...) = nullptr;
};

// Shift, Alt and Ctrl as they were when a key went down.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

using TNotifyEvent = TEvent<TObject*>;
using TKeyEvent = TEvent<TObject*, std::uint16_t&, TShiftState>;
using TIdleEvent = TEvent<TObject*, bool&>;
using TExceptionEvent = TEvent<TObject*, const std::exception&>;
