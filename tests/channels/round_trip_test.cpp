// Store then load, over sweeps of grid frequencies typed as a technician types them:
// the frequency, switches and every record byte must survive a load and a second store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rom/channel_record.h"
#include "rom/synthesizer.h"

namespace {

using namespace rom;

// The double an entry text gives, like the entry box's reading of "150.0025".
double typed(long long hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
    return std::strtod(text, nullptr);
}

std::string shown(double f) {
    char text[16];
    std::snprintf(text, sizeof text, "%8.5lf", f);
    return text;
}

struct Sweep {
    const char* name;
    SynthesizerSettings synth;
    long long firstHz;
    long long strideHz;  // a multiple of the step, so every frequency is on the grid
    int count;
};

constexpr SynthesizerSettings settings(ChannelStep step, bool vRange) {
    return {.step = step,
            .ifFrequency = 44.95,
            .lowSideInjection = !vRange,
            .dividerGap = vRange,
            .vRange = vRange};
}

// V spans 136-174 MHz across every band window; U spans 400-470 MHz. 12.5 and 25 kHz
// come only from a read image, 2.5 kHz in the U range likewise.
constexpr Sweep Sweeps[] = {
    {"V 2.5 kHz", settings(ChannelStep::KHZ_2_5, true), 136000000, 47500, 800},
    {"V 5 kHz", settings(ChannelStep::KHZ_5, true), 136000000, 5000, 7600},
    {"V 6.25 kHz", settings(ChannelStep::KHZ_6_25, true), 136000000, 6250, 6080},
    {"V 12.5 kHz", settings(ChannelStep::KHZ_12_5, true), 136000000, 12500, 3040},
    {"V 25 kHz", settings(ChannelStep::KHZ_25, true), 136000000, 25000, 1520},
    {"U 2.5 kHz", settings(ChannelStep::KHZ_2_5, false), 400000000, 87500, 800},
    {"U 5 kHz", settings(ChannelStep::KHZ_5, false), 400000000, 5000, 14000},
    {"U 6.25 kHz", settings(ChannelStep::KHZ_6_25, false), 400000000, 6250, 11200},
    {"U 12.5 kHz", settings(ChannelStep::KHZ_12_5, false), 400000000, 12500, 5600},
    {"U 25 kHz", settings(ChannelStep::KHZ_25, false), 400000000, 25000, 2800},
};

// What the entry screen does with an accepted frequency; false when it would refuse it.
bool accept(double f, bool receive, const SynthesizerSettings& s, std::int32_t& divider,
            std::int32_t& reference) {
    const double synthesized = receive ? oscillatorFrequency(f, s) : f;
    if (dividersPerChannel(s.step)) {
        const DividerPair pair = searchDividers(synthesized);
        divider = pair.main;
        reference = pair.reference;
    } else {
        divider = mainDivider(synthesized, s.step);
    }
    return divider != 0 && dividerFitsRecord(divider, s.dividerGap);
}

TEST(ChannelRoundTrip, StoreLoadStoreKeepsFrequencyFlagsAndBytes) {
    for (const Sweep& sweep : Sweeps) {
        SCOPED_TRACE(sweep.name);
        const SynthesizerSettings& s = sweep.synth;
        // Below the 500 Hz the search accepts plus the 100 Hz of the rounding.
        const double tolerance = dividersPerChannel(s.step) ? 0.0006 : 1e-9;
        bool sawUnequalDoubles = false;
        int stored = 0;
        for (int i = 0; i < sweep.count; ++i) {
            const double f = typed(sweep.firstHz + sweep.strideHz * i);
            ASSERT_TRUE(isOnStepGrid(f, s.step)) << f;

            ChannelWork w;
            w.rxFrequency = f;
            w.txFrequency = f;  // transmits on its receive frequency
            w.rxToneCode = rom::NO_TONE_CODE;
            w.txToneCode = 0x34;
            w.channelSwitch = {static_cast<std::int16_t>(i & 1),
                               static_cast<std::int16_t>(i >> 1 & 1),
                               static_cast<std::int16_t>(i >> 2 & 1),
                               static_cast<std::int16_t>(i >> 3 & 1),
                               0,
                               static_cast<std::int16_t>(i >> 4 & 1)};
            if (!accept(f, true, s, w.rxDivider, w.rxReference) ||
                !accept(f, false, s, w.txDivider, w.txReference)) {
                ASSERT_TRUE(dividersPerChannel(s.step))
                    << f << ": only a missed 2.5 kHz search may refuse";
                continue;
            }
            ++stored;

            const rom::ChannelRecord record = encodeChannel(w, s);
            ASSERT_EQ(record[11] & 0x01, 1) << f;
            const ChannelWork back = decodeChannel(record, ChannelWork{}, s);
            EXPECT_NEAR(back.rxFrequency, f, tolerance) << f;
            EXPECT_NEAR(back.txFrequency, f, tolerance) << f;
            if (!dividersPerChannel(s.step)) {
                EXPECT_EQ(shown(back.rxFrequency), shown(f));
                EXPECT_EQ(shown(back.txFrequency), shown(f));
            }
            EXPECT_EQ(back.txToneCode, 0x34) << f;
            EXPECT_EQ(back.txTone, 100.0) << f;
            EXPECT_EQ(back.channelSwitch, w.channelSwitch) << f;
            if (back.rxFrequency != back.txFrequency) sawUnequalDoubles = true;

            // Loaded and stored again without an edit: not one byte may change.
            const rom::ChannelRecord again = encodeChannel(back, s);
            ASSERT_EQ(again, record) << f << " loaded as " << shown(back.rxFrequency);
        }
        EXPECT_GT(stored, 0);
        // Equal entries come back unequal in their last bits for some channels: an exact
        // comparison would lose their flag bit 0 here.
        if (!dividersPerChannel(s.step)) {
            EXPECT_TRUE(sawUnequalDoubles);
        }
    }
}

}  // namespace
