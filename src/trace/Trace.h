#pragma once
// The trace: one JSON object a line. TJson builds the objects and arrays; TTrace writes
// them with their type and the clock reading.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// A JSON object or array, built field by field; Text() closes it.
class TJson {
public:
    static TJson Object() { return TJson('{', '}'); }
    static TJson Array() { return TJson('[', ']'); }

    // Object fields.
    TJson& Int(std::string_view key, std::int64_t value);
    TJson& Bool(std::string_view key, bool value);
    TJson& Str(std::string_view key, std::string_view value);
    TJson& Null(std::string_view key);
    // value is JSON already (a nested object or array).
    TJson& Raw(std::string_view key, std::string_view value);

    // Array elements.
    TJson& Int(std::int64_t value);
    TJson& Raw(std::string_view value);

    std::string Text() const { return Body + Close; }

    // value as a JSON string literal, quotes included.
    static std::string Quote(std::string_view value);

private:
    TJson(char open, char close) : Body(1, open), Close(close) {}
    void Key(std::string_view key);
    void Separate();

    std::string Body;
    char Close;
    bool Empty = true;
};

class TTrace {
public:
    explicit TTrace(std::ostream& out) : Out(out) {}

    // fields is an object whose members follow "type" and "clock".
    void Write(std::string_view type, std::int32_t clock, const TJson& fields);
    void Flush() { Out.flush(); }

private:
    std::ostream& Out;
};
