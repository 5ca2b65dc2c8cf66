// The program in a real terminal: the main screen, the highlight, a refusal, END,
// a terminal too small, and the terminal given back on a signal.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::Key;
using e2e::TerminalSession;
using e2e::TITLE;

// A fresh program on its main screen, talking to an image file nobody reads.
struct MainScreen : ::testing::Test {
    TerminalSession term{{"--image", "/nonexistent/romwriter-e2e.rom"}};
    // Waiting for the END line near the foot as well as the title keeps the tests off a half-drawn
    // menu. settle then reads what is left, so a byte count taken later starts after the start-up
    // output.
    void SetUp() override {
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        ASSERT_TRUE(term.waitForText(28, 20, "[      END      ]")) << term.screen();
        term.settle();
    }
};

TEST_F(MainScreen, TitleBarIsCyanAndTheFirstValueFieldIsHighlighted) {
    // The title starts at column 30 and is 49 characters long, so it ends at 78. The samples are
    // both screen edges, the cell just before the text and its two ends, so a bar only as wide as
    // the words would fail.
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
    // Output is counted as it is read, so the screen must be settled at both ends of the
    // measurement. Redrawing the 2000 cells of an 80 x 25 screen would go far past 64 bytes.
    const std::size_t before = term.outputBytes();
    term.press(Key::Right);
    term.settle();
    EXPECT_LE(term.outputBytes() - before, 64u);
}

// How many write() calls the process has made (the kernel counts them), or -1.
long writeCalls(int pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscw:") return value;
    }
    return -1;
}

// Each screen update is one write(), not one a line (a system call each, and a packet
// each over ssh). Counted over updates only: a sanitizer build writes too as it starts.
TEST_F(MainScreen, EachUpdateGoesOutInOneWrite) {
    for (Key key : {Key::Right, Key::Down, Key::Left, Key::Up}) {
        const long before = writeCalls(term.pid());
        if (before < 0) GTEST_SKIP() << "no write count in /proc here";
        term.press(key);
        term.settle();
        EXPECT_EQ(writeCalls(term.pid()) - before, 1) << static_cast<int>(key);
    }
}

TEST_F(MainScreen, ItemsBeforeARangeIsChosenAreRefusedWithTheBell) {
    term.press(Key::Down, 3);  // TIME OUT TIMER, DW PAUSE, CH DATA
    term.press(Key::Enter);
    term.settle(std::chrono::milliseconds(300));
    // Bells are counted while output is fed to the emulator, so the settle above must come first.
    // Exactly one means the refused Enter rang and the three moves did not.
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

TEST_F(MainScreen, CtrlCWhileEndFinishesStillExitsZero) {
    term.press(Key::Down, 7);
    term.press(Key::Enter);
    // Ctrl-C pressed again and again while the program ends, until it has ended.
    std::atomic<bool> ended{false};
    // This thread can run beside waitForExit because sendRaw writes straight to the
    // pseudo-terminal. press would go through libvterm, which the main thread is using at that
    // moment.
    std::thread presser([&] {
        while (!ended) {
            term.sendRaw("\x03");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const int status = term.waitForExit();
    // The flag has to be set before join, or the loop would not end and join would wait on it.
    ended = true;
    presser.join();
    EXPECT_EQ(status, 0);
}

TEST(Terminal, SignalsAndCrashesGiveTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(sig);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"});
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        term.signal(sig);
        // waitForExit reports a death by signal as 128 plus its number and passes an exit code
        // through, so SIGTERM (15) gives 143 whether the program dies of it or exits with that
        // code.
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

// Enlarged while the program is still starting: the first screen is the full one, or
// the message gives way to it.
TEST(Terminal, AResizeDuringStartUpIsSeen) {
    TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 60, 20);
    term.resize(80, 25);
    EXPECT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
}

// The screens take the terminal's colours as they are: a palette the user set (a theme)
// is never reset, on the way in or out. In xterm, where ncurses has the sequences for it.
TEST(Terminal, TheTerminalsPaletteIsLeftAlone) {
    TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, "xterm-256color");
    term.settle(std::chrono::milliseconds(300));
    ASSERT_NE(term.output().find("ROM WRITER PROGRAM"), std::string::npos) << term.screen();
    term.press(Key::Down, 7);
    term.press(Key::Enter);
    EXPECT_EQ(term.waitForExit(), 0);
    for (const char* reset : {"\033]104", "\033]4;"}) {
        EXPECT_EQ(term.output().find(reset), std::string::npos) << reset + 1;
    }
}

// LINES and COLUMNS left in the environment tell of some other window: the terminal's
// own size counts, at the start and after every resize, and keys reach the screen.
TEST(Terminal, TheTerminalsOwnSizeCountsNotLinesAndColumns) {
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<std::string> environment;
        int column;  // where the first screen shows the text
        const char* text;
    } cases[] = {
        {"LINES=10 in an 80 x 25 terminal", 80, 25, {"LINES=10"}, 30, TITLE},
        {"LINES=25 COLUMNS=80 in a 60 x 20 terminal",
         60,
         20,
         {"LINES=25", "COLUMNS=80"},
         1,
         "This terminal is 60 x 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, c.columns, c.rows,
                             "screen", c.environment);
        ASSERT_TRUE(term.waitForText(c.column, 1, c.text)) << term.screen();
        term.resize(70, 20);
        ASSERT_TRUE(term.waitForText(1, 1, "This terminal is 70 x 20")) << term.screen();
        term.resize(80, 25);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        term.press(Key::Right);
        term.settle();
        EXPECT_EQ(term.cell(45, 4).bg, 7) << "the highlight moved to MINIMUM CH STEP\n"
                                          << term.screen();
    }
}

TEST(Terminal, TheTooSmallMessageWrapsWholeWordsAtAnyWidth) {
    for (int columns : {20, 33, 70}) {
        SCOPED_TRACE(columns);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, columns, 20);
        ASSERT_TRUE(term.waitForText(1, 1, "This terminal is")) << term.screen();
        term.settle();
        std::string shown;
        for (int row = 1; row <= 20; ++row) {
            std::string line = term.text(1, row, columns);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(shown, "This terminal is " + std::to_string(columns) +
                             " x 20. romwriter needs at least 80 x 25: please enlarge it. "
                             "Until then keys are ignored, but q or Ctrl-C ends the program "
                             "as END does.")
            << term.screen();
    }
}

// Keys typed at the message would act on a screen nobody sees.
TEST(Terminal, KeysTypedWhileTooSmallAreDropped) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
    } cases[] = {
        {"Enter, Right, Enter would choose range V", {Key::Enter, Key::Right, Key::Enter}},
        {"Enter on END would quit",
         {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 60, 20);
        ASSERT_TRUE(term.waitForText(1, 1, "This terminal is 60 x 20")) << term.screen();
        for (Key k : c.keys) term.press(k);
        term.settle();
        term.resize(80, 25);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        EXPECT_EQ(term.cell(20, 4).bg, 7) << "the highlight stays on FREQ RANGE\n" << term.screen();
        EXPECT_EQ(term.text(20, 4, 6), "      ") << "no range chosen";
        EXPECT_EQ(term.text(25, 17, 12), std::string(12, ' ')) << "no choice box open";
        // Here the timeout is the pass: -1 means 200 ms went by and the program had not ended.
        EXPECT_EQ(term.waitForExit(std::chrono::milliseconds(200)), -1) << "still running";
    }
}

// A TERM the screens cannot be drawn on is refused with one line on stderr that says
// what is wrong with it: without cursor addressing only the title line could be drawn.
TEST(Terminal, ATerminalThatCannotBeDrawnOnIsRefusedSayingWhy) {
    const struct {
        const char* term;  // "" leaves TERM unset
        const char* line;
        std::vector<std::string> environment = {};
    } cases[] = {
        {"dumb", "romwriter: terminal 'dumb' cannot move the cursor (is TERM right?)"},
        {"", "romwriter: cannot use this terminal: TERM is not set"},
        // Set but empty is no terminal either, not one named '' that is unknown.
        {"", "romwriter: cannot use this terminal: TERM is not set", {"TERM="}},
        {"no-such-terminal",
         "romwriter: terminal 'no-such-terminal' is not known here (is TERM right?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.empty() ? c.term : "TERM= set but empty");
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, c.term,
                             c.environment);
        EXPECT_EQ(term.waitForExit(), 3);
        const std::string line = c.line;
        EXPECT_EQ(term.text(1, 1, 80), line + std::string(80 - line.size(), ' ')) << term.screen();
        EXPECT_EQ(term.text(1, 2, 80), std::string(80, ' ')) << term.screen();
    }
}

// The same program in the terminals technicians use: the highlight shows and moves.
TEST(Terminal, WorksInEveryKindOfTerminal) {
    for (const char* termName : {"xterm-256color", "screen", "tmux-256color", "linux", "vt100"}) {
        SCOPED_TRACE(termName);
        TerminalSession term({"--image", "/nonexistent/romwriter-e2e.rom"}, 80, 25, termName);
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        term.settle();
        // The vt100 description has no colours, so there the highlight and title bar are looked
        // for as reverse video.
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
