// The state side of the image: the synthesizer settings a range and step leave, and the
// stored count the main menu shows.
#include "program/image_state.h"

#include <gtest/gtest.h>

#include "rom/channel_record.h"

namespace {

using namespace rom;
using program::synthesizerSettings;

constexpr double IF = 44.95;

TEST(SynthesizerSettings, FromTheRangeAndStepChoices) {
    program::ProgramState s;
    s.stepIndex = rom::ChannelStep::KHZ_2_5;
    s.ifFrequency = IF;
    s.dividerGap = 1;
    // The range is read from the image header, not from a field of the state, so the test switches
    // between V and U by writing this byte.
    s.romImage.headerByte(rom::header::RANGE) = rom::RANGE_V;
    const SynthesizerSettings v = synthesizerSettings(s);
    EXPECT_TRUE(v.vRange && v.dividerGap && !v.lowSideInjection);
    EXPECT_EQ(v.step, rom::ChannelStep::KHZ_2_5);
    EXPECT_EQ(v.ifFrequency, IF);

    // The second half flips the injection side, the gap and the range together, so a setting that
    // was fixed instead of read from the state would show.
    s.lowSideInjection = 1;
    s.dividerGap = 0;
    s.romImage.headerByte(rom::header::RANGE) = rom::RANGE_U;
    const SynthesizerSettings u = synthesizerSettings(s);
    EXPECT_TRUE(!u.vRange && !u.dividerGap && u.lowSideInjection);
}

TEST(RecountStoredChannels, CountAndMenuText) {
    program::ProgramState s;
    program::resetProgramState(s);
    SynthesizerSettings v5{
        .step = rom::ChannelStep::KHZ_5, .ifFrequency = IF, .dividerGap = true, .vRange = true};
    ChannelWork w;
    w.empty();
    w.rxFrequency = 150.0;
    w.txFrequency = 150.0;
    // 30000 steps of 5 kHz make 150.0 MHz. With the divider gap the word stored for it is 0xEA30.
    w.rxDivider = w.txDivider = 30000;
    const ChannelRecord stored = encodeChannel(w, v5);
    // Bank 0 holds channels 0 to 17 and is filled downwards, 17 to 9; bank 1 begins at 18 and gets
    // 18 to 20. That makes 9 records, or 12 with both banks.
    for (int i = 0; i < 9; ++i) writeRecord(s.romImage, 17 - i, stored);
    for (int i = 0; i < 3; ++i) writeRecord(s.romImage, 18 + i, stored);
    program::recountStoredChannels(s);
    EXPECT_EQ(s.storedChannelCount, 9) << "bank 1 is not counted while it is not in use";
    EXPECT_EQ(view(s.valueText[9]), "   9  ");
    s.workValues.twoBanks() = 1;
    // The records have not changed since the first count. The switch alone brings in bank 1, and
    // both the number and its menu text must be renewed.
    program::recountStoredChannels(s);
    EXPECT_EQ(s.storedChannelCount, 12);
    EXPECT_EQ(view(s.valueText[9]), "  12  ");
}

}  // namespace
