// SCAN RESUME, SCAN SPEED, DW PAUSE, NO TONE DELAY and AUTO RESET driven by keys:
// their bytes, the byte 9 they share, the single-value box and its limits.
#include <gtest/gtest.h>

#include "settings_session.h"

namespace {

using namespace settings_test;
using platform::BLACK;
using platform::LIGHT_GREY;

// Enough for the steps of 2 and 50 used below: 2.4 s to 10.0 s takes 38 presses and 50 ms to 2000
// ms takes 39. DW PAUSE moves by one tenth of a second and needs larger counts of its own.
constexpr int MANY = 60;

struct Fixture {
    TestProgram t;
    // Choosing a range gives the header its start-up bytes, such as 0x18 in byte 8, which later
    // checks count on.
    Fixture() { chooseRange(t, V); }
    std::uint8_t byte(int offset) const { return t.state.romImage.headerByte(offset); }
};

TEST(ScanResume, BoxLabelValueAndKeyHelp) {
    Fixture f;
    // Neither Esc nor Up may close the box or change the value, so it must still show 2.4.
    runEditor(f.t, settings::editScanResume, keys({key::Esc, key::Up}));  // still open
    EXPECT_TRUE(frameRow(f.t, 14));
    EXPECT_TRUE(frameRow(f.t, 20));
    EXPECT_EQ(f.t.text(26, 17, 27), "SCAN RESUME TIME  2.4 [sec]");
    EXPECT_TRUE(f.t.coloured(26, 17, 27, LIGHT_GREY, BLACK)) << "label and value alike";
    EXPECT_EQ(f.t.text(20, 25, 40), "<-, -> = NEXT DATA  /  Enter = ESTABLISH");
    EXPECT_TRUE(f.t.coloured(19, 25, 42, BLACK, LIGHT_GREY));
}

// The work value is in tenths of a second and byte 8 holds the same number, so a restored 255 just
// fits. A step is 2, cut short at a limit: from 99 the first Right lands on 100 and the second
// does nothing. As 255 is already above the limit, Right leaves it alone and Left gives 253.
TEST(ScanResume, ByteFollowsTheValueTextOnlyOnEnter) {
    struct Case {
        const char* name;
        std::int16_t start;
        std::vector<int> script;
        int value;
        const char* text;
    } cases[] = {
        {"start-up value", 24, key::Enter, 24, " 2.4  "},
        {"down to zero", 24, keys({key::repeat(key::Left, MANY), key::Enter}), 0, " 0.0  "},
        {"up to 10 s", 24, keys({key::repeat(key::Right, MANY), key::Enter}), 100, "10.0  "},
        {"restored 25.5 s only goes down", 255, keys({key::Right, key::Left, key::Enter}), 253,
         "25.3  "},
        // Read images can hold odd tenths; a step stops at the limit rather than pass it.
        {"restored odd value stops at 10 s", 99, keys({key::Right, key::Right, key::Enter}), 100,
         "10.0  "},
        {"restored odd value stops at 0, never below", 1, keys({key::Left, key::Left, key::Enter}),
         0, " 0.0  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.t.state.workValues.scanResumeTime() = c.start;
        runEditor(f.t, settings::editScanResume, c.script);
        EXPECT_EQ(f.t.state.workValues.scanResumeTime(), c.value);
        EXPECT_EQ(f.byte(8), c.value);
        EXPECT_EQ(valueText(f.t, 4), c.text);
    }
}

// The last time entered survives a range reset and goes into byte 8 as soon as the box opens.
TEST(ScanResume, OpeningWritesTheByteBeforeEnter) {
    Fixture f;
    runEditor(f.t, settings::editScanResume, keys({key::repeat(key::Right, 3), key::Enter}));
    chooseRange(f.t, V);
    // Confirms that the range choice put byte 8 back to 24; otherwise the 30 from the first
    // session could satisfy the check after the reopening.
    ASSERT_EQ(f.byte(8), 0x18);
    // With an empty script the box opens, finds no key and the run ends. That alone must write the
    // kept 30, while the list text goes on waiting for Enter.
    runEditor(f.t, settings::editScanResume, {});
    EXPECT_EQ(f.byte(8), 30);
    EXPECT_EQ(valueText(f.t, 4), " 2.4  ");
}

// The lower four bits of byte 9 hold the scan speed at about 8.2 ms per count, the upper four the
// auto reset time in units of 2 s. 100 ms gives 12 and 10 s gives 5, together 0x5C. An editor must
// replace its own half and keep the other, so both orders end in the same byte. 30 s gives 15, the
// most four bits can hold.
TEST(Byte9, ScanSpeedAndAutoResetShareIt) {
    struct Step {
        void (*editor)(program::Program&);
        // Auto reset opens at 2 s and moves by 2, so four Rights reach 10 s. choose(5) presses
        // Right beyond the last speed label and must stay on 100.
        std::vector<int> script;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::uint8_t byte9;
        const char* speedText;
        const char* resetText;
    } cases[] = {
        {"30 ms", {{settings::chooseScanSpeed, choose(0)}}, 0x04, "  30  ", " OFF  "},
        {"40 ms", {{settings::chooseScanSpeed, choose(1)}}, 0x05, "  40  ", " OFF  "},
        {"100 ms, then auto reset 10 s",
         {{settings::chooseScanSpeed, choose(3)},
          {settings::editAutoReset, keys({choose(1), key::repeat(key::Right, 4), key::Enter})}},
         0x5C,
         " 100  ",
         " ON   "},
        {"auto reset 10 s, then 100 ms",
         {{settings::editAutoReset, keys({choose(1), key::repeat(key::Right, 4), key::Enter})},
          {settings::chooseScanSpeed, choose(3)}},
         0x5C,
         " 100  ",
         " ON   "},
        {"auto reset off keeps 100 ms",
         {{settings::chooseScanSpeed, choose(3)},
          {settings::editAutoReset, keys({choose(1), key::repeat(key::Right, 4), key::Enter})},
          {settings::editAutoReset, choose(0)}},
         0x0C,
         " 100  ",
         " OFF  "},
        {"auto reset at 30 s with 50 ms",
         {{settings::editAutoReset, keys({choose(1), key::repeat(key::Right, MANY), key::Enter})}},
         0xF6,
         "  50  ",
         " ON   "},
        {"speed stops at 100 ms",
         {{settings::chooseScanSpeed, choose(5)}},
         0x0C,
         " 100  ",
         " OFF  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The steps share one program, so the byte left by one editor is what the next has to
        // preserve.
        for (const Step& s : c.steps) runEditor(f.t, s.editor, s.script);
        EXPECT_EQ(f.t.keys.remaining(), 0U);
        EXPECT_EQ(f.byte(9), c.byte9);
        EXPECT_EQ(valueText(f.t, 5), c.speedText);
        EXPECT_EQ(valueText(f.t, 8), c.resetText);
    }
}

TEST(AutoReset, OnOpensAtTwoSecondsAndKeepsItsLimits) {
    Fixture f;
    // The box opens at its lower limit, so Left must do nothing.
    runEditor(f.t, settings::editAutoReset, keys({choose(1), key::Left}));
    EXPECT_EQ(f.t.text(25, 17, 28), "AUTO RESET TIME     2  [sec]");
    EXPECT_EQ(f.t.state.workValues.autoResetTime(), 2);
    runEditor(f.t, settings::editAutoReset, keys({choose(0)}));
    EXPECT_EQ(f.t.state.workValues.autoResetTime(), 0);  // OFF forgets the time
    // The upper half is cleared; the 6 for 50 ms stays in the lower half.
    EXPECT_EQ(f.byte(9), 0x06);
}

TEST(NoToneDelay, OnAndOff) {
    struct Case {
        const char* name;
        // An inner script is one run of the editor, and the runs of a case share one program. In
        // the last case the first run reaches 100 ms, so a final 50 shows that the time was not
        // kept, unlike the times of BATTERY SAVE.
        std::vector<std::vector<int>> sessions;
        int slot;
        std::uint8_t byte12;
        const char* text;
    } cases[] = {
        {"ON from OFF opens at 50 ms", {keys({choose(1), key::Enter})}, 50, 6, " ON   "},
        {"ON at 2000 ms",
         {keys({choose(1), key::repeat(key::Right, MANY), key::Enter})},
         2000,
         244,
         " ON   "},
        {"ON stops at 50 ms going down",
         {keys({choose(1), key::Left, key::Enter})},
         50,
         6,
         " ON   "},
        {"OFF forgets the time",
         {keys({choose(1), key::Right, key::Enter}), keys({choose(0)})},
         0,
         0,
         " OFF  "},
        {"ON after OFF starts again from 50 ms",
         {keys({choose(1), key::Right, key::Enter}), keys({choose(0)}),
          keys({choose(1), key::Enter})},
         50,
         6,
         " ON   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const auto& s : c.sessions) runEditor(f.t, settings::editNoToneDelay, s);
        EXPECT_EQ(f.t.state.workValues.noToneDelayTime(), c.slot);
        EXPECT_EQ(f.byte(12), c.byte12);
        EXPECT_EQ(valueText(f.t, 7), c.text);
    }
}

TEST(NoToneDelay, BoxShowsTheTimeInMilliseconds) {
    Fixture f;
    runEditor(f.t, settings::editNoToneDelay, keys({choose(1), key::Right}));
    EXPECT_EQ(f.t.text(25, 17, 30), "NO TONE DELAY TIME  100 [msec]");
    EXPECT_EQ(f.byte(12), 0);  // written on Enter only
}

// Bit 0 of byte 0 is set for PRICH and clear for BUSYCH. Byte 11 holds the delay in tenths of a
// second for BUSYCH and 0 for PRICH. The work value survives PRICH, so a later BUSYCH opens with
// it: 100 less 65 presses of Left is 35, or 3.5 s.
TEST(DwPause, PrichAndBusych) {
    struct Case {
        const char* name;
        // From 100, the upper limit of 250 is 150 presses away and 0 is 100 away, so 200 presses
        // run past either one.
        std::vector<std::vector<int>> sessions;
        std::uint8_t byte0, byte11;
        int slot6;
        const char* text;
    } cases[] = {
        {"BUSYCH with the start-up delay",
         {keys({choose(1), key::Enter})},
         0x20,
         100,
         100,
         "BUSYCH"},
        {"PRICH after BUSYCH 3.5 s keeps the delay",
         {keys({choose(1), key::repeat(key::Left, 65), key::Enter}), choose(0)},
         0x21,
         0,
         35,
         "PRICH "},
        {"a later BUSYCH opens at 3.5 s again",
         {keys({choose(1), key::repeat(key::Left, 65), key::Enter}), choose(0),
          keys({choose(1), key::Enter})},
         0x20,
         35,
         35,
         "BUSYCH"},
        {"delay stops at 25.0 s",
         {keys({choose(1), key::repeat(key::Right, 200), key::Enter})},
         0x20,
         250,
         250,
         "BUSYCH"},
        {"delay stops at 0.0 s",
         {keys({choose(1), key::repeat(key::Left, 200), key::Enter})},
         0x20,
         0,
         0,
         "BUSYCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const auto& s : c.sessions) runEditor(f.t, settings::editDwPause, s);
        EXPECT_EQ(f.t.keys.remaining(), 0U);
        EXPECT_EQ(f.byte(0), c.byte0);
        EXPECT_EQ(f.byte(11), c.byte11);
        EXPECT_EQ(f.t.state.workValues.priDelayTime(), c.slot6);
        EXPECT_EQ(valueText(f.t, 6), c.text);
    }
}

TEST(DwPause, BusychBoxShowsTheDelayAndWritesItAtOnce) {
    Fixture f;
    // The delay box gets no Enter, yet both bytes must already be in place, unlike NO TONE DELAY,
    // where byte 12 waits for it.
    runEditor(f.t, settings::editDwPause, keys({choose(1), key::Esc}));
    EXPECT_EQ(f.t.text(25, 17, 27), "PRI DELAY TIME   10.0 [sec]");
    EXPECT_EQ(f.byte(0), 0x20);
    EXPECT_EQ(f.byte(11), 100);
}

}  // namespace
