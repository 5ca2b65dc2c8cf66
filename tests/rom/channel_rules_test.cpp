// The channel rules without the screen: a channel checked and built here must give the
// record the CH DATA screen stores for the same keys, and each refusal says why.
#include "rom/channel_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../channels/channel_screen_fixture.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/tones.h"

namespace {

using namespace channel_testing;
using channels::FIELD_CH_STORE;
using channels::FIELD_RX_FREQ;
using channels::FIELD_RX_TONE;
using channels::FIELD_TX_FREQ;
using channels::FIELD_TX_TONE;
using rom::ChannelEntry;
using rom::Verdict;

// Five decimals resolve 10 Hz, enough to write a 6.25 kHz grid point such as 450.01875 exactly;
// with four, the typed text would fall off the grid.
std::string mhz(double f) {
    char text[16];
    std::snprintf(text, sizeof text, "%.5f", f);
    return text;
}

// One description drives both paths: typeOnScreen turns it into keys and entryOf into a
// ChannelEntry, so a difference in the result comes from the code under test and not from the
// data.
struct Channel {
    const char* name;
    std::string rx;
    const char* tx;  // nullptr: never entered; "": Enter on the empty box
    int rxRow;       // -1: never chosen
    int txRow;
    bool timer, inhibit, busy, ctcss, priority;
};

// Drives the editor as a technician would, from CH NO. each time, ending with CH STORE.
void typeOnScreen(ChannelScreen& t, const Channel& c) {
    // Goes to a field, presses Enter to open it, then sends the field's own keys. An empty key
    // list makes this the Enter alone, which is how CH STORE is pressed at the end.
    const auto at = [&](int field, std::vector<int> keys) {
        t.edit({seq({toField(field), key::Enter, keys})});
    };
    at(FIELD_RX_FREQ, entry(c.rx));
    // The number of Right presses equals the row, so this counts on the receive ring opening at
    // row 0. Row 0 itself still gets its Enter; just -1 leaves the field alone.
    if (c.rxRow >= 0) at(FIELD_RX_TONE, seq({key::repeat(key::Right, c.rxRow), key::Enter}));
    if (c.tx != nullptr) at(FIELD_TX_FREQ, entry(c.tx));
    if (c.txRow >= 0) {
        // The Tx ring opens where the Rx choice left it.
        const int from = t.state.toneIndex;
        // Adding TONE_ROWS before the remainder keeps the count from going negative when the
        // wanted row lies behind the current one. From row 7 to row 20 it is 13 presses; from 30
        // to 30 it is none, and Enter alone takes the tone.
        const int moves = (c.txRow - from + rom::TONE_ROWS) % rom::TONE_ROWS;
        at(FIELD_TX_TONE, seq({key::repeat(key::Right, moves), key::Enter}));
    }
    // The order must follow the consecutive field numbers from FIELD_TX_TIMER, because the loop
    // finds a field by adding k. It also sets Tx TIMER before the inhibit timer, which may not be
    // on without it.
    const bool on[] = {c.timer, c.inhibit, c.busy, c.ctcss, c.priority};
    for (int k = 0; k < 5; ++k) {
        if (on[k]) at(channels::FIELD_TX_TIMER + k, seq({key::Right, key::Enter}));
    }
    at(FIELD_CH_STORE, {});
}

// Builds the entry from the same description without any keys. An empty tx sets transmits but
// leaves txFrequency at its default, which stands for Enter on the empty box; a null tx clears
// transmits. A tone row of -1 gives 0.0, the value for no tone.
ChannelEntry entryOf(const Channel& c) {
    ChannelEntry e;
    // Parses the very text that is typed on the screen, so both paths start from the same rounded
    // decimal and not from the double behind it.
    e.rxFrequency = std::strtod(c.rx.c_str(), nullptr);
    e.transmits = c.tx != nullptr;
    if (c.tx != nullptr && c.tx[0] != '\0') e.txFrequency = std::strtod(c.tx, nullptr);
    e.rxTone = c.rxRow >= 0 ? rom::CtcssToneTable.at(static_cast<std::size_t>(c.rxRow)) : 0.0;
    e.txTone = c.txRow >= 0 ? rom::CtcssToneTable.at(static_cast<std::size_t>(c.txRow)) : 0.0;
    e.txTimer = c.timer;
    e.txInhibitTimer = c.inhibit;
    e.busyLockOut = c.busy;
    e.ctcssBusyLockOut = c.ctcss;
    e.priority = c.priority;
    return e;
}

// Runs four channels through every step in both ranges, once by keys and once by checkChannel and
// encodeChannel, and compares the finished record bytes. The screen serves as the reference here.
TEST(ChannelRules, BuildTheRecordTheScreenStores) {
    for (const Range range : {Range::U, Range::V}) {
        for (const rom::StepFacts& facts : rom::CHANNEL_STEPS) {
            const rom::ChannelStep step = facts.step;
            const double base = range == Range::V ? 150.0 : 450.0;
            const double d = facts.gridHz / 1e6;
            // Kept in a named string because the table below holds just the pointer from c_str(),
            // which must stay valid until the inner loop ends.
            const std::string tx = mhz(base + 5.0 + 7 * d);
            // The offsets are whole multiples of d or whole megahertz, so each frequency stays on
            // the grid of each step. With base 150 and d = 0.005 the receive frequencies are
            // 150.015, 150.005, 149.945 and 152.
            const Channel channels[] = {
                {"transmits on its receive frequency", mhz(base + 3 * d), "", -1, -1, false, false,
                 false, false, false},
                {"tones, timers, busy lock-out and priority", mhz(base + d), tx.c_str(), 7, 20,
                 true, true, true, false, true},
                {"no transmit frequency, NOTONE chosen", mhz(base - 11 * d), nullptr,
                 rom::NO_TONE_ROW, -1, false, false, false, true, false},
                {"the same tone both ways, timer alone", mhz(base + 2.0), "", 30, 30, true, false,
                 false, true, false},
            };
            for (const Channel& c : channels) {
                SCOPED_TRACE(std::string(range == Range::V ? "V " : "U ") +
                             std::string(facts.khzText) + " " + c.name + " rx " + c.rx);
                // A new screen for each channel: the tone ring and the priority byte start afresh,
                // and nothing stored by the channel before can leak into the comparison.
                ChannelScreen t(range, step);
                const int slot = 5;
                t.openEditor(slot);
                typeOnScreen(t, c);
                // Stops the test if nothing was stored, since the comparison below would otherwise
                // be made against a record the keys did not produce.
                ASSERT_TRUE(rom::slotStored(t.state.romImage, slot)) << "the screen refused it";

                // Taken from the screen's own state, so the range and step used for encoding are
                // those the screen stored with.
                const rom::SynthesizerSettings synth = program::synthesizerSettings(t.state);
                const rom::ChannelCheck check = rom::checkChannel(entryOf(c), synth);
                ASSERT_TRUE(check.accepted());
                EXPECT_EQ(rom::encodeChannel(check.work, synth), t.record(slot));
                // The previous byte is passed as 0 because the screen is new. Slot 5 with priority
                // on must give 6, the slot counted from one; with priority off the byte stays 0.
                EXPECT_EQ(rom::priorityAfterStore(0, slot, c.priority),
                          t.state.romImage.headerByte(rom::header::PRIORITY_CHANNEL));
            }
        }
    }
}

struct Refusal {
    const char* name;
    Range range;
    rom::ChannelStep step;
    ChannelEntry entry;
    // A pointer to member names the verdict a case is about, so one loop can look at the receive
    // frequency in one case and at a timer in the next.
    const rom::FieldVerdict rom::ChannelCheck::*field;
    const char* reason;
};

ChannelEntry rxOnly(double rx) {
    ChannelEntry e;
    e.rxFrequency = rx;
    e.transmits = false;
    return e;
}

// Leaves transmits at its default and relies on that being on: the cases below expect a verdict on
// the transmit frequency itself, not a complaint that there is none.
ChannelEntry withTx(double rx, double tx) {
    ChannelEntry e;
    e.rxFrequency = rx;
    e.txFrequency = tx;
    return e;
}

TEST(ChannelRules, EachRefusalSaysWhy) {
    using C = rom::ChannelCheck;
    // Each of these entries breaks a single rule, so the reason can be pinned. 88.4 lies next to
    // the real tone 88.5 and must not be rounded to it, while toneWithoutTx uses 88.5 so that the
    // lack of a transmit frequency is the sole fault.
    ChannelEntry tone = withTx(150.0, 150.0);
    tone.rxTone = 123.4;
    ChannelEntry txTone = withTx(150.0, 150.0);
    txTone.txTone = 88.4;
    ChannelEntry toneWithoutTx = rxOnly(150.0);
    toneWithoutTx.txTone = 88.5;
    ChannelEntry timerWithoutTx = rxOnly(150.0);
    timerWithoutTx.txTimer = true;
    ChannelEntry inhibitAlone = withTx(150.0, 150.0);
    inhibitAlone.txInhibitTimer = true;
    // The limits are worked from the dividers. On V, 282.73 + 44.95 = 327.68 MHz, and at 5 kHz
    // that is 65536, one more than V can hold; transmitting on 327.68 meets the same limit
    // directly. On U, 44.95 - 44.95 leaves a divider of 0. 1000.005 lies on the grid, so the limit
    // is what refuses it.
    const Refusal cases[] = {
        {"off the 5 kHz grid", Range::V, STEP_5, rxOnly(145.0125), &C::rxFrequency,
         "not on the 5 kHz grid"},
        {"off the 6.25 kHz grid", Range::U, STEP_6_25, rxOnly(450.005), &C::rxFrequency,
         "not on the 6.25 kHz grid"},
        {"off the 2.5 kHz grid", Range::V, STEP_2_5, rxOnly(150.001), &C::rxFrequency,
         "not on the 2.5 kHz grid"},
        {"above the limit", Range::U, STEP_5, rxOnly(1000.005), &C::rxFrequency, "above 1000 MHz"},
        {"no pair within 500 Hz", Range::V, STEP_2_5, rxOnly(169.2525), &C::rxFrequency,
         "the synthesizer cannot make it (no divider pair within 500 Hz)"},
        {"V divider too wide", Range::V, STEP_5, rxOnly(282.73), &C::rxFrequency,
         "the synthesizer cannot make it in this range"},
        {"U at the IF", Range::U, STEP_5, rxOnly(44.95), &C::rxFrequency,
         "the synthesizer cannot make it in this range"},
        {"receive 0", Range::V, STEP_5, rxOnly(0.0), &C::rxFrequency, "not a frequency"},
        {"transmit 0", Range::V, STEP_5, withTx(150.0, 0.0), &C::txFrequency, "not a frequency"},
        {"transmit off the grid", Range::V, STEP_5, withTx(150.0, 150.0025), &C::txFrequency,
         "not on the 5 kHz grid"},
        {"transmit too wide", Range::V, STEP_5, withTx(150.0, 327.68), &C::txFrequency,
         "the synthesizer cannot make it in this range"},
        {"no such receive tone", Range::V, STEP_5, tone, &C::rxTone, "no tone of 123.4 Hz"},
        {"no such transmit tone", Range::V, STEP_5, txTone, &C::txTone, "no tone of 88.4 Hz"},
        {"transmit tone without transmit", Range::V, STEP_5, toneWithoutTx, &C::txTone,
         "needs a transmit frequency"},
        {"Tx TIMER without transmit", Range::V, STEP_5, timerWithoutTx, &C::txTimer,
         "needs a transmit frequency"},
        {"Tx inh TIMER without Tx TIMER", Range::V, STEP_5, inhibitAlone, &C::txInhibitTimer,
         "needs Tx TIMER ON"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // No keys are pressed; the screen is built to supply settings for the range and step.
        const ChannelScreen t(c.range, c.step);
        const rom::ChannelCheck check =
            rom::checkChannel(c.entry, program::synthesizerSettings(t.state));
        EXPECT_FALSE(check.accepted());
        // The comparison reads up to a terminating null, so the text behind data() must have one.
        EXPECT_STREQ(rom::reasonText(check.*c.field).data(), c.reason);
    }
}

// A refused transmit frequency takes the transmit tone and both timers with it, as the
// screen's refusal does, and is the one complaint.
TEST(ChannelRules, RefusedTransmitDropsWhatHangsOnIt) {
    // 150.0025 lies midway between two 5 kHz points, while the tone and timers would be valid with
    // a good transmit frequency.
    ChannelEntry e = withTx(150.0, 150.0025);
    e.txTone = 88.5;
    e.txTimer = e.txInhibitTimer = true;
    const ChannelScreen t(Range::V, STEP_5);
    const rom::ChannelCheck check = rom::checkChannel(e, program::synthesizerSettings(t.state));
    EXPECT_EQ(check.txFrequency.verdict, Verdict::OFF_GRID);
    // The dependent fields are cleared in work yet count as accepted, so the user is told of the
    // cause and not of its consequences.
    EXPECT_TRUE(check.txTone.accepted());
    EXPECT_TRUE(check.txTimer.accepted());
    EXPECT_EQ(check.work.txFrequency, 0.0);
    EXPECT_EQ(check.work.txToneCode, rom::NO_TONE_CODE);
    EXPECT_EQ(check.work.channelSwitch[rom::TX_TIMER], 0);
    EXPECT_EQ(check.work.channelSwitch[rom::TX_INHIBIT_TIMER], 0);
}

TEST(ChannelRules, ChIndNumbers) {
    rom::ChannelNumberTable numbers{};
    // Slot i holds i + 10, so slot 2 holds 12. For slot 3 a 12 is therefore allowed and an 11 is
    // not, and the message names slot 2 as CH NO. 3 because channels are counted from one.
    for (int i = 0; i < rom::SLOT_COUNT; ++i) numbers.at(i) = static_cast<std::uint16_t>(i + 10);
    struct Case {
        const char* name;
        int number, slot;
        Verdict verdict;
        const char* reason;
    } cases[] = {
        {"the first channel takes any", 0, 0, Verdict::ACCEPTED, ""},
        {"equal to the one before", 12, 3, Verdict::ACCEPTED, ""},
        {"below an earlier one", 11, 3, Verdict::CH_IND_BELOW_EARLIER,
         "below the CH IND of CH NO. 3"},
        {"the highest", 99, 35, Verdict::ACCEPTED, ""},
        {"past the highest", 100, 0, Verdict::CH_IND_OUT_OF_RANGE, "not in 0..99"},
        {"negative", -1, 0, Verdict::CH_IND_OUT_OF_RANGE, "not in 0..99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rom::FieldVerdict v = rom::checkChInd(c.number, c.slot, numbers);
        EXPECT_EQ(v.verdict, c.verdict);
        EXPECT_STREQ(rom::reasonText(v).data(), c.reason);
    }
}

TEST(ChannelRules, StoreRenumbersFromTheChannelOn) {
    rom::ChannelNumberTable numbers{};
    numbers.fill(7);  // not a run: an unchanged number must leave it so
    // Storing the number the slot already has must change nothing; renumbering regardless would
    // put 8 in slot 5.
    rom::renumberFrom(numbers, 4, 7);
    EXPECT_EQ(numbers.at(5), 7);

    // From slot 4 on, slot s gets 76 + s: slot 23 reaches 99 and slot 24 would be 100. The rest
    // stay at 0 and do not start counting again from 1.
    rom::renumberFrom(numbers, 4, 80);
    EXPECT_EQ(numbers.at(3), 7) << "channels before stay";
    EXPECT_EQ(numbers.at(4), 80);
    EXPECT_EQ(numbers.at(23), 99);
    EXPECT_EQ(numbers.at(24), 0) << "past 99 becomes 0";
    EXPECT_EQ(numbers.at(35), 0);
}

// The byte holds the slot plus one, with 0 for no priority channel. Storing slot 4 without
// priority clears the byte if it was 5 but leaves a 9, which belongs to slot 8.
TEST(ChannelRules, PriorityByte) {
    EXPECT_EQ(rom::priorityAfterStore(0, 4, true), 5);
    EXPECT_EQ(rom::priorityAfterStore(9, 4, true), 5) << "one priority channel: it moves";
    EXPECT_EQ(rom::priorityAfterStore(5, 4, false), 0);
    EXPECT_EQ(rom::priorityAfterStore(9, 4, false), 9) << "another channel's stays";
}

}  // namespace
