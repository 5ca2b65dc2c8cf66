// BATTERY SAVE and TIME OUT TIMER driven by keys: the bytes at the start-up values
// and at the limits, what the box shows, and that only Enter closes it.
#include <gtest/gtest.h>

#include <string>

#include "rom/settings_codes.h"
#include "settings_session.h"

namespace {

using namespace settings_test;
using platform::BLACK;
using platform::GREEN;
using platform::LIGHT_GREY;

constexpr int MANY = 60;  // more presses than any value has steps to its limit

// The two millisecond times move by 50 for one key press and fit about 8.2 ms per count, rounded:
// 800 / 8.2 = 97.6 gives 98, and 2000 gives 244. The resume time moves by 2 s and is stored in
// units of 2 s, so 500 gives 250.
TEST(BatterySave, BytesAtStartUpValuesAndLimits) {
    struct Case {
        const char* name;
        // choose() answers the ON/OFF box with an Enter of its own; after ON, the final Enter
        // closes the box of times. Taking the resume time from 6 to 500 needs 247 presses, hence 5
        // * MANY = 300, while 800 to 2000 needs 24.
        std::vector<int> script;
        int onTime, offTime, resumeTime;
        // In the order of the rows on screen, not of the offsets: SAVE ON TIME goes to byte 4 and
        // SAVE OFF TIME to byte 3.
        int byte4, byte3, byte5;
        const char* text;
    } cases[] = {
        {"ON with the start-up times", keys({choose(1), key::Enter}), 800, 200, 6, 98, 24, 3,
         " ON   "},
        {"ON at every upper limit",
         keys({choose(1), key::repeat(key::Right, MANY), key::Down, key::repeat(key::Right, MANY),
               key::Down, key::repeat(key::Right, 5 * MANY), key::Enter}),
         2000, 2000, 500, 244, 244, 250, " ON   "},
        {"ON at every lower limit",
         keys({choose(1), key::repeat(key::Left, MANY), key::Down, key::repeat(key::Left, MANY),
               key::Down, key::repeat(key::Left, MANY), key::Enter}),
         50, 200, 0, 6, 24, 0, " ON   "},
        {"Up at the first row and Down at the last change nothing",
         keys({choose(1), key::Up, key::Right, key::Down, key::Down, key::Down, key::Right,
               key::Enter}),
         850, 200, 8, 104, 24, 4, " ON   "},
        {"OFF clears the bytes and keeps the times", keys({choose(0)}), 800, 200, 6, 0, 0, 0,
         " OFF  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        chooseRange(t, V);
        // Set after chooseRange, which leaves 0 in byte 3, the very value the OFF case expects.
        t.state.romImage.headerByte(3) = 0x77;  // so OFF has to clear something
        runEditor(t, settings::editBatterySave, c.script);
        // An editor that closed too early would leave keys unread.
        EXPECT_EQ(t.keys.remaining(), 0U);
        EXPECT_EQ(t.state.workValues.saveOnTime(), c.onTime);
        EXPECT_EQ(t.state.workValues.saveOffTime(), c.offTime);
        EXPECT_EQ(t.state.workValues.resumeTime(), c.resumeTime);
        EXPECT_EQ(t.state.romImage.headerByte(4), c.byte4);
        EXPECT_EQ(t.state.romImage.headerByte(3), c.byte3);
        EXPECT_EQ(t.state.romImage.headerByte(5), c.byte5);
        EXPECT_EQ(valueText(t, 2), c.text);
    }
}

TEST(BatterySave, BoxLabelsValuesAndKeyHelp) {
    TestProgram t;
    chooseRange(t, V);
    // The time box gets no Enter, so the run ends with the script and the box stays on screen.
    runEditor(t, settings::editBatterySave, keys({choose(1), key::Down}));
    EXPECT_TRUE(frameRow(t, 14)) << t.screenDump();
    EXPECT_TRUE(frameRow(t, 22));
    EXPECT_EQ(t.cell(22, 18).bg, GREEN);
    EXPECT_EQ(t.cell(56, 18).bg, GREEN);
    EXPECT_EQ(t.cell(23, 18).bg, BLACK);
    EXPECT_EQ(t.text(25, 16, 29), "SAVE ON TIME      800  [msec]");
    EXPECT_EQ(t.text(25, 18, 29), "SAVE OFF TIME     200  [msec]");
    EXPECT_EQ(t.text(25, 20, 28), "RESUME TIME         6  [sec]");
    // Down moved the highlight to the second row.
    EXPECT_TRUE(t.coloured(42, 16, 4, LIGHT_GREY, BLACK));
    // The highlight swaps the colours over the whole four-cell value field, columns 42 to 45,
    // including the blank before a three-digit time.
    EXPECT_TRUE(t.coloured(42, 18, 4, BLACK, LIGHT_GREY));
    EXPECT_TRUE(t.coloured(42, 20, 4, LIGHT_GREY, BLACK));
    EXPECT_EQ(t.text(11, 25, 59), "UP,DOWN = SELECT / <-, -> = NEXT DATA  /  Enter = ESTABLISH");
    EXPECT_TRUE(t.coloured(10, 25, 61, BLACK, LIGHT_GREY));
}

TEST(BatterySave, OnlyEnterWritesTheBytes) {
    TestProgram t;
    chooseRange(t, V);
    // The one Enter here is inside choose(1) and answers ON. Right then moves the work value from
    // 800 to 850 at once, but the bytes wait for an Enter in the time box, which would store 850
    // as 104.
    runEditor(t, settings::editBatterySave, keys({choose(1), key::Esc, key::Right, key::Esc}));
    EXPECT_EQ(t.state.workValues.saveOnTime(), 850);  // still open after Esc
    EXPECT_EQ(t.state.romImage.headerByte(4), 0);
    EXPECT_EQ(t.state.romImage.headerByte(3), 0);
}

// Only a read image can bring an OFF time under 200 ms; it is shown and can be raised.
TEST(BatterySave, RestoredOffTimeBelowTheEditorLimit) {
    TestProgram t;
    chooseRange(t, V);
    t.state.workValues.saveOffTime() = 100;
    // Left must neither lower the 100 nor lift it to the limit of 200.
    runEditor(t, settings::editBatterySave, keys({choose(1), key::Down, key::Left}));
    EXPECT_EQ(t.text(42, 18, 4), " 100");
    EXPECT_EQ(t.state.workValues.saveOffTime(), 100);

    TestProgram raised;
    chooseRange(raised, V);
    raised.state.workValues.saveOffTime() = 100;
    // Right adds the normal step of 50 to the restored value, so it gives 150, still under the
    // limit, and does not jump to 200.
    runEditor(raised, settings::editBatterySave,
              keys({choose(1), key::Down, key::Left, key::Right, key::Enter}));
    EXPECT_EQ(raised.state.workValues.saveOffTime(), 150);
    EXPECT_EQ(raised.state.romImage.headerByte(3), rom::timeCode(150));
}

// The row being set is the one highlighted, in either box; the labels stay in the
// box's normal colours whichever row that is.
TEST(TimesEditors, TheHighlightFollowsTheRow) {
    struct Box {
        void (*editor)(program::Program&);
        std::vector<int> opening;  // the keys that open the box
        std::vector<int> rows;
        int valueColumn;
    };
    const Box battery = {settings::editBatterySave, choose(1), {16, 18, 20}, 42};
    // TIME OUT TIMER shows its times at once, with no ON/OFF choice first, so it needs no opening
    // keys.
    const Box timeOut = {settings::editTimeOutTimer, {}, {16, 19}, 40};
    struct Case {
        const char* name;
        // A reference, so the two boxes have to outlive the table; as locals declared before it,
        // they do.
        const Box& box;
        std::vector<int> keys;
        int highlighted;  // index into the box's rows
    } cases[] = {
        {"BATTERY SAVE opens on SAVE ON TIME", battery, {}, 0},
        {"BATTERY SAVE down to RESUME TIME", battery, keys({key::Down, key::Down}), 2},
        {"BATTERY SAVE back up to SAVE OFF TIME", battery, keys({key::Down, key::Down, key::Up}),
         1},
        {"TIME OUT TIMER opens on Tx TIME", timeOut, {}, 0},
        {"TIME OUT TIMER down to Tx inh TIME", timeOut, key::Down, 1},
        {"TIME OUT TIMER Tx inh TIME keeps it as its value moves", timeOut,
         keys({key::Down, key::Right, key::Right}), 1},
        {"TIME OUT TIMER back up to Tx TIME", timeOut, keys({key::Down, key::Up}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        chooseRange(t, V);
        runEditor(t, c.box.editor, keys({c.box.opening, c.keys}));  // the box is still open
        for (std::size_t i = 0; i < c.box.rows.size(); ++i) {
            const int row = c.box.rows[i];
            const bool on = static_cast<int>(i) == c.highlighted;
            // Checking the plain colours of the other rows too catches a highlight left behind by
            // Up or Down.
            EXPECT_TRUE(t.coloured(c.box.valueColumn, row, 4, on ? BLACK : LIGHT_GREY,
                                   on ? LIGHT_GREY : BLACK))
                << "value on row " << row << "\n"
                << t.screenDump();
            // Seven cells is the length of the shortest label, Tx TIME, so the check stays within
            // the label on the other rows as well.
            EXPECT_TRUE(t.coloured(25, row, 7, LIGHT_GREY, BLACK)) << "label on row " << row;
        }
    }
}

// Tx TIME is kept in tenths of a minute, moves by 5 and is stored in units of 2 s: 25 is 2.5 min
// or 150 s, byte 75. Its limit of 85 gives 255, the largest value a byte holds. Tx inh TIME is
// kept in seconds, moves by 2 and is stored as half: 10 gives 5.
TEST(TimeOutTimer, BytesAtStartUpValuesAndLimits) {
    struct Case {
        const char* name;
        std::vector<int> script;
        int txTime, txInhTime, byte6, byte7;
        const char* text;
    } cases[] = {
        {"start-up values", key::Enter, 5, 6, 15, 3, " 0.5  "},
        {"upper limits",
         keys({key::repeat(key::Right, MANY), key::Down, key::repeat(key::Right, 5 * MANY),
               key::Enter}),
         85, 500, 255, 250, " 8.5  "},
        {"lower limits",
         keys({key::repeat(key::Left, MANY), key::Down, key::repeat(key::Left, MANY), key::Enter}),
         5, 2, 15, 1, " 0.5  "},
        {"2.5 minutes, 10 s",
         keys({key::repeat(key::Right, 4), key::Down, key::Right, key::Right, key::Up, key::Up,
               key::Enter}),
         25, 10, 75, 5, " 2.5  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        chooseRange(t, U);
        runEditor(t, settings::editTimeOutTimer, c.script);
        EXPECT_EQ(t.keys.remaining(), 0U);
        EXPECT_EQ(t.state.workValues.txTime(), c.txTime);
        EXPECT_EQ(t.state.workValues.txInhTime(), c.txInhTime);
        EXPECT_EQ(t.state.romImage.headerByte(6), c.byte6);
        EXPECT_EQ(t.state.romImage.headerByte(7), c.byte7);
        EXPECT_EQ(valueText(t, 3), c.text);
    }
}

TEST(TimeOutTimer, BoxAndValuesBeforeEnter) {
    TestProgram t;
    chooseRange(t, U);
    runEditor(t, settings::editTimeOutTimer, keys({key::Right, key::Esc}));
    EXPECT_TRUE(frameRow(t, 21)) << t.screenDump();
    EXPECT_EQ(t.cell(22, 22).bg, BLACK);  // the box ends on row 21
    EXPECT_EQ(t.text(25, 16, 27), "Tx TIME         1.0   [min]");
    EXPECT_EQ(t.text(25, 19, 27), "Tx inh TIME       6   [sec]");
    EXPECT_TRUE(t.coloured(40, 16, 4, BLACK, LIGHT_GREY));
    EXPECT_TRUE(t.coloured(40, 19, 4, LIGHT_GREY, BLACK));
    EXPECT_EQ(t.text(11, 25, 59), "UP,DOWN = SELECT / <-, -> = NEXT DATA  /  Enter = ESTABLISH");
    // Not closed by Esc: nothing written yet.
    EXPECT_EQ(t.state.romImage.headerByte(6), 0x0F);
    // The list text changes on Enter, so it still reads 0.5 while the open box shows 1.0.
    EXPECT_EQ(valueText(t, 3), " 0.5  ");
}

}  // namespace
