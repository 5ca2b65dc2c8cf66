// FREQ RANGE and MINIMUM CH STEP driven by keys: the full reset of every setting,
// the steps each range offers, and the refusals before a range is chosen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "program/screen.h"
#include "rom/range.h"
#include "settings_session.h"

namespace {

using namespace settings_test;
using Header = std::array<int, 16>;

// Checks what a range choice puts into the ROM header and the menu texts, which channel steps each
// range offers, and when an editor refuses to open. setEverythingOn moves the settings off their
// defaults through the editors themselves, and header() copies the sixteen bytes into an array so
// that one comparison covers the whole reset. The other editors depend on a range having been
// chosen, and the refusal tests compare state and screen from before and after the call to show
// that nothing moved.
Header header(const TestProgram& t) {
    Header h{};
    for (int i = 0; i < 16; ++i) h.at(static_cast<std::size_t>(i)) = t.state.romImage.headerByte(i);
    return h;
}

// A state where every setting is away from its default, so the reset has something to undo.
void setEverythingOn(TestProgram& t) {
    // This has to come first, since the editors below just beep until a range is chosen.
    chooseRange(t, V);
    runEditor(t, settings::chooseChannelStep, choose(0));  // 2.5 kHz
    runEditor(t, settings::editBatterySave, keys({choose(1), key::Right, key::Enter}));
    runEditor(t, settings::editTimeOutTimer, keys({key::Right, key::Enter}));
    runEditor(t, settings::editScanResume, keys({key::Right, key::Enter}));
    runEditor(t, settings::chooseScanSpeed, choose(3));
    runEditor(t, settings::editDwPause, keys({choose(1), key::Left, key::Enter}));
    runEditor(t, settings::editNoToneDelay, keys({choose(1), key::Enter}));
    runEditor(t, settings::editAutoReset, keys({choose(1), key::Enter}));
    // These three are set directly, and the expected headers hold the same 7, 0x13 and 0xAA: the
    // reset must leave them alone.
    t.state.romImage.headerByte(10) = 7;  // priority channel
    t.state.romImage.headerByte(13) = 0x13;
    t.state.romImage.headerByte(15) = 0xAA;
}

// Byte 11 stays at 99, the 9.9 s entered in setEverythingOn, although the text goes back to PRICH;
// picking PRICH in the DW PAUSE editor stores 0 there instead. The ranges differ in byte 14, in
// bytes 1 and 2 for the default step, and in the lowSide and dividerGap values.
TEST(FreqRange, ResetWritesEveryHeaderByteAndText) {
    struct Case {
        const char* name;
        Range range;
        Header header;
        const char* rangeText;
        const char* stepText;
        rom::ChannelStep step;
        std::int16_t lowSide, dividerGap;
    } cases[] = {
        {"U",
         U,
         {0x21, 0x1F, 0x80, 0, 0, 0, 0x0F, 0x03, 0x18, 0x06, 7, 99, 0, 0x13, 0x81, 0xAA},
         "  U   ",
         " 6.25 ",
         rom::ChannelStep::KHZ_6_25,
         1,
         0},
        {"V",
         V,
         {0x21, 0x27, 0x60, 0, 0, 0, 0x0F, 0x03, 0x18, 0x06, 7, 99, 0, 0x13, 0x80, 0xAA},
         "  V   ",
         "  5   ",
         rom::ChannelStep::KHZ_5,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        setEverythingOn(t);
        // Taken after the settings were changed and before the reset, so it holds the entered
        // times, such as 850 ms for the ON time.
        const program::WorkValues before = t.state.workValues;
        chooseRange(t, c.range);

        EXPECT_EQ(header(t), c.header);
        const char* texts[10] = {c.rangeText, c.stepText, " OFF  ", " 0.5  ", " 2.4  ",
                                 "  50  ",    "PRICH ",   " OFF  ", " OFF  ", "   0  "};
        for (int k = 0; k < 10; ++k) EXPECT_EQ(valueText(t, k), texts[k]) << "item " << k;
        EXPECT_EQ(t.state.stepIndex, c.step);
        EXPECT_EQ(t.state.lowSideInjection, c.lowSide);
        EXPECT_EQ(t.state.dividerGap, c.dividerGap);
        EXPECT_DOUBLE_EQ(t.state.ifFrequency, 44.95);
        // The editors reopen on the times last entered, not on the defaults shown.
        EXPECT_EQ(t.state.workValues.slot, before.slot);
    }
}

TEST(FreqRange, SameRangeAgainStillResets) {
    TestProgram t;
    chooseRange(t, V);
    runEditor(t, settings::editBatterySave, keys({choose(1), key::Enter}));
    // Without this check the 0 expected below could come from a byte that was never set.
    ASSERT_EQ(t.state.romImage.headerByte(4), 98);
    chooseRange(t, V);
    EXPECT_EQ(t.state.romImage.headerByte(4), 0);
    EXPECT_EQ(valueText(t, 2), " OFF  ");
}

TEST(FreqRange, EscDoesNotCloseTheChoice) {
    TestProgram t;
    runEditor(t, settings::chooseFreqRange, keys({key::Esc, key::Right, key::Esc}));
    EXPECT_FALSE(t.state.rangeChosen());
    // A chosen range stores 0x80 or 0x81 here, so 0 shows that the Right press was not taken as a
    // choice.
    EXPECT_EQ(t.state.romImage.headerByte(14), 0);
    EXPECT_EQ(t.speaker.beeps, 0);
}

// choose counts from the first label, not from the step in force: choose(0) on U gives 5 kHz
// although the range has just set 6.25. The same number therefore means different steps, as V
// starts its labels at 2.5 kHz. choose(4) goes past the last label of either range and has to end
// on 6.25 kHz.
TEST(ChannelStep, ChoicesPerRange) {
    struct Case {
        const char* name;
        Range range;
        std::vector<int> script;
        rom::ChannelStep step;
        std::uint8_t byte1, byte2;
        const char* text;
    } cases[] = {
        {"V first label is 2.5 kHz and keeps byte 1", V, choose(0), rom::ChannelStep::KHZ_2_5, 0x27,
         0x01, "  2.5 "},
        {"V 5 kHz", V, choose(1), rom::ChannelStep::KHZ_5, 0x27, 0x60, "  5   "},
        {"V 6.25 kHz", V, choose(2), rom::ChannelStep::KHZ_6_25, 0x1F, 0x80, " 6.25 "},
        {"V stops at 6.25 kHz", V, choose(4), rom::ChannelStep::KHZ_6_25, 0x1F, 0x80, " 6.25 "},
        {"U first label is 5 kHz, not 2.5", U, choose(0), rom::ChannelStep::KHZ_5, 0x27, 0x60,
         "  5   "},
        {"U 6.25 kHz", U, choose(1), rom::ChannelStep::KHZ_6_25, 0x1F, 0x80, " 6.25 "},
        {"U stops at 6.25 kHz beside blank cells", U, choose(4), rom::ChannelStep::KHZ_6_25, 0x1F,
         0x80, " 6.25 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        chooseRange(t, c.range);
        runEditor(t, settings::chooseChannelStep, c.script);
        EXPECT_EQ(t.state.stepIndex, c.step);
        EXPECT_EQ(t.state.romImage.headerByte(1), c.byte1);
        EXPECT_EQ(t.state.romImage.headerByte(2), c.byte2);
        EXPECT_EQ(valueText(t, 1), c.text);
    }
}

TEST(ChannelStep, UBoxShowsOnlyTwoStepsAndOpensOnTheFirst) {
    TestProgram t;
    chooseRange(t, U);
    runEditor(t, settings::chooseChannelStep, {});  // the box is open, waiting for a key
    // The row has five cells of six columns. U fills two and leaves three blank, and the highlight
    // covers just the first cell, leaving 24 columns unselected.
    EXPECT_EQ(t.text(25, 17, 30), "  5    6.25                   ");
    EXPECT_TRUE(t.coloured(25, 17, 6, platform::BLACK, platform::LIGHT_GREY));
    EXPECT_TRUE(t.coloured(31, 17, 24, platform::LIGHT_GREY, platform::BLACK));
    EXPECT_EQ(t.text(21, 25, 37), "<-, -> = SELECT  /  Enter = ESTABLISH");
}

// Items 1..8 make their own refusal test; until a range is chosen they only beep.
TEST(Refusals, EveryEditorBeepsBeforeARangeIsChosen) {
    struct Case {
        const char* name;
        void (*editor)(program::Program&);
    } cases[] = {
        {"MINIMUM CH STEP", settings::chooseChannelStep},
        {"BATTERY SAVE", settings::editBatterySave},
        {"TIME OUT TIMER", settings::editTimeOutTimer},
        {"SCAN RESUME", settings::editScanResume},
        {"SCAN SPEED", settings::chooseScanSpeed},
        {"DW PAUSE", settings::editDwPause},
        {"NO TONE DELAY", settings::editNoToneDelay},
        {"AUTO RESET", settings::editAutoReset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        const program::ProgramState before = t.state;
        const std::string screen = t.screenDump();
        runEditor(t, c.editor, choose(1));
        EXPECT_EQ(t.speaker.beeps, 1);
        // No key may be read: the refusal has to come before a box opens, or choose(1) would have
        // been consumed.
        EXPECT_EQ(t.keys.readCount(), 0);
        EXPECT_EQ(t.state.romImage, before.romImage);
        EXPECT_EQ(t.state.workValues.slot, before.workValues.slot);
        EXPECT_EQ(t.state.valueText.entry, before.valueText.entry);
        EXPECT_EQ(t.screenDump(), screen);
    }
}

TEST(Refusals, ChannelStepBeepsOnceAChannelIsStored) {
    TestProgram t;
    chooseRange(t, V);
    t.state.storedChannelCount = 1;
    runEditor(t, settings::chooseChannelStep, choose(0));
    EXPECT_EQ(t.speaker.beeps, 1);
    // An accepted choose(0) would give 2.5 kHz and 0x01 in byte 2, so finding the V defaults of 5
    // kHz and 0x60 shows the refusal worked.
    EXPECT_EQ(t.state.stepIndex, rom::ChannelStep::KHZ_5);
    EXPECT_EQ(t.state.romImage.headerByte(2), 0x60);
    EXPECT_EQ(valueText(t, 1), "  5   ");
}

}  // namespace
