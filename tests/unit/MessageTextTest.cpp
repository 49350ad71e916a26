// Messages for people: the lines an error box on a 640-pixel screen can hold, and what a
// data file's error says.

#include "platform/MessageText.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares literal input with literal output for the helpers that shape text for people: wrapping,
// the wording of a file error and the escaping of bytes. Wrapping rows run as separate
// parameterised tests, while the path and quoting tables are looped over within one test each. The
// file error test joins the helpers, wrapping a built message and measuring its lines.
struct TWrapCase {
    const char* Text;
    std::size_t Columns;
    const char* Lines;
};

class TWrapCases : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(TWrapCases, BreaksAtSpacesAndLongPathsAfterASlash) {
    EXPECT_EQ(WrapText(GetParam().Text, GetParam().Columns), GetParam().Lines);
}

// A long path starts on a line of its own, though "in /home/" would take only 9 of the 16 columns.
// It then breaks after the last slash that fits: /home/player/ is 13 wide, and games/ would make
// it 19.
INSTANTIATE_TEST_SUITE_P(
    Texts, TWrapCases,
    ::testing::Values(TWrapCase{"short enough", 20, "short enough"},
                      TWrapCase{"one two three four", 9, "one two\nthree\nfour"},
                      // Lines of its own stay lines, empty ones too.
                      TWrapCase{"first\n\nthird", 20, "first\n\nthird"},
                      TWrapCase{"a  b", 20, "a b"},
                      TWrapCase{"in /home/player/games/brenol/Images", 16,
                                "in\n/home/player/\ngames/brenol/\nImages"},
                      // No slash to break after: cut where it must be.
                      TWrapCase{"abcdefghij", 4, "abcd\nefgh\nij"}, TWrapCase{"", 10, ""}));

TEST(MessageText, EveryLineOfADataFileErrorFitsTheBoxAndSaysHowToMendIt) {
    const std::string message =
        FileErrorMessage("Cannot open file", "Images\\Muha1.bmp", "No such file or directory");
    EXPECT_NE(message.find("\"Images/Muha1.bmp\""), std::string::npos) << message;
    EXPECT_EQ(message.find('\\'), std::string::npos) << message;
    EXPECT_NE(message.find(DataFileHint), std::string::npos) << message;
    // The 200 letters hold no space or slash, so breaking only at those would leave a line of 200
    // or more.
    const std::string wrapped = WrapText(message + " in a folder " + std::string(200, 'x'));
    std::size_t at = 0;
    while (at < wrapped.size()) {
        // The last line has no newline: find gives npos, the minimum turns that into the end of
        // the text, and end + 1 then stops the loop.
        const std::size_t end = std::min(wrapped.find('\n', at), wrapped.size());
        EXPECT_LE(end - at, MessageColumns) << wrapped;
        at = end + 1;
    }
}

TEST(MessageText, BytesThatAreNotUtf8StayVisibleInAPath) {
    const struct {
        const char* Path;
        const char* Shown;
    } cases[] = {
        {"/home/ana/igre", "/home/ana/igre"},
        {"/home/\xc5\xbeiga", "/home/\xc5\xbeiga"}, // "ž", well formed
        {"/home/\xff\xfe/x", "/home/\\xff\\xfe/x"},
        {"/a\xc5", "/a\\xc5"},                 // cut short
        {"/\xc0\xaf", "/\\xc0\\xaf"},          // an overlong '/'
        {"/\xed\xa0\x80", "/\\xed\\xa0\\x80"}, // a surrogate
        {"/line\nbreak", "/line\\x0abreak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintablePath(c.Path), c.Shown) << c.Shown;
    }
}

TEST(MessageText, QuotedInputIsCutToALineAtAWholeCharacter) {
    const struct {
        std::string Text;
        // Counts bytes after escaping, without the dots: the escape in "abc\x1b" would take 3 to
        // 7, past 5, so only abc stays.
        std::size_t Longest;
        // Null for the rows of a's, whose expected text is built in the loop: 80 come back whole,
        // 81 are cut to 80 plus dots.
        const char* Shown;
    } cases[] = {
        {std::string(80, 'a'), 80, nullptr},
        {std::string(81, 'a'), 80, nullptr},
        {"\x1b]0;title\x07", 80, "\\x1b]0;title\\x07"},
        // Neither an escape nor a character of several bytes is split.
        {"abc\x1b", 5, "abc..."},
        {"ab\xc5\xbe", 3, "ab..."},
        {std::string(300, '\0'), 8, "\\x00\\x00..."},
    };
    for (const auto& c : cases) {
        const std::string shown = PrintableLine(c.Text, c.Longest);
        if (c.Shown != nullptr) {
            EXPECT_EQ(shown, c.Shown);
        } else {
            EXPECT_EQ(shown, c.Text.size() <= c.Longest ? c.Text : std::string(80, 'a') + "...");
        }
    }
}

} // namespace
