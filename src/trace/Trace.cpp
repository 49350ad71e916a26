/*
 * Builds JSON by appending to one string and writes it out as trace lines. Body holds the opening
 * bracket and the members so far; Text() adds the closing one to a copy, so an object can still
 * grow after it was read. Callers use the keyed methods in objects and the others in arrays.
 */
#include "trace/Trace.h"

#include <cstdio>

// The comma goes before a member, not after it, so the last one leaves none behind.
void TJson::Separate() {
    if (!Empty) {
        Body += ',';
    }
    Empty = false;
}

void TJson::Key(std::string_view key) {
    Separate();
    Body += Quote(key);
    Body += ':';
}

TJson& TJson::Int(std::string_view key, std::int64_t value) {
    Key(key);
    Body += std::to_string(value);
    return *this;
}

TJson& TJson::Bool(std::string_view key, bool value) {
    Key(key);
    Body += value ? "true" : "false";
    return *this;
}

TJson& TJson::Str(std::string_view key, std::string_view value) {
    Key(key);
    Body += Quote(value);
    return *this;
}

TJson& TJson::Null(std::string_view key) {
    Key(key);
    Body += "null";
    return *this;
}

// value goes in unquoted, so it must be one complete JSON value.
TJson& TJson::Raw(std::string_view key, std::string_view value) {
    Key(key);
    Body += value;
    return *this;
}

TJson& TJson::Int(std::int64_t value) {
    Separate();
    Body += std::to_string(value);
    return *this;
}

TJson& TJson::Raw(std::string_view value) {
    Separate();
    Body += value;
    return *this;
}

std::string TJson::Quote(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        // Where char is signed, UTF-8 bytes are negative and would pass as control characters
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void TTrace::Write(std::string_view type, std::int32_t clock, const TJson& fields) {
    std::string line = "{\"type\":" + TJson::Quote(type) + ",\"clock\":" + std::to_string(clock);
    const std::string rest = fields.Text();
    // rest is "{...}": splice its members after ours.
    if (rest.size() > 2) {
        line += ',';
        // Drops the outer braces: of the 7 characters of {"A":1}, the 5 between them are copied.
        line.append(rest, 1, rest.size() - 2);
    }
    line += "}\n";
    Out << line;
}
