// The main screen, its navigation, refusals, the confirmation boxes and END, on the
// virtual screen with scripted keys.
#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include "menu/menu_screen.h"
#include "program/screen.h"
#include "rom/channel_record.h"
#include "support/test_program.h"

namespace {

using namespace testing_support;
using platform::BLACK;
using platform::CYAN;
using platform::GREEN;
using platform::LIGHT_GREY;

// Drives the menu code on a virtual screen: a test queues keys in a TestProgram, hands run() a
// function that calls one menu entry point, then reads back the text, colours, beeps and state it
// leaves. Keys go in before the run that reads them. Screen and state carry over from one run() to
// the next on the same TestProgram, so a test can draw first and act second; the table tests build
// a fresh one for each row so that no beep, key or cell leaks into the next.
struct MainMenu : ::testing::Test {
    TestProgram t;
    void start() {
        t.run([](program::Program& p) { menu::startUp(p); });
    }
    // The item highlighted now: the one value field drawn black on light grey.
    int highlightedItem() const {
        // -1 means that no field is highlighted. A second match is reported without stopping the
        // scan, and the later item is then the one returned.
        int found = -1;
        for (int k = 0; k < program::MENU_ITEM_COUNT; ++k) {
            if (t.coloured(program::MenuItemColumn[k], program::MenuItemRow[k], 6, BLACK,
                           LIGHT_GREY)) {
                EXPECT_EQ(found, -1) << "two fields highlighted";
                found = k;
            }
        }
        return found;
    }
};

TEST_F(MainMenu, StartUpScreenCellByCell) {
    start();
    // The foreground left of the title may be black or light grey, but the background must be
    // cyan. The title fills columns 30 to 78, so the far edge, column 80, is checked on its own.
    EXPECT_TRUE(t.coloured(1, 1, 80, BLACK, CYAN) || t.coloured(1, 1, 29, LIGHT_GREY, CYAN));
    EXPECT_EQ(t.text(30, 1, 49), "ROM WRITER PROGRAM                        Ver 1.7");
    EXPECT_TRUE(t.coloured(30, 1, 49, BLACK, CYAN));
    EXPECT_EQ(t.cell(1, 1).bg, CYAN);
    EXPECT_EQ(t.cell(80, 1).bg, CYAN);
    struct Label {
        int column, row;
        const char* text;
    } labels[] = {
        {5, 4, "FREQ RANGE "},
        {29, 4, "MINIMUM CH STEP"},
        {55, 4, "BATTERY SAVE "},
        {48, 5, "[KHz]"},
        {5, 7, "TIME OUT TIMER "},
        {29, 7, "SCAN RESUME "},
        {55, 7, "SCAN SPEED "},
        {22, 8, "[min]                     [sec]                  [msec]"},
        {5, 10, "DW PAUSE "},
        {29, 10, "NO TONE DELAY "},
        {55, 10, "AUTO RESET "},
        {28, 14, "[    CH DATA    ]"},
        {28, 16, "[ DATA TRANSFER ]"},
        {28, 18, "[   DATA READ   ]"},
        {28, 20, "[      END      ]"},
    };
    for (const Label& l : labels) {
        // Trailing blanks count: "FREQ RANGE " is compared over 11 cells, columns 5 to 15, in text
        // and in colour.
        const int len = static_cast<int>(std::string(l.text).size());
        EXPECT_EQ(t.text(l.column, l.row, len), l.text);
        EXPECT_TRUE(t.coloured(l.column, l.row, len, LIGHT_GREY, BLACK)) << l.text;
    }
    EXPECT_EQ(highlightedItem(), 0);
    EXPECT_EQ(t.text(20, 4, 6), "      ");
}

TEST_F(MainMenu, NavigationTableAtEveryEdge) {
    // Items 0 to 8 lie in rows of three, 9 to 12 in one column below. Left and Right step the
    // number by one, across rows too, and stop at 0 and 12. "HK" from 4 goes up to 1, then left to
    // 0; "PM" from 0 goes down to 3, then right to 4. The Esc literal is split because a and 7 are
    // hex digits, which \x1b would otherwise take into its own escape.
    struct Case {
        const char* name;
        int from;
        std::vector<int> keyCodes;
        int to;
    } cases[] = {
        {"Up on the top row", 1, key::Up, 1},
        {"Left on item 0", 0, key::Left, 0},
        {"Up from SCAN RESUME", 4, key::Up, 1},
        {"Up from CH DATA to AUTO RESET", 9, key::Up, 8},
        {"Up from END", 12, key::Up, 11},
        {"Down from FREQ RANGE", 0, key::Down, 3},
        {"Down from DW PAUSE", 6, key::Down, 9},
        {"Down from NO TONE DELAY", 7, key::Down, 9},
        {"Down from AUTO RESET", 8, key::Down, 9},
        {"Down from DATA READ", 11, key::Down, 12},
        {"Down on END", 12, key::Down, 12},
        {"Right on END", 12, key::Right, 12},
        {"Right from AUTO RESET", 8, key::Right, 9},
        {"Left across rows", 3, key::Left, 2},
        {"Right across rows", 2, key::Right, 3},
        {"capital letters act as cursor keys", 4, key::text("HK"), 0},
        {"P and M", 0, key::text("PM"), 4},
        {"Esc and other keys are ignored", 5,
         key::text("\x1b"
                   "a7 "),
         5},
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        fresh.keys.add(c.keyCodes);
        // Enter ends the navigation, and the item it falls on is the value returned.
        fresh.keys.add(key::Enter);
        int chosen = -1;
        fresh.run([&](program::Program& p) { chosen = menu::navigateMenu(p, c.from); });
        EXPECT_EQ(chosen, c.to) << c.name;
        // A move that stops at an edge and a key that is ignored are both silent; the beep is for
        // refusals.
        EXPECT_EQ(fresh.speaker.beeps, 0) << c.name;
    }
}

TEST_F(MainMenu, AfterEnterNoFieldIsHighlighted) {
    start();
    // Right takes the highlight from item 0 to item 1 on the screen start() drew, so one left
    // behind at either field would be found.
    t.keys.add({key::Right, key::Enter});
    t.run([](program::Program& p) { menu::navigateMenu(p, 0); });
    EXPECT_EQ(highlightedItem(), -1);
}

TEST_F(MainMenu, BeforeARangeOnlyFreqRangeAndEndAct) {
    for (int item = 1; item <= 11; ++item) {
        TestProgram fresh;
        const program::ProgramState before = fresh.state;
        fresh.run([&](program::Program& p) { menu::actOnItem(p, item); });
        EXPECT_EQ(fresh.speaker.beeps, 1) << "item " << item;
        EXPECT_EQ(fresh.state.romImage, before.romImage) << "item " << item;
        // No key read means that the item was turned down before a dialog could wait for input.
        EXPECT_EQ(fresh.keys.readCount(), 0) << "item " << item;
    }
}

TEST_F(MainMenu, RedrawAfterARefusalKeepsTheHighlight) {
    // Three Downs go from 0 to 3, 6 and 9. The refusal redraws the screen, and the highlight must
    // come back on item 9, not on the item 0 of a fresh start.
    t.keys.add({key::Down, key::Down, key::Down, key::Enter});  // CH DATA
    t.run([](program::Program& p) { menu::runMainMenu(p); });
    EXPECT_EQ(t.speaker.beeps, 1);
    EXPECT_EQ(highlightedItem(), 9);
    EXPECT_EQ(t.text(28, 14, 17), "[    CH DATA    ]");
}

TEST_F(MainMenu, FreqRangeIsRefusedOnceChannelsAreStored) {
    // With a range set and a channel counted, the one setting that was open at the start is
    // refused too.
    t.state.valueText[0] = rom::text6("  V   ");
    t.state.storedChannelCount = 1;
    t.run([](program::Program& p) { menu::actOnItem(p, program::ITEM_FREQ_RANGE); });
    EXPECT_EQ(t.speaker.beeps, 1);
}

TEST_F(MainMenu, StoredCountBesideChData) {
    struct Case {
        int stored;
        const char* shown;
    } cases[] = {
        {9, "   9  "}, {10, "  10  "},  // the first count of two digits
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        fresh.run([](program::Program& p) { menu::startUp(p); });
        // Slots 0 to stored - 1 get the same 12 bytes. The count is not set by hand: the recount
        // has to find it in the image, and has to run before the redraw that shows it.
        for (int slot = 0; slot < c.stored; ++slot) {
            rom::writeRecord(
                fresh.state.romImage, slot,
                {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x01});
        }
        program::recountStoredChannels(fresh.state);
        fresh.run([](program::Program& p) { menu::redrawMainScreen(p); });
        // The units digit stays in column 49 for both counts; the tens digit of 10 goes to its
        // left, in column 48.
        EXPECT_EQ(fresh.text(46, 14, 6), c.shown) << c.stored;
        EXPECT_EQ(fresh.state.storedChannelCount, c.stored);
    }
}

TEST_F(MainMenu, ConfirmationBoxes) {
    // In the second row 0,'H' and 0,80 are cursor keys as two codes, a zero and then the scan
    // code. The box must read past both halves, as past the letters, until Enter or Esc.
    struct Case {
        const char* name;
        int item;
        std::vector<int> keyCodes;
        bool confirmed;
        const char* secondLine;
    } cases[] = {
        {"transfer, Enter", program::ITEM_DATA_TRANSFER, key::Enter, true,
         "             PRESS RETURN. "},
        {"transfer, other keys then Esc",
         program::ITEM_DATA_TRANSFER,
         {'x', ' ', 8, 0, 'H', 0, 80, 'q', 27},
         false,
         "             PRESS RETURN. "},
        {"read, Esc", program::ITEM_DATA_READ, key::Esc, false, "          PRESS RETURN. "},
        {"read, other keys then Enter", program::ITEM_DATA_READ, key::text("abc\r"), true,
         "          PRESS RETURN. "},
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        fresh.run([](program::Program& p) { menu::startUp(p); });
        fresh.keys.add(c.keyCodes);
        // Starts as the opposite of the expected answer, so a box that gave none would fail.
        bool confirmed = !c.confirmed;
        fresh.run([&](program::Program& p) { confirmed = menu::confirmBox(p, c.item); });
        EXPECT_EQ(confirmed, c.confirmed) << c.name;
        EXPECT_EQ(fresh.keys.remaining(), 0u) << c.name;
        EXPECT_EQ(fresh.text(24, 17, 23), "   IF YOU ARE READY,   ") << c.name;
        const std::string second = c.secondLine;
        EXPECT_EQ(fresh.text(24, 19, static_cast<int>(second.size())), second) << c.name;
        EXPECT_EQ(fresh.text(22, 25, 35), "   PRESS ESCAPE KEY TO MAIN MENU.  ") << c.name;
        // The frame is checked along its whole top edge, at one cell of each side, and just inside
        // the corner, where black begins.
        for (int column = 22; column <= 56; ++column) EXPECT_EQ(fresh.cell(column, 14).bg, GREEN);
        EXPECT_EQ(fresh.cell(22, 18).bg, GREEN) << c.name;
        EXPECT_EQ(fresh.cell(56, 18).bg, GREEN) << c.name;
        EXPECT_EQ(fresh.cell(23, 15).bg, BLACK) << c.name;
        EXPECT_EQ(fresh.text(28, 12, 10), std::string(10, ' ')) << c.name << ": outside untouched";
        EXPECT_EQ(fresh.text(5, 10, 9), "DW PAUSE ") << c.name << ": outside untouched";
    }
}

TEST_F(MainMenu, EscInTheBoxRunsNothingAndReturnsToTheMenu) {
    t.state.valueText[0] = rom::text6("  V   ");
    // Four Downs reach item 10, DATA TRANSFER, which the range set above keeps from being refused;
    // Enter opens the box and Esc closes it.
    t.keys.add({key::Down, key::Down, key::Down, key::Down, key::Enter, key::Esc});
    t.run([](program::Program& p) { menu::runMainMenu(p); });
    EXPECT_EQ(t.link.opens, 0);
    EXPECT_EQ(t.text(28, 16, 17), "[ DATA TRANSFER ]");
    // Row 17 lies between two menu labels, so only a full redraw clears the box's text from it.
    EXPECT_EQ(t.text(24, 17, 10), std::string(10, ' '));
}

TEST_F(MainMenu, EndClearsTheScreenAndReturnsZero) {
    // Six Downs reach END (3, 6, 9, 10, 11, 12); the seventh stays there.
    t.keys.add(key::repeat(key::Down, 7));
    t.keys.add(key::Enter);
    int status = -1;
    t.run([&](program::Program& p) { status = menu::runMainMenu(p); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.text(1, 1, 13), " END OF JOB  ");
    EXPECT_TRUE(t.coloured(1, 1, 12, LIGHT_GREY, BLACK));
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(t.text(1, row, 80), std::string(80, ' ')) << row;
}

TEST(KeyHelp, VariantsAndTheMissingOne) {
    struct Case {
        program::KeyHelpBar variant;
        int from, to;
        const char* text;
    } cases[] = {
        {program::HELP_CHOICE, 20, 58, "<-, -> = SELECT  /  Enter = ESTABLISH"},
        {program::HELP_ROWS_OF_TIMES, 10, 70,
         "UP,DOWN = SELECT / <-, -> = NEXT DATA  /  Enter = ESTABLISH"},
        {program::HELP_ONE_VALUE, 19, 60, "<-, -> = NEXT DATA  /  Enter = ESTABLISH"},
        {program::HELP_CHANNEL_SCREEN, 10, 68,
         "<-, -> = SELECT  /  Enter = ESTABLISH  /  Esc = MAIN MENU"},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.run([&](program::Program& p) { program::showKeyHelp(p, c.variant); });
        const int len = static_cast<int>(std::string(c.text).size());
        // The bar has one blank cell on each side of its text: HELP_CHOICE spans columns 20 to 58,
        // 39 cells for 37 characters.
        EXPECT_EQ(t.text(c.from + 1, 25, len), c.text);
        EXPECT_TRUE(t.coloured(c.from, 25, c.to - c.from + 1, BLACK, LIGHT_GREY)) << c.variant;
        EXPECT_EQ(t.cell(c.from - 1, 25).bg, BLACK) << c.variant;
        EXPECT_EQ(t.cell(c.to + 1, 25).bg, BLACK) << c.variant;
    }
    // A value outside the four variants must draw nothing: row 25 keeps its colours and the
    // console's version stays 0.
    TestProgram t;
    t.run(
        [](program::Program& p) { program::showKeyHelp(p, static_cast<program::KeyHelpBar>(4)); });
    EXPECT_TRUE(t.coloured(1, 25, 80, LIGHT_GREY, BLACK));
    EXPECT_EQ(t.console.version(), 0u);
}

TEST(FramedBox, InteriorIsTheWindowAfterwards) {
    TestProgram t;
    t.run([](program::Program& p) {
        program::drawFramedBox(p, 22, 14, 56, 22, GREEN);
        // Coordinates now count from the interior's first cell, (23, 15), so (2, 3) is screen cell
        // (24, 17).
        p.con.gotoxy(2, 3);
        p.con.write("X");
    });
    EXPECT_EQ(t.text(24, 17, 1), "X");
    EXPECT_EQ(t.cell(24, 17).bg, BLACK);
}

}  // namespace
