// CH STORE and the channel load around the record codec: what lands in the image for
// entered channels, the CH IND renumbering, the priority byte, and the way back.
#include "channels/channel_store.h"

#include <gtest/gtest.h>

#include "channel_screen_fixture.h"
#include "channels/channel_entry.h"

namespace {

using namespace channel_testing;
using rom::ChannelRecord;

// Enters rx (and tx, "" meaning the receive frequency) the way the editor does.
void enterChannel(ChannelScreen& t, const std::string& rx, const std::string& tx) {
    t.runWith({entry(rx)}, channels::acceptRxFrequency);
    if (t.work().rxFrequency != 0.0) t.runWith({entry(tx)}, channels::acceptTxFrequency);
}

TEST(StoreChannel, RecordBytesOfEnteredChannels) {
    struct Case {
        const char* name;
        Range range;
        rom::ChannelStep step;
        const char* rx;
        const char* tx;
        ChannelRecord bytes;
    } cases[] = {
        {"V 5 kHz 150.0 both ways",
         Range::V,
         STEP_5,
         "150.0",
         "",
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x01}},
        {"U 6.25 kHz 450.0125 both ways",
         Range::U,
         STEP_6_25,
         "450.0125",
         "",
         {0x00, 0x00, 0xFD, 0x2A, 0x00, 0x01, 0x19, 0x42, 0xC0, 0xC0, 0x00, 0x01}},
        // Transmit 150.0 with 2.5 kHz: the 5 kHz fixed pair, R 2520 and N 30000.
        {"V 2.5 kHz fixed pair",
         Range::V,
         STEP_2_5,
         "146.0075",
         "150.0",
         {0x1A, 0x40, 0xC6, 0xB5, 0x27, 0x60, 0xEA, 0x30, 0xC0, 0xC0, 0xEF, 0x00}},
        {"V 2.5 kHz searched pair",
         Range::V,
         STEP_2_5,
         "150.0025",
         "150.0",
         {0x1E, 0x98, 0xEC, 0x97, 0x27, 0x60, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x00}},
        {"V 2.5 kHz 166.3425",
         Range::V,
         STEP_2_5,
         "166.3425",
         "150.0",
         {0x28, 0x29, 0x50, 0x99, 0x27, 0x60, 0xEA, 0x30, 0xC0, 0xC0, 0xFB, 0x00}},
        {"V 5 kHz refused transmit",
         Range::V,
         STEP_5,
         "150.0",
         "0",
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00}},
        {"emptied channel",
         Range::V,
         STEP_5,
         "",
         "",
         {0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0xFE, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelScreen t(c.range, c.step);
        t.openEditor(1);
        enterChannel(t, c.rx, c.tx);
        channels::storeChannel(t.prog);
        EXPECT_EQ(t.record(1), c.bytes);
        EXPECT_EQ(t.text(22, 22, 33), "      END OF CH DATA STORE .     ");
    }
}

TEST(StoreChannel, BankOnePositionAndTwoBanks) {
    ChannelScreen t;
    t.openEditor(20);
    enterChannel(t, "150.0", "");
    const rom::RomBank bank0 = t.state.romImage.bank[0];
    channels::storeChannel(t.prog);
    const ChannelRecord bytes = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x01};
    const int offsets[12] = {24, 25, 26, 27, 40, 41, 42, 43, 56, 57, 58, 59};
    for (int j = 0; j < 12; ++j) EXPECT_EQ(t.state.romImage.at(1, offsets[j]), bytes[j]) << j;
    EXPECT_EQ(t.state.romImage.bank[0], bank0);
    EXPECT_EQ(t.state.workValues.twoBanks(), 1);
    // Storing an empty channel in bank 1 never takes twoBanks back.
    t.runWith({entry("")}, channels::acceptRxFrequency);
    channels::storeChannel(t.prog);
    EXPECT_EQ(t.state.workValues.twoBanks(), 1);
}

TEST(StoreChannel, ChIndRenumbersTheChannelsAfter) {
    struct Case {
        const char* name;
        int channel;
        int number;
        std::vector<int> after;  // CH IND of this channel and the ones after it
    } cases[] = {
        {"past 99 comes 0", 33, 98, {98, 99, 0}},
        {"everything above 99 is 0", 31, 97, {97, 98, 99, 0, 0}},
        {"an unchanged number leaves the table", 33, 34, {34, 7, 7}},
        {"from the first channel", 0, 10, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.state.channelNumberTable[34] = 7;
        t.state.channelNumberTable[35] = 7;
        t.openEditor(c.channel);
        const auto before = t.state.channelNumberTable;
        t.state.workValues.chIndEdit() = static_cast<std::int16_t>(c.number);
        channels::storeChannel(t.prog);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(t.state.channelNumberTable.at(static_cast<std::size_t>(c.channel) + i),
                      c.after[i])
                << c.name << ", channel index " << c.channel + static_cast<int>(i);
        }
        for (int i = 0; i < c.channel; ++i) {
            EXPECT_EQ(t.state.channelNumberTable.at(static_cast<std::size_t>(i)),
                      before.at(static_cast<std::size_t>(i)))
                << c.name << ": channels before are not touched";
        }
    }
}

TEST(StoreChannel, PriorityByteFollowsThePrioritySwitch) {
    struct Step {
        int channel;
        bool priority;
        int header;  // header byte 10 after the store
    };
    const Step steps[] = {
        {20, true, 21},  // on: names this channel
        {5, true, 6},    // on elsewhere: moves there
        {20, false, 6},  // off on a channel it does not name: stays
        {5, false, 0},   // off on the channel it names: cleared
    };
    ChannelScreen t;
    for (const Step& s : steps) {
        t.openEditor(s.channel);
        enterChannel(t, "150.0", "");
        t.work().channelSwitch[rom::PRIORITY] = s.priority ? 1 : 0;
        channels::storeChannel(t.prog);
        EXPECT_EQ(t.state.romImage.headerByte(rom::header::PRIORITY_CHANNEL), s.header)
            << "channel index " << s.channel;
    }
}

TEST(LoadChannel, PriorityShowsOnlyForAStoredChannelTheHeaderNames) {
    ChannelScreen t;
    t.state.romImage.headerByte(rom::header::PRIORITY_CHANNEL) = 21;
    t.openEditor(20);
    EXPECT_EQ(t.work().channelSwitch[rom::PRIORITY], 0) << "empty slot";
    EXPECT_EQ(t.text(30, 19, 7), "  OFF  ");
    rom::writeRecord(t.state.romImage, 20,
                     {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x3F});
    t.openEditor(20);
    EXPECT_EQ(t.work().channelSwitch, (std::array<std::int16_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(t.text(30, 19, 7), "  ON   ");
    t.openEditor(19);
    EXPECT_EQ(t.work().channelSwitch[rom::PRIORITY], 0);
}

TEST(LoadChannel, ValuesOnlyAReadImageCanHold) {
    ChannelScreen t(Range::V, STEP_2_5);
    // A 2.5 kHz receive half with reference 0, and tone codes no tone row has.
    const ChannelRecord odd = {0x00, 0x01, 0x30, 0x8E, 0x27, 0x60,
                               0xEA, 0x30, 0x3F, 0x01, 0x7F, 0x00};
    rom::writeRecord(t.state.romImage, 2, odd);
    t.openEditor(2);
    EXPECT_EQ(t.text(30, 11, 9), "UNDEFINED");
    EXPECT_EQ(t.text(30, 13, 9), "150.00000");
    EXPECT_EQ(t.text(60, 11, 8), " CODE3F ");
    EXPECT_EQ(t.text(60, 13, 8), " CODE01 ");
    // Entering the receive frequency again makes the channel whole; the unknown transmit
    // code is written back as read because nobody chose a tone for it.
    t.runWith({entry("150.0")}, channels::acceptRxFrequency);
    channels::storeChannel(t.prog);
    const ChannelRecord stored = t.record(2);
    EXPECT_EQ(stored[8], 0x3F);
    EXPECT_EQ(stored[9], 0x01);
    EXPECT_EQ((ChannelRecord{stored[0], stored[1], stored[2], stored[3]}),
              (ChannelRecord{0x27, 0x61, 0x30, 0x8E}));
}

TEST(StoreChannel, AnUndefinedHalfKeepsTheBytesItWasReadWith) {
    // 2.5 kHz records from a radio with a reference of 0 in one half or both. Word bit 6
    // (dropped by the V range's divider gap), the band code and flag bit 0 all stand as no
    // frequency would give them, so only bytes kept as read come back the same.
    const ChannelRecord rxUndefined = {0x00, 0x01, 0x30, 0xCE, 0x27, 0x60,
                                       0xEA, 0x30, 0xC0, 0xFC, 0xBF, 0x09};
    const ChannelRecord txUndefined = {0x1E, 0x98, 0xEC, 0x97, 0x00, 0x01,
                                       0x30, 0xCE, 0xC0, 0xC0, 0x7F, 0x01};
    const ChannelRecord bothUndefined = {0x00, 0x01, 0x30, 0xCE, 0x00, 0x00,
                                         0xEA, 0x30, 0x3F, 0x01, 0x5A, 0x01};
    const std::vector<int> chStore = seq({toField(channels::FIELD_CH_STORE), key::Enter});
    struct Case {
        const char* name;
        ChannelRecord read;
        std::vector<int> keys;
        ChannelRecord stored;
    } cases[] = {
        {"receive undefined, untouched", rxUndefined, chStore, rxUndefined},
        {"transmit undefined, untouched", txUndefined, chStore, txUndefined},
        {"both undefined, untouched", bothUndefined, chStore, bothUndefined},
        {"receive entered",
         rxUndefined,
         seq({toField(channels::FIELD_RX_FREQ), key::Enter, entry("150.0025"),
              key::repeat(key::Down, 4), key::Right, key::Enter}),
         {0x1E, 0x98, 0xEC, 0x97, 0x27, 0x60, 0xEA, 0x30, 0xC0, 0xFC, 0x7F, 0x08}},
        {"transmit entered",
         txUndefined,
         seq({toField(channels::FIELD_TX_FREQ), key::Enter, entry("150.0"),
              key::repeat(key::Down, 3), key::Right, key::Enter}),
         {0x1E, 0x98, 0xEC, 0x97, 0x27, 0x60, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelScreen t(Range::V, STEP_2_5);
        rom::writeRecord(t.state.romImage, 2, c.read);
        t.openEditor(2);
        t.edit({c.keys});
        EXPECT_EQ(t.state.workValues.currentChannel(), 3) << "CH STORE went on to the next";
        EXPECT_EQ(t.record(2), c.stored);
    }
}

// A frequency in Hz as a technician types it: no trailing zeros, at most nine characters.
std::string typed(long long hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

TEST(ChannelRoundTrip, EnterStoreLoadGivesTheChannelBack) {
    struct Config {
        const char* name;
        Range range;
        rom::ChannelStep step;
        long long firstHz;
        long long spacingHz;
    } configs[] = {
        {"V 2.5 kHz", Range::V, STEP_2_5, 136000000, 2500 * 53},
        {"V 5 kHz", Range::V, STEP_5, 136000000, 5000 * 37},
        {"V 6.25 kHz", Range::V, STEP_6_25, 136000000, 6250 * 41},
        {"V 12.5 kHz", Range::V, STEP_12_5, 136000000, 12500 * 17},
        {"U 5 kHz", Range::U, STEP_5, 400000000, 5000 * 59},
        {"U 6.25 kHz", Range::U, STEP_6_25, 400000000, 6250 * 61},
        {"U 25 kHz", Range::U, STEP_25, 400000000, 25000 * 13},
    };
    for (const Config& config : configs) {
        ChannelScreen t(config.range, config.step);
        // The 2.5 kHz search may miss by up to 500 Hz, and the way back adds up to 100 Hz.
        const double tolerance = config.step == STEP_2_5 ? 0.0006 : 1e-7;
        for (int i = 0; i < 180; ++i) {
            const int c = i % 36;
            const long long rxHz = config.firstHz + i * config.spacingHz;
            // Every other channel transmits on its receive frequency.
            const long long txHz = i % 2 == 0 ? rxHz : rxHz + 3 * config.spacingHz;
            const std::string rx = typed(rxHz);
            const std::string tx = i % 2 == 0 ? "" : typed(txHz);
            SCOPED_TRACE(std::string(config.name) + " rx " + rx + " tx " + tx);
            t.openEditor(c);
            enterChannel(t, rx, tx);
            if (t.work().rxFrequency == 0.0 || t.work().txFrequency == 0.0) {
                // Only the 2.5 kHz search may find no pair; the entry said so.
                EXPECT_EQ(config.step, STEP_2_5);
                EXPECT_EQ(t.snapshots.row23.back().substr(31, 12), "DATA MISTAKE");
                continue;
            }
            std::array<std::int16_t, 6>& sw = t.work().channelSwitch;
            sw = {static_cast<std::int16_t>(i & 1),        static_cast<std::int16_t>((i >> 1) & 1),
                  static_cast<std::int16_t>((i >> 2) & 1), static_cast<std::int16_t>((i >> 3) & 1),
                  static_cast<std::int16_t>(i % 5 == 0),   static_cast<std::int16_t>((i >> 4) & 1)};
            const std::array<std::int16_t, 6> switches = sw;
            channels::storeChannel(t.prog);
            const ChannelRecord first = t.record(c);

            channels::loadChannel(t.prog);
            EXPECT_NEAR(t.work().rxFrequency, static_cast<double>(rxHz) / 1e6, tolerance);
            EXPECT_NEAR(t.work().txFrequency, static_cast<double>(txHz) / 1e6, tolerance);
            EXPECT_EQ(t.work().channelSwitch, switches);
            if (config.step != STEP_2_5) {
                char shown[16];
                std::snprintf(shown, sizeof shown, "%8.5lf", static_cast<double>(rxHz) / 1e6);
                EXPECT_EQ(t.text(30, 11, 9), std::string(shown).substr(0, 9));
            }
            // Stored again unchanged, the record is the same, equal-frequency bit included.
            channels::storeChannel(t.prog);
            EXPECT_EQ(t.record(c), first);
            EXPECT_EQ(first[11] & 1, i % 2 == 0 ? 1 : 0);
        }
    }
}

}  // namespace
