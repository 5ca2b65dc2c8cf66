// File names as they go to a terminal: control characters and broken UTF-8 escaped,
// every printable character (any script) kept.
#include "platform/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes raw names through PrintableName and compares the text that comes out, where each byte of
// a control character or of broken UTF-8 becomes a backslash, an x and two hex digits. A valid but
// unprintable sequence is escaped byte by byte, too.
TEST(PrintableName, EscapesWhatCouldDriveATerminal) {
    struct Case {
        const char* name;
        std::string raw;
        std::string shown;
    } cases[] = {
        {"a plain name", "images/radio.rom", "images/radio.rom"},
        {"a title-setting escape sequence", "a\033]0;x\007b", "a\\x1b]0;x\\x07b"},
        {"newline, tab and DEL", "a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
        {"UTF-8 letters stay", "r\xc3\xa9gion-\xe2\x82\xac-\xf0\x9f\x93\xbb",
         "r\xc3\xa9gion-\xe2\x82\xac-\xf0\x9f\x93\xbb"},
        {"a C1 control (CSI) in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a\\xc2\\x9b2J"},
        {"a lone CSI byte",
         "a\x9b"
         "2J",
         "a\\x9b2J"},
        {"a sequence cut short at the end", "a\xe2\x82", "a\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a backslash stays", "a\\b", "a\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(platform::PrintableName(c.raw).c_str()), c.shown) << c.name;
    }
}

TEST(PrintableName, TheLongestPathOfControlsIsNotCut) {
    const std::string raw(PATH_MAX, '\033');
    // The string copies the text before the temporary PrintableName ends with this statement.
    // Every raw byte grows to four characters, so the result must hold four times PATH_MAX.
    const std::string shown = platform::PrintableName(raw).c_str();
    EXPECT_EQ(shown.size(), 4u * PATH_MAX);
    EXPECT_EQ(shown.substr(shown.size() - 4), "\\x1b");
}

}  // namespace
