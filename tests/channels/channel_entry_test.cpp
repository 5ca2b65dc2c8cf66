// Entering frequencies, tones and switches on the CH DATA screen: the entry box, the
// rules that accept, refuse or empty an entry, the tone ring and the switches.
#include "channels/channel_entry.h"

#include <gtest/gtest.h>

#include "channel_screen_fixture.h"
#include "rom/tones.h"

namespace {

using namespace channel_testing;
using channels::entryTextValue;
using rom::FreqText;

// Lays a string over a blank entry text, as if it had been typed. Characters past the ninth are
// dropped, and a shorter string keeps the blanks behind it, so "999" becomes 999 followed by six
// blanks.
FreqText freqText(const char* s) {
    FreqText t = rom::blankFreqText();
    for (int i = 0; s[i] != '\0' && i < 9; ++i) t[static_cast<std::size_t>(i)] = s[i];
    return t;
}

// Reading stops at a second point, so 1.2.3 counts as 1.2. Nothing typed, a lone point and 0 all
// give 0.0, so the value alone cannot tell them apart, although the transmit entry treats nothing
// typed and 0 differently.
TEST(EntryText, ValueOfTheTypedText) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"145.0125", 145.0125},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {".", 0.0},
        {"", 0.0},
        {"0", 0.0},
        {"1000", 1000.0},
        {"123456789", 123456789.0},
    };
    // The comparison is exact, without a tolerance: the conversion has to give the same double as
    // the literal in the table.
    for (const Case& c : cases) EXPECT_EQ(entryTextValue(freqText(c.text)), c.value) << c.text;
}

TEST(EntryBox, TakesDigitsAndPointOnlyUpToNine) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* shown;  // columns 29-39 while the box is open
    } cases[] = {
        {"opens empty", {}, "[         ]"},
        {"letters, minus and Esc ignored", seq({key::text("1a4-Z5"), key::Esc}), "[145      ]"},
        {"a tenth character is ignored", key::text("1234567890"), "[123456789]"},
        {"Backspace takes the last one back", seq({key::text("145"), key::Backspace}),
         "[14       ]"},
        {"Backspace at the start does nothing", seq({key::Backspace, key::text("7")}),
         "[7        ]"},
        {"cursor keys do nothing", seq({key::Left, key::Up, key::text("1")}), "[1        ]"},
    };
    // These scripts hold no Enter, so the editor is still waiting when the keys run out. The
    // fixture catches that, and the screen shows the box as it stood after the last key.
    for (const Case& c : cases) {
        ChannelScreen t;
        t.openEditor();
        t.runWith({c.keys}, [](program::Program& p) { channels::enterFrequencyText(p, 2); });
        EXPECT_EQ(t.text(29, 11, 11), c.shown) << c.name;
    }
}

TEST(EntryBox, EnterClosesTheBoxAndKeepsWhatWasTyped) {
    ChannelScreen t;
    t.openEditor();
    // An old text in the field, to show that the box starts empty rather than adding to what was
    // there.
    t.work().txFreqText = freqText("999");
    t.runWith({seq({key::text("150.25"), key::Backspace, key::Enter})},
              [](program::Program& p) { channels::enterFrequencyText(p, 4); });
    // Typing 150.25 and taking one character back leaves 150.2, padded with blanks to nine
    // characters.
    EXPECT_EQ(std::string(t.work().txFreqText.data()), "150.2    ");
    // Closing wipes the brackets and the text between them; the box does not draw the accepted
    // value itself.
    EXPECT_EQ(t.text(29, 13, 11), "           ");
    EXPECT_EQ(t.keys.remaining(), 0u);
}

struct RxCase {
    const char* name;
    Range range;
    rom::ChannelStep step;
    const char* typed;
    double frequency;  // 0.0: the channel is emptied
    // The oscillator frequency over the channel step. The V range adds the 44.95 MHz IF: (150.0 +
    // 44.95) / 0.005 = 38990. The U range subtracts it: (450.0125 - 44.95) / 0.00625 = 64810.
    std::int32_t divider;
    // Compared at the 2.5 kHz step only, where the divider comes with a reference divider of its
    // own; the 0 in the other rows is not checked.
    std::int32_t reference;
    bool mistake22;  // "DATA MISTAKE" on row 22 during a pause
    bool mistake23;  // the divider search's "DATA MISTAKE" on row 23
};

// An entry has to lie on the step's grid, stay within 1000 MHz and give a divider the record can
// hold. In V that leaves 16 bits: 282.725 gives 327.675 / 0.005 = 65535, and one step more gives
// 65536, which is refused. In U all 17 bits count: 864.14375 gives 131071, and 864.15 gives
// 131072. At 44.95 MHz in U the subtraction leaves 0, so there is nothing to divide.
TEST(ReceiveEntry, AcceptRefuseOrEmpty) {
    const RxCase cases[] = {
        {"V 5 kHz 150.0", Range::V, STEP_5, "150.0", 150.0, 38990, 0, false, false},
        {"U 6.25 kHz 450.0125", Range::U, STEP_6_25, "450.0125", 450.0125, 64810, 0, false, false},
        {"6.25 kHz takes 145.0125", Range::V, STEP_6_25, "145.0125", 145.0125, 30394, 0, false,
         false},
        {"5 kHz refuses 145.0125", Range::V, STEP_5, "145.0125", 0.0, 0, 0, true, false},
        {"5 kHz refuses 150.0025", Range::V, STEP_5, "150.0025", 0.0, 0, 0, true, false},
        {"above 1000 MHz", Range::U, STEP_5, "1000.005", 0.0, 0, 0, true, false},
        {"ten digits typed, nine kept, above 1000", Range::U, STEP_5, "1234567890", 0.0, 0, 0, true,
         false},
        {"nothing typed empties silently", Range::V, STEP_5, "", 0.0, 0, 0, false, false},
        {"zero empties silently", Range::V, STEP_5, "0", 0.0, 0, 0, false, false},
        {"a lone point empties silently", Range::V, STEP_5, ".", 0.0, 0, 0, false, false},
        // The record holds 17 divider bits, one of them the V range's gap bit.
        {"V: the largest divider that fits", Range::V, STEP_5, "282.725", 282.725, 65535, 0, false,
         false},
        {"V: a divider too wide for the record", Range::V, STEP_5, "282.73", 0.0, 0, 0, true,
         false},
        {"U: the largest divider that fits", Range::U, STEP_6_25, "864.14375", 864.14375, 131071, 0,
         false, false},
        {"U: a divider too wide for the record", Range::U, STEP_6_25, "864.15", 0.0, 0, 0, true,
         false},
        {"U: 1000 MHz is on the grid but too wide", Range::U, STEP_5, "1000", 0.0, 0, 0, true,
         false},
        {"U: at the IF there is no oscillator frequency", Range::U, STEP_5, "44.95", 0.0, 0, 0,
         true, false},
        {"2.5 kHz fixed pair", Range::V, STEP_2_5, "146.0075", 146.0075, 25461, 1680, false, false},
        {"2.5 kHz searched pair", Range::V, STEP_2_5, "150.0025", 150.0025, 30295, 1958, false,
         false},
        {"2.5 kHz no pair within 500 Hz", Range::V, STEP_2_5, "169.2525", 0.0, 0, 0, false, true},
        {"2.5 kHz off the grid", Range::V, STEP_2_5, "150.001", 0.0, 0, 0, true, false},
        {"2.5 kHz too wide for the record", Range::V, STEP_2_5, "330.0", 0.0, 0, 0, true, false},
    };
    for (const RxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelScreen t(c.range, c.step);
        t.openEditor();
        // Values the channel had before, which an emptied channel loses.
        t.work().rxFrequency = 160.0;
        t.work().txFrequency = 160.0;
        t.work().rxTone = 88.5;
        t.work().rxToneCode = 0x38;
        t.work().channelSwitch = {1, 1, 1, 1, 1, 1};
        // On the screen too, so an emptied channel has to draw each of its fields again.
        for (int k = channels::FIELD_RX_FREQ; k <= channels::FIELD_PRIORITY; ++k) {
            channels::drawField(t.prog, k);
        }
        // The script ends with Enter, so the entry runs through to its end, including any message
        // and the redrawing after it.
        t.runWith({entry(c.typed)}, channels::acceptRxFrequency);

        EXPECT_EQ(t.work().rxFrequency, c.frequency);
        const bool emptied = c.frequency == 0.0;
        // A refused receive entry is not undone: the old 160.0 does not come back, and the channel
        // loses its transmit side, tones and switches as well. Entries of nothing or zero do the
        // same without a message.
        if (!emptied) {
            EXPECT_EQ(t.work().rxDivider, c.divider);
            if (c.step == STEP_2_5) {
                EXPECT_EQ(t.work().rxReference, c.reference);
            }
            EXPECT_EQ(t.work().txFrequency, 160.0) << "an accepted entry keeps the rest";
            EXPECT_EQ(t.work().rxToneCode, 0x38);
        } else {
            EXPECT_EQ(t.work().txFrequency, 0.0);
            EXPECT_EQ(t.work().rxToneCode, rom::NO_TONE_CODE);
            EXPECT_EQ(t.work().txToneCode, rom::NO_TONE_CODE);
            EXPECT_EQ(t.work().rxTone, 0.0);
            EXPECT_EQ(t.work().channelSwitch, (std::array<std::int16_t, 6>{}));
            EXPECT_EQ(t.text(60, 11, 8), " NOTONE ");
            EXPECT_EQ(t.text(30, 13, 9), "  OFF    ");
            EXPECT_EQ(t.text(30, 19, 7), "  OFF  ");
            for (int row : {15, 17}) {
                for (int column : {30, 60}) {
                    EXPECT_EQ(t.text(column, row, 7), "  OFF  ") << column << ", " << row;
                }
            }
        }
        const bool anyMistake = c.mistake22 || c.mistake23;
        // A message stays up for nine long pauses; an accepted or silently emptied entry does not
        // pause at all. A change to how long messages stand has to change this count too.
        EXPECT_EQ(t.snapshots.longPauses, anyMistake ? 9 : 0);
        if (c.mistake22) {
            // The snapshot starts at column 1 and the string at index 0, so index 19 is column 20.
            EXPECT_EQ(t.snapshots.row22.front().substr(19, 12), "DATA MISTAKE");
            EXPECT_EQ(std::string(t.work().rxFreqText.data()), "         ");
        }
        // When the divider search finds no pair, the message goes over the key hint bar on row 23
        // instead of row 22, so the bar has to be drawn again afterwards.
        if (c.mistake23) {
            const std::string& bar = t.snapshots.row23.front();
            EXPECT_EQ(bar.substr(31, 12), "DATA MISTAKE");
            EXPECT_TRUE(t.coloured(32, 23, 12, platform::BLACK, platform::LIGHT_GREY));
        }
        // Whatever happened, the message rows are clean again and the bar is back.
        EXPECT_EQ(t.text(16, 22, 40), std::string(40, ' '));
        EXPECT_EQ(t.text(22, 23, 35), "   PRESS ESCAPE KEY TO MAIN MENU . ");
        EXPECT_TRUE(t.coloured(22, 23, 35, platform::BLACK, platform::LIGHT_GREY));
    }
}

// The transmit divider is the frequency over the step with no IF added: 150.0 / 0.005 = 30000,
// where the same receive frequency gives 38990. The limit is therefore 327.675 MHz, which gives
// 65535; 327.68 gives 65536 and is refused.
TEST(TransmitEntry, AcceptOrRefuse) {
    struct Case {
        const char* name;
        rom::ChannelStep step;
        const char* typed;
        double frequency;
        std::int32_t divider;
        bool mistake;
        bool keepsToneAndTimers;  // meaningful when frequency is 0.0
    } cases[] = {
        {"nothing typed: the receive frequency", STEP_5, "", 150.0, 30000, false, true},
        {"another frequency", STEP_5, "155.5", 155.5, 31100, false, true},
        {"zero is refused", STEP_5, "0", 0.0, 0, true, false},
        {"off the grid", STEP_5, "150.0025", 0.0, 0, true, false},
        {"above 1000 MHz", STEP_5, "1000.005", 0.0, 0, true, false},
        {"the largest divider that fits", STEP_5, "327.675", 327.675, 65535, false, true},
        {"a divider too wide for the record", STEP_5, "327.68", 0.0, 0, true, false},
        // Without a divider pair only the frequency goes; tone and timers stay.
        {"2.5 kHz no pair within 500 Hz", STEP_2_5, "214.2025", 0.0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelScreen t(Range::V, c.step);
        t.openEditor();
        // The frequency an empty transmit entry takes over. It also has to survive each refusal,
        // since a transmit mistake leaves the receive side alone.
        t.work().rxFrequency = 150.0;
        t.work().txFrequency = 150.0;
        t.work().txTone = 88.5;
        t.work().txToneCode = 0x38;
        // The first two switches are on because they are the ones a refused transmit entry clears.
        t.work().channelSwitch = {1, 1, 0, 0, 0, 0};
        t.runWith({entry(c.typed)}, channels::acceptTxFrequency);

        EXPECT_EQ(t.work().txFrequency, c.frequency);
        EXPECT_EQ(t.work().rxFrequency, 150.0);
        if (c.frequency != 0.0) {
            EXPECT_EQ(t.work().txDivider, c.divider);
        }
        EXPECT_EQ(t.snapshots.longPauses, c.mistake ? 9 : 0);
        if (c.frequency == 0.0) {
            // The outcome depends on why the entry failed. A grid, range or width mistake clears
            // the tone and both switches, while a failed divider search clears the frequency
            // alone.
            const bool kept = c.keepsToneAndTimers;
            EXPECT_EQ(t.work().txToneCode, kept ? 0x38 : rom::NO_TONE_CODE);
            EXPECT_EQ(t.work().txTone, kept ? 88.5 : 0.0);
            EXPECT_EQ(t.work().channelSwitch[0], kept ? 1 : 0);
            EXPECT_EQ(t.work().channelSwitch[1], kept ? 1 : 0);
            if (!kept) {
                EXPECT_EQ(t.text(60, 13, 8), " NOTONE ");
                EXPECT_EQ(t.text(30, 15, 7), "  OFF  ");
                EXPECT_EQ(t.text(60, 15, 7), "  OFF  ");
                EXPECT_EQ(t.snapshots.row22.front().substr(19, 12), "DATA MISTAKE");
            }
        }
        EXPECT_EQ(t.text(16, 22, 40), std::string(40, ' '));
    }
}

// The undefined marks are cleared one side at a time, each by its own accepted entry. The empty
// transmit entry copies the receive frequency, so both fields then show 146.00750, with the five
// decimals the display uses.
TEST(ReceiveEntry, ANewEntryReplacesAnUndefinedFrequency) {
    ChannelScreen t(Range::V, STEP_2_5);
    t.openEditor();
    t.work().rxUndefined = true;
    t.work().txUndefined = true;
    t.runWith({entry("146.0075")}, channels::acceptRxFrequency);
    EXPECT_FALSE(t.work().rxUndefined);
    t.runWith({entry("")}, channels::acceptTxFrequency);
    EXPECT_FALSE(t.work().txUndefined);
    channels::drawField(t.prog, 2);
    channels::drawField(t.prog, 4);
    EXPECT_EQ(t.text(30, 11, 9), "146.00750");
    EXPECT_EQ(t.text(30, 13, 9), "146.00750");
}

// Rows 0 to 37 hold the tones from 67.0 to 250.3 and row 38 stands for no tone, so the ring has 39
// places and closes through no tone in both directions.
TEST(ToneChoice, TheRingOfRows) {
    struct Case {
        const char* name;
        int startRow;
        std::vector<int> keys;
        const char* shown;
        double tone;
    } cases[] = {
        {"opens on its row", 0, {}, "[ 67.0] ", 67.0},
        {"Left from 67.0 is no tone", 0, key::Left, "[NOTONE]", 0.0},
        {"Right from 250.3 is no tone", 37, key::Right, "[NOTONE]", 0.0},
        {"Right from no tone is 67.0", 38, key::Right, "[ 67.0] ", 67.0},
        {"Left from no tone is 250.3", 38, key::Left, "[250.3] ", 250.3},
        {"Esc and Up do nothing", 7, seq({key::Esc, key::Up, key::Down}), "[ 88.5] ", 88.5},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.openEditor();
        t.state.toneIndex = c.startRow;
        t.runWith({c.keys}, [](program::Program& p) { channels::chooseTone(p, 5); });
        EXPECT_EQ(t.text(60, 13, 8), c.shown) << c.name;
        // The tone is stored as the ring turns, before Enter: none of these scripts contains one.
        EXPECT_EQ(t.work().txTone, c.tone) << c.name;
        EXPECT_EQ(t.state.workValues.editState(), 3) << c.name << ": still open";
    }
}

TEST(SwitchChoice, LeftAndRightBothFlip) {
    ChannelScreen t;
    t.openEditor();
    // The switch starts off and a single Left turns it on. The keys run out there, so the box is
    // still open and its brackets are on the screen.
    t.runWith({key::Left}, [](program::Program& p) { channels::toggleSwitch(p, 8); });
    EXPECT_EQ(t.text(30, 17, 7), "[ ON  ]");
    t.runWith({key::Right, key::Esc, key::Up, key::Left, key::Enter},
              [](program::Program& p) { channels::toggleSwitch(p, 8); });
    // Field 8 is the third switch. Right and Left in the second run flip it twice, so it ends
    // where that run began. The 1 therefore also shows that the first run's flip was stored
    // without Enter.
    EXPECT_EQ(t.work().channelSwitch[2], 1);
    // Enter puts the edit state back to 0; an open choice has 3.
    EXPECT_EQ(t.state.workValues.editState(), 0);
}

}  // namespace
