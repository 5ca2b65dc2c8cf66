// The program in a real terminal: the main screen, the highlight, a refusal, END,
// a terminal too small, and the terminal given back on a signal.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::Key;
using e2e::TerminalSession;

constexpr const char* TITLE = "ROM WRITER PROGRAM                        Ver 1.7";

// A fresh program on its main screen, talking to an image file nobody reads.
struct MainScreen : ::testing::Test {
    TerminalSession term{{"--image", "/nonexistent/romwriter-e2e.rom"}};
    void SetUp() override {
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        ASSERT_TRUE(term.waitForText(28, 20, "[      END      ]")) << term.screen();
        term.settle();
    }
};

TEST_F(MainScreen, TitleBarIsCyanAndTheFirstValueFieldIsHighlighted) {
    for (int column : {1, 29, 30, 78, 80}) {
        EXPECT_EQ(term.cell(column, 1).bg, 3) << "column " << column;
    }
    EXPECT_EQ(term.cell(30, 1).fg, 0);
    EXPECT_EQ(term.text(5, 4, 11), "FREQ RANGE ");
    EXPECT_EQ(term.text(22, 8, 55), "[min]                     [sec]                  [msec]");
    for (int column = 20; column <= 25; ++column) EXPECT_EQ(term.cell(column, 4).bg, 7) << column;
    EXPECT_NE(term.cell(26, 4).bg, 7);
}

TEST_F(MainScreen, ArrowKeysMoveTheHighlight) {
    term.press(Key::Right);
    term.settle();
    EXPECT_EQ(term.cell(45, 4).bg, 7) << term.screen();
    EXPECT_NE(term.cell(20, 4).bg, 7);
    term.press(Key::Down);
    term.settle();
    EXPECT_EQ(term.cell(45, 7).bg, 7);
    EXPECT_NE(term.cell(45, 4).bg, 7);
}

TEST_F(MainScreen, ACursorMoveSendsOnlyTheTwoValueFields) {
    const std::size_t before = term.outputBytes();
    term.press(Key::Right);
    term.settle();
    EXPECT_LE(term.outputBytes() - before, 64u);
}

TEST_F(MainScreen, ItemsBeforeARangeIsChosenAreRefusedWithTheBell) {
    term.press(Key::Down, 3);  // TIME OUT TIMER, DW PAUSE, CH DATA
    term.press(Key::Enter);
    term.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(term.bells(), 1);
    EXPECT_EQ(term.cell(46, 14).bg, 7) << "the highlight stays on CH DATA\n" << term.screen();
    EXPECT_EQ(term.text(28, 14, 17), "[    CH DATA    ]");
}

TEST_F(MainScreen, EndLeavesEndOfJobAndExitsZero) {
    term.press(Key::Left);  // nothing left of item 0
    term.press(Key::Down, 7);
    term.press(Key::Enter);
    EXPECT_EQ(term.waitForExit(), 0);
    EXPECT_EQ(term.text(1, 1, 13), " END OF JOB  ") << term.screen();
    EXPECT_EQ(term.text(1, 2, 20), std::string(20, ' '));
}

TEST(Terminal, SignalsAndCrashesGiveTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(sig);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"});
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        term.signal(sig);
        EXPECT_EQ(term.waitForExit(), 128 + sig);
        // Back on the terminal's own screen: the program's screen is gone with it.
        EXPECT_EQ(term.text(30, 1, 18), std::string(18, ' ')) << term.screen();
    }
}

TEST(Terminal, TooSmallShowsAMessageUntilEnlarged) {
    TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 60, 20);
    ASSERT_TRUE(term.waitForText(1, 1, "This terminal is 60 x 20")) << term.screen();
    term.resize(80, 25);
    EXPECT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
}

// The same program in the terminals technicians use: the highlight shows and moves.
TEST(Terminal, WorksInEveryKindOfTerminal) {
    for (const char* termName : {"xterm-256color", "screen", "tmux-256color", "linux", "vt100"}) {
        SCOPED_TRACE(termName);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, termName);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        const bool colours = std::string(termName) != "vt100";
        auto highlighted = [&](int column, int row) {
            const e2e::ScreenCell c = term.cell(column, row);
            return colours ? c.bg == 7 : c.reverse;
        };
        const e2e::ScreenCell title = term.cell(30, 1);
        EXPECT_TRUE(colours ? title.bg == 3 : title.reverse) << "the title bar stands out";
        EXPECT_TRUE(highlighted(20, 4));
        EXPECT_FALSE(highlighted(5, 4));
        term.press(Key::Right);
        term.settle();
        EXPECT_TRUE(highlighted(45, 4)) << term.screen();
        EXPECT_FALSE(highlighted(20, 4));
        term.press(Key::Down, 7);
        term.press(Key::Enter);
        EXPECT_EQ(term.waitForExit(), 0);
        EXPECT_EQ(term.text(1, 1, 12), " END OF JOB ") << term.screen();
    }
}

}  // namespace
