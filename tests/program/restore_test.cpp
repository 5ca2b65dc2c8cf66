// The restore after DATA READ: header bytes back to texts, times and step, the bytes
// no candidate reproduces, the CH IND numbers, and the round trip through the editors.
#include "rom/restore.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "menu/menu_screen.h"
#include "program/screen.h"
#include "settings/settings_session.h"

namespace {

using namespace settings_test;
using rom::chIndOffset;

// A state with the V range chosen and marked texts and times, so a row shows what
// the restore changed and what it left as it was.
struct Restored {
    TestProgram t;
    Restored() {
        chooseRange(t, V);
        for (int k = 1; k <= 8; ++k) t.state.valueText[k] = rom::text6("prior ");
        t.state.workValues.slot = {0, 0, 0, 1111, 1112, 1113, 1114, 35, 1116, 1117, 1118, 1119, 0};
        t.state.romImage.bank[0].fill(0);
    }
    void run(std::initializer_list<std::pair<int, int>> bytes) {
        for (const auto& [offset, value] : bytes) {
            t.state.romImage.headerByte(offset) = static_cast<std::uint8_t>(value);
        }
        program::restoreSettings(t.state);
    }
    int slot(int i) const { return t.state.workValues.slot.at(static_cast<std::size_t>(i)); }
};

TEST(RestoreChannelStep, FromByte2) {
    struct Case {
        const char* name;
        int byte2;
        rom::ChannelStep step;
        const char* text;
        int byte1After, byte2After;
    } cases[] = {
        {"2.5 kHz keeps byte 1 as read", 0x01, rom::ChannelStep::KHZ_2_5, "  2.5 ", 0x5A, 0x01},
        {"5 kHz", 0x60, rom::ChannelStep::KHZ_5, "  5   ", 0x27, 0x60},
        {"6.25 kHz is right-aligned here", 0x80, rom::ChannelStep::KHZ_6_25, "  6.25", 0x1F, 0x80},
        {"12.5 kHz", 0xC0, rom::ChannelStep::KHZ_12_5, " 12.5 ", 0x0F, 0xC0},
        {"25 kHz", 0xE0, rom::ChannelStep::KHZ_25, "  25  ", 0x07, 0xE0},
        {"no step's byte becomes 5 kHz", 0x40, rom::ChannelStep::KHZ_5, "  5   ", 0x27, 0x60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restored r;
        r.run({{1, 0x5A}, {2, c.byte2}});
        EXPECT_EQ(r.t.state.stepIndex, c.step);
        EXPECT_EQ(valueText(r.t, 1), c.text);
        EXPECT_EQ(r.t.state.romImage.headerByte(1), c.byte1After);
        EXPECT_EQ(r.t.state.romImage.headerByte(2), c.byte2After);
    }
}

// Each row sets a few header bytes over a blank header and checks one item's text and
// the slots it owns (1111.., and 35 for the Tx time, mark a slot left as it was).
TEST(RestoreSettings, ByteValuesAndTheTextsTheyGive) {
    struct Slot {
        int index, value;
    };
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> bytes;
        int item;
        const char* text;
        std::array<Slot, 3> slots;
    } cases[] = {
        // clang-format off
        {"battery save written on at 800, 200, 6", {{4, 98}, {3, 24}, {5, 3}}, 2, " ON   ",
         {{{3, 800}, {4, 200}, {5, 6}}}},
        {"battery save at its limits", {{4, 244}, {3, 244}, {5, 250}}, 2, " ON   ",
         {{{3, 2000}, {4, 2000}, {5, 500}}}},
        {"battery save off", {{4, 98}, {3, 0}, {5, 3}}, 2, " OFF  ",
         {{{3, 1111}, {4, 1112}, {5, 1113}}}},
        {"resume time 0 with battery save on", {{4, 98}, {3, 24}, {5, 0}}, 2, " ON   ",
         {{{3, 800}, {4, 200}, {5, 0}}}},
        {"no valid codes: on, times kept", {{4, 7}, {3, 245}, {5, 251}}, 2, " ON   ",
         {{{3, 1111}, {4, 1112}, {5, 1113}}}},
        {"off time below the editor's 200 ms", {{4, 98}, {3, 12}}, 2, " ON   ",
         {{{3, 800}, {4, 100}, {5, 0}}}},
        {"time-out at start-up values", {{6, 15}, {7, 3}}, 3, " 0.5  ",
         {{{7, 5}, {8, 6}, {7, 5}}}},
        {"time-out at its limits", {{6, 255}, {7, 250}}, 3, " 8.5  ",
         {{{7, 85}, {8, 500}, {7, 85}}}},
        {"time-out byte 6 = 0 reads as off", {{6, 0}, {7, 3}}, 3, " OFF  ",
         {{{7, 35}, {8, 1116}, {7, 35}}}},
        {"time-out byte 6 no multiple of 15 keeps the time", {{6, 20}, {7, 3}}, 3, " 3.5  ",
         {{{7, 35}, {8, 6}, {7, 35}}}},
        {"scan resume default, one column right", {{8, 24}}, 4, "  2.4 ",
         {{{9, 24}, {9, 24}, {9, 24}}}},
        {"scan resume 10 s", {{8, 100}}, 4, " 10.0 ", {{{9, 100}, {9, 100}, {9, 100}}}},
        {"scan resume any byte", {{8, 255}}, 4, " 25.5 ", {{{9, 255}, {9, 255}, {9, 255}}}},
        {"scan speed 100 ms", {{9, 0x0C}}, 5, " 100  ", {{{11, 0}, {11, 0}, {11, 0}}}},
        {"scan speed unknown nibble keeps the text", {{9, 0x37}}, 5, "prior ",
         {{{11, 6}, {11, 6}, {11, 6}}}},
        {"auto reset 30 s beside 50 ms", {{9, 0xF6}}, 8, " ON   ",
         {{{11, 30}, {11, 30}, {11, 30}}}},
        {"auto reset off", {{9, 0x06}}, 8, " OFF  ", {{{11, 0}, {11, 0}, {11, 0}}}},
        {"dw pause PRICH", {{0, 0x21}, {11, 35}}, 6, "PRICH ",
         {{{6, 1114}, {6, 1114}, {6, 1114}}}},
        {"dw pause BUSYCH takes the delay", {{0, 0x20}, {11, 35}}, 6, "BUSYCH",
         {{{6, 35}, {6, 35}, {6, 35}}}},
        {"dw pause unknown byte keeps text and delay", {{0, 0x05}, {11, 35}}, 6, "prior ",
         {{{6, 1114}, {6, 1114}, {6, 1114}}}},
        {"no tone delay off", {{12, 0}}, 7, " OFF  ", {{{10, 1118}, {10, 1118}, {10, 1118}}}},
        {"no tone delay 2000 ms", {{12, 244}}, 7, " ON   ",
         {{{10, 2000}, {10, 2000}, {10, 2000}}}},
        {"no tone delay no valid code", {{12, 7}}, 7, " ON   ",
         {{{10, 1118}, {10, 1118}, {10, 1118}}}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restored r;
        r.run(c.bytes);
        EXPECT_EQ(valueText(r.t, c.item), c.text);
        for (const Slot& s : c.slots) EXPECT_EQ(r.slot(s.index), s.value) << "slot " << s.index;
    }
}

TEST(RestoreSettings, LeavesTheRangeAlone) {
    Restored r;
    r.run({{14, 0x80}, {2, 0x80}});
    EXPECT_EQ(valueText(r.t, 0), "  V   ");
    EXPECT_EQ(r.t.state.lowSideInjection, 0);
    EXPECT_EQ(r.t.state.dividerGap, 1);
    EXPECT_DOUBLE_EQ(r.t.state.ifFrequency, 44.95);
    EXPECT_EQ(valueText(r.t, 9), "   0  ");
}

TEST(RestoreChannelNumbers, FromTheChIndAreaOfEachBankInUse) {
    for (const bool twoBanks : {false, true}) {
        SCOPED_TRACE(twoBanks ? "two banks" : "one bank");
        Restored r;
        for (int e = 0; e < 18; ++e) {
            r.t.state.romImage.at(0, chIndOffset(e)) = static_cast<std::uint8_t>(40 + e);
            r.t.state.romImage.at(1, chIndOffset(e)) = static_cast<std::uint8_t>(70 + e);
        }
        r.t.state.workValues.twoBanks() = twoBanks ? 1 : 0;
        r.run({});
        const auto& table = r.t.state.channelNumberTable;
        const int offsets[18] = {216, 217, 218, 219, 232, 233, 234, 235, 248,
                                 249, 250, 251, 220, 221, 222, 223, 236, 237};
        for (int e = 0; e < 18; ++e) {
            EXPECT_EQ(table.at(static_cast<std::size_t>(e)), r.t.state.romImage.at(0, offsets[e]))
                << "entry " << e;
            EXPECT_EQ(table.at(static_cast<std::size_t>(e)), 40 + e) << "entry " << e;
            EXPECT_EQ(table.at(static_cast<std::size_t>(18 + e)), twoBanks ? 70 + e : 19 + e)
                << "entry " << 18 + e;
        }
    }
}

// A technician's session on the editors: which label each choice box takes and the
// keys pressed in its value box before Enter.
struct Session {
    const char* name;
    Range range;
    int step;
    int batterySave;
    std::vector<int> batteryKeys;
    std::vector<int> timeOutKeys;
    std::vector<int> scanResumeKeys;
    int scanSpeed;
    int dwPause;
    std::vector<int> dwKeys;
    int noToneDelay;
    std::vector<int> noToneKeys;
    int autoReset;
    std::vector<int> autoResetKeys;
};

// Runs every editor of items 1..8 in menu order.
void runSession(TestProgram& t, const Session& s) {
    const auto withValues = [](int choice, const std::vector<int>& values) {
        return choice == 0 ? choose(0) : keys({choose(choice), values, key::Enter});
    };
    runEditor(t, settings::chooseChannelStep, choose(s.step));
    runEditor(t, settings::editBatterySave, withValues(s.batterySave, s.batteryKeys));
    runEditor(t, settings::editTimeOutTimer, keys({s.timeOutKeys, key::Enter}));
    runEditor(t, settings::editScanResume, keys({s.scanResumeKeys, key::Enter}));
    runEditor(t, settings::chooseScanSpeed, choose(s.scanSpeed));
    runEditor(t, settings::editDwPause, withValues(s.dwPause, s.dwKeys));
    runEditor(t, settings::editNoToneDelay, withValues(s.noToneDelay, s.noToneKeys));
    runEditor(t, settings::editAutoReset, withValues(s.autoReset, s.autoResetKeys));
}

std::array<int, 16> header(const TestProgram& t) {
    std::array<int, 16> h{};
    for (int i = 0; i < 16; ++i) h.at(static_cast<std::size_t>(i)) = t.state.romImage.headerByte(i);
    return h;
}

const std::vector<int> none;

const Session SESSIONS[] = {
    {"V defaults everywhere", V, 1, 0, none, none, none, 2, 0, none, 0, none, 0, none},
    {"V 2.5 kHz, everything on and moved", V, 0, 1,
     keys({key::Right, key::Down, key::Left, key::Down, key::repeat(key::Right, 7)}),
     keys({key::repeat(key::Right, 3), key::Down, key::repeat(key::Left, 2)}),
     key::repeat(key::Right, 5), 3, 1, key::repeat(key::Left, 65), 1, key::repeat(key::Right, 9), 1,
     key::repeat(key::Right, 4)},
    {"V at the upper limits", V, 2, 1,
     keys({key::repeat(key::Right, 60), key::Down, key::repeat(key::Right, 60), key::Down,
           key::repeat(key::Right, 300)}),
     keys({key::repeat(key::Right, 60), key::Down, key::repeat(key::Right, 300)}),
     key::repeat(key::Right, 60), 0, 1, key::repeat(key::Right, 200), 1,
     key::repeat(key::Right, 60), 1, key::repeat(key::Right, 60)},
    {"U at the lower limits", U, 0, 1,
     keys({key::repeat(key::Left, 60), key::Down, key::Down, key::repeat(key::Left, 60)}),
     keys({key::Down, key::repeat(key::Left, 60)}), key::repeat(key::Left, 60), 1, 1,
     key::repeat(key::Left, 200), 1, none, 1, none},
    {"U 6.25 kHz, PRICH after a BUSYCH delay", U, 1, 0, none, none, key::Left, 3, 0, none, 0, none,
     0, none},
};

// What a technician relies on: read an image, open each editor, make the same choice,
// change nothing, and the header comes out as it was written.
TEST(RestoreRoundTrip, EditorsWriteTheSameHeaderAgain) {
    for (const Session& s : SESSIONS) {
        SCOPED_TRACE(s.name);
        TestProgram written;
        chooseRange(written, s.range);
        runSession(written, s);
        ASSERT_EQ(written.keys.remaining(), 0U);

        TestProgram reread;
        chooseRange(reread, s.range);
        reread.state.romImage = written.state.romImage;
        program::restoreSettings(reread.state);
        const Session unchanged = {s.name,        s.range, s.step,      s.batterySave, none,
                                   none,          none,    s.scanSpeed, s.dwPause,     none,
                                   s.noToneDelay, none,    s.autoReset, none};
        runSession(reread, unchanged);
        EXPECT_EQ(header(reread), header(written));
        for (int k : {2, 3, 5, 6, 7, 8}) {
            EXPECT_EQ(valueText(reread, k), valueText(written, k)) << "item " << k;
        }
    }
}

// A range reset turns DW PAUSE back to PRICH; it clears the BUSYCH delay with it, so the
// image never says PRICH with a delay and reads back to the same header.
TEST(RestoreRoundTrip, RangeResetAfterBusychKeepsTheDelayByte) {
    // The reset leaves byte 11 as it was; with PRICH the radio does not use it, and a
    // read of such an image shows PRICH and keeps the delay for the next BUSYCH.
    TestProgram written;
    chooseRange(written, V);
    runEditor(written, settings::editDwPause, keys({choose(1), key::Left, key::Enter}));
    chooseRange(written, V);
    EXPECT_EQ(written.state.romImage.headerByte(0), 0x21);
    EXPECT_EQ(written.state.romImage.headerByte(11), 99);

    TestProgram reread;
    chooseRange(reread, V);
    reread.state.romImage = written.state.romImage;
    program::restoreSettings(reread.state);
    EXPECT_EQ(valueText(reread, 6), "PRICH ");
    EXPECT_EQ(header(reread), header(written));
}

// The whole V session as the main menu shows it afterwards.
TEST(MainMenuValues, AfterAFullVSession) {
    TestProgram t;
    chooseRange(t, V);
    runSession(t, SESSIONS[1]);
    menu::redrawMainScreen(t.program);
    EXPECT_EQ(t.text(5, 4, 70),
              "FREQ RANGE       V      MINIMUM CH STEP   2.5     BATTERY SAVE  ON    ");
    EXPECT_EQ(t.text(5, 7, 70),
              "TIME OUT TIMER  2.0     SCAN RESUME      3.4      SCAN SPEED    100   ");
    EXPECT_EQ(t.text(5, 10, 70),
              "DW PAUSE       BUSYCH   NO TONE DELAY    ON       AUTO RESET    ON    ");
    // On 850/200/20 s, 2.0 min/2 s, 3.4 s, 100 ms, BUSYCH 3.5 s, 500 ms, 10 s.
    const std::array<int, 16> expected = {0x20, 0x27, 0x01, 24, 104, 10, 60,   1,
                                          34,   0x5C, 0,    35, 61,  0,  0x80, 0};
    EXPECT_EQ(header(t), expected);
}

}  // namespace
