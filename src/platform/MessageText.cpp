/*
 * Wraps text by cutting it at newlines and filling each line greedily with words. WrapText owns
 * the output, and WrapLine appends finished lines to it, each with its newline.
 */
#include "platform/MessageText.h"

#include <algorithm>

namespace {

// Where to break a word that cannot fit: after its last '/' within the room, if any.
std::size_t BreakOfLongWord(std::string_view word, std::size_t room) {
    // With room 10, "/home/user/file" has its last usable slash at 5, so the cut is 6 and "/home/"
    // stays. A slash at 0 does not count, as it would leave a line holding only "/".
    const std::size_t slash = word.substr(0, room).rfind('/');
    return slash != std::string_view::npos && slash > 0 ? slash + 1 : room;
}

void WrapLine(std::string_view line, std::size_t columns, std::string& out) {
    std::string current;
    auto flush = [&] {
        out += current;
        out += '\n';
        current.clear();
    };
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        std::string_view word = line.substr(at, space - at);
        at = space + 1;
        if (word.empty()) {
            continue;
        }
        if (!current.empty() && current.size() + 1 + word.size() > columns) {
            flush();
        }
        while (current.empty() && word.size() > columns) {
            const std::size_t cut = BreakOfLongWord(word, columns);
            current.assign(word.substr(0, cut));
            word.remove_prefix(cut);
            flush();
        }
        if (word.empty()) {
            continue;
        }
        if (!current.empty()) {
            current += ' ';
        }
        current += word;
    }
    // An empty input line still produces a newline, which keeps blank lines between paragraphs.
    if (!current.empty() || line.empty()) {
        flush();
    }
}

} // namespace

std::string WrapText(std::string_view text, std::size_t columns) {
    // A width of 0 would make every cut 0 characters long, and the loop over a long word would
    // never end.
    columns = std::max<std::size_t>(columns, 1);
    std::string out;
    std::size_t at = 0;
    // The <= gives text ending in a newline its last, empty line, so "a\n" comes back unchanged
    // once the final newline is dropped.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        WrapLine(text.substr(at, end - at), columns, out);
        at = end + 1;
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}
