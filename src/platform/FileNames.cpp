/*
 * Turns the game's file names into system paths and builds error text that stays readable whatever
 * bytes a name holds. FileErrorMessage ties the parts together: NativePath settles the separators,
 * Utf8Path makes the path, and Utf8Text followed by PrintablePath brings it back as text to quote.
 * PrintablePath is PrintableLine without a limit, which in turn relies on Utf8Length to tell
 * characters from stray bytes.
 */
#include "platform/FileNames.h"

#include <cstdio>
#include <system_error>

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of text gives 0 without a read
    // past it.
    if (at + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string PrintablePath(std::string_view path) {
    return PrintableLine(path, std::string_view::npos);
}

std::string PrintableLine(std::string_view text, std::size_t longest) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        std::string shown;
        // Only the one bad byte is escaped and the scan resumes right after it: the bytes C3 28
        // become \xc3 and then (, since 28 cannot follow C3.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown = escaped;
            ++at;
        } else {
            shown = text.substr(at, length);
            at += length;
        }
        // Whole characters and escapes only, so that what is shown stays readable.
        if (out.size() + shown.size() > longest) {
            // The dots come on top of longest: with 79 bytes in out and a two-byte character next,
            // a limit of 80 gives 82 bytes.
            return out + "...";
        }
        out += shown;
    }
    return out;
}

std::filesystem::path Utf8Path(std::string_view name) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string NativePath(std::string_view gameName) {
    std::string path(gameName);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// NativePath comes first because, where '\' is an ordinary character, parent_path would not see
// the folder in Images\Ozadje.bmp.
std::string FileErrorMessage(std::string_view what, std::string_view gameName,
                             std::string_view reason) {
    // Spelt with this system's separator, as its file manager shows the folder.
    std::filesystem::path name = Utf8Path(NativePath(gameName));
    name.make_preferred();
    // With ec, a failure of absolute leads to the vaguer wording below instead of throwing while
    // another error is being reported.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(name, ec);
    std::string looked = ec ? std::string("the current directory")
                            : PrintablePath(Utf8Text(folder.parent_path().make_preferred()));
    std::string message(what);
    message += " \"";
    message += PrintablePath(Utf8Text(name));
    message += "\" (looked in ";
    message += looked;
    message += ")";
    if (!reason.empty()) {
        message += ": ";
        message += reason;
    }
    message += '\n';
    message += DataFileHint;
    return message;
}
