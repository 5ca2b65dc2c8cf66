// Keys as terminals really send them: the numeric keypad in keypad mode, Backspace as
// DEL, and an arrow key whose bytes come apart over a slow link.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::Key;
using e2e::TerminalSession;
using e2e::TITLE;
using namespace std::chrono_literals;

constexpr int LIGHT_GREY = 7;

// Keypad Enter and keypad digits all the way into a frequency, in the terminals whose
// descriptions name those keys differently or not at all (tmux's default among them).
TEST(Keys, TheNumericKeypadWorksInEveryKindOfTerminal) {
    for (const char* termName :
         {"screen", "screen-256color", "tmux", "tmux-256color", "xterm-256color", "vt100"}) {
        SCOPED_TRACE(termName);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, termName);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(25, 17, "  U     V   ")) << term.screen();
        term.press(Key::Right);
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(20, 4, "  V   ")) << term.screen();
        term.press(Key::Down, 3);
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
        term.press(Key::Right, 2);
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(29, 11, "[         ]")) << term.screen();
        term.typeOnKeypad("150.09");
        ASSERT_TRUE(term.waitForText(29, 11, "[150.09   ]")) << term.screen();
        // The terminal sends Backspace as DEL (127), whatever its description says.
        term.press(Key::Backspace);
        ASSERT_TRUE(term.waitForText(29, 11, "[150.0    ]")) << term.screen();
        term.press(Key::KeypadEnter);
        ASSERT_TRUE(term.waitForText(30, 11, "150.00000")) << term.screen();
        term.settle();
        EXPECT_EQ(term.text(11, 5, 7), "CH DATA") << "still on the channel\n" << term.screen();
    }
}

// An arrow key whose last bytes arrive 100 ms after its Esc, as over a slow link: with
// ESCDELAY long enough it is still the arrow; otherwise (25 ms) Esc and two letters.
TEST(Keys, EscDelayFromTheEnvironment) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        bool arrow;
    } cases[] = {
        {"unset: 25 ms", {}, false},
        {"one second", {"ESCDELAY=1000"}, true},
        {"not a number: 25 ms", {"ESCDELAY=slow"}, false},
        // Only a whole number, as ncurses reads it: strtol alone would take both as 1000.
        {"a sign before the number: 25 ms", {"ESCDELAY=+1000"}, false},
        {"a unit after the number: 25 ms", {"ESCDELAY=1000ms"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, "screen",
                             c.environment);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        ASSERT_EQ(term.cell(20, 4).bg, LIGHT_GREY);
        term.sendRaw("\x1b");
        term.settle(100ms);
        term.sendRaw("OC");  // the rest of Right in keypad mode
        term.settle(300ms);
        EXPECT_EQ(term.cell(45, 4).bg == LIGHT_GREY, c.arrow) << term.screen();
        EXPECT_EQ(term.cell(20, 4).bg == LIGHT_GREY, !c.arrow);
    }
}

}  // namespace
