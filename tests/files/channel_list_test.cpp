// The one channel list: every format (profile, plan, CHIRP list) renders the list of an image
// and reads its text back to the same list, in both ranges, with every step each offers, on one
// bank and on two; and the list rules tell a CH NO. given twice and PRIORITY given again alike in
// each.
#include "files/channel_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/chirp_list.h"
#include "files/plan.h"
#include "files/profile.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/shown_frequency.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"

namespace {

using testing_support::freshState;

struct Channel {
    int slot;
    double rx;
    double tx;  // 0.0: receive only
    double rxTone, txTone;
    bool timer, busy, ctcss, priority;
    int chInd;  // -1: as the channels before leave it
};

struct ListSetup {
    const char* name;
    bool vRange;
    rom::ChannelStep step;
    std::vector<Channel> channels;
};

// On the step's grid, with tones, switches, a CH IND number and PRIORITY; with 2.5 kHz,
// pairs that tune a little off the grid.
std::vector<ListSetup> setups() {
    using rom::ChannelStep;
    const auto channels = [](double a, double b, double c) {
        return std::vector<Channel>{{0, a, b, 67.0, 88.5, true, true, false, false, -1},
                                    {2, c, 0.0, 0.0, 0.0, false, false, true, true, 10},
                                    {5, b, a, 250.3, 0.0, false, false, false, false, -1}};
    };
    std::vector<ListSetup> cases = {
        {"V 2.5 kHz", true, ChannelStep::KHZ_2_5, channels(166.3425, 158.0725, 154.2275)},
        {"V 5 kHz", true, ChannelStep::KHZ_5, channels(150.005, 155.675, 171.0)},
        {"V 6.25 kHz", true, ChannelStep::KHZ_6_25, channels(155.00625, 150.0125, 160.0)},
        {"U 5 kHz", false, ChannelStep::KHZ_5, channels(440.005, 445.1, 450.0)},
        {"U 6.25 kHz", false, ChannelStep::KHZ_6_25, channels(450.0125, 450.00625, 460.5)},
    };
    const std::size_t oneBank = cases.size();
    for (std::size_t k = 0; k < oneBank; ++k) {
        ListSetup two = cases[k];
        Channel bank1 = two.channels.front();
        bank1.slot = 20;
        bank1.chInd = 40;
        two.channels.push_back(bank1);
        cases.push_back(two);
    }
    return cases;
}

bool twoBanks(const ListSetup& c) {
    return c.channels.back().slot >= rom::SLOTS_PER_BANK;
}

// The image CH STORE makes of the channels on a fresh program, as a transfer sends it.
rom::RomImage imageOf(const ListSetup& c) {
    program::ProgramState s = freshState(c.vRange, c.step);
    const rom::SynthesizerSettings synth = program::synthesizerSettings(s);
    files::ChannelList list;
    for (const Channel& ch : c.channels) {
        rom::ChannelEntry e;
        e.rxFrequency = ch.rx;
        e.transmits = ch.tx != 0.0;
        if (e.transmits) e.txFrequency = ch.tx;
        e.rxTone = ch.rxTone;
        e.txTone = ch.txTone;
        e.txTimer = ch.timer;
        e.busyLockOut = ch.busy;
        e.ctcssBusyLockOut = ch.ctcss;
        e.priority = ch.priority;
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        EXPECT_TRUE(check.accepted()) << c.name << ": CH NO. " << ch.slot + 1;
        list.name(ch.slot, rom::encodeChannel(check.work, synth), ch.priority, ch.chInd);
    }
    files::storeChannelList(s, list, false);
    return rom::transferredImage(s.romImage, s.channelNumberTable, s.twoBanks());
}

// What a list says of each slot: the banks in use, then per slot whether it is listed and
// stored, its CH IND, PRIORITY and record.
void expectSameList(const files::ChannelList& a, const files::ChannelList& b,
                    const std::string& what) {
    EXPECT_EQ(a.twoBanks, b.twoBanks) << what;
    EXPECT_EQ(a.step, b.step) << what;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const files::ListedChannel& x = a.at(slot);
        const files::ListedChannel& y = b.at(slot);
        if (!x.listed && !y.listed) continue;
        const std::string where = what + ", CH NO. " + std::to_string(slot + 1);
        EXPECT_EQ(x.listed, y.listed) << where;
        EXPECT_EQ(x.stored, y.stored) << where;
        EXPECT_EQ(x.chInd, y.chInd) << where;
        EXPECT_EQ(x.priority, y.priority) << where;
        EXPECT_EQ(x.record, y.record) << where;
    }
}

// Each format: the list's text, and the image its import makes of that text.
struct Format {
    const char* name;
    std::function<rom::RomImage(const rom::RomImage&, const ListSetup&)> throughText;
};

const Format FORMATS[] = {
    {"profile",
     [](const rom::RomImage& image, const ListSetup&) {
         files::Profile p;
         std::vector<std::string> errors;
         const std::string text = files::profileText(files::profileOfImage(image), "a.rom");
         EXPECT_TRUE(files::parseProfile(text, "a.toml", p, errors))
             << testing_support::joined(errors);
         return files::buildProfileImage(p);
     }},
    {"plan onto a fresh program",
     [](const rom::RomImage& image, const ListSetup& c) {
         program::ProgramState s = freshState(c.vRange, c.step);
         const std::vector<std::string> errors =
             files::applyChannelPlan(files::planText(files::channelListOfImage(image)), "a.csv", s);
         EXPECT_TRUE(errors.empty()) << testing_support::joined(errors);
         return s.romImage;
     }},
    {"plan onto the image itself",
     [](const rom::RomImage& image, const ListSetup&) {
         program::ProgramState s;
         program::acceptImage(s, image);
         const std::vector<std::string> errors =
             files::applyChannelPlan(files::planText(files::channelListOfImage(image)), "a.csv", s);
         EXPECT_TRUE(errors.empty()) << testing_support::joined(errors);
         return s.romImage;
     }},
    // A CHIRP list holds no switches, CH IND or PRIORITY: the base's channels keep theirs.
    {"CHIRP list onto the image itself",
     [](const rom::RomImage& image, const ListSetup&) {
         std::string notes;
         const files::ChirpListText list = files::chirpListOfImage(image);
         EXPECT_TRUE(list.warnings.empty()) << testing_support::joined(list.warnings);
         program::ProgramState s;
         program::acceptImage(s, image);
         const std::vector<std::string> errors =
             files::applyChirpList(list.text, "a.csv", s, notes);
         EXPECT_TRUE(errors.empty()) << testing_support::joined(errors);
         return s.romImage;
     }},
};

TEST(ChannelList, EveryFormatReadsBackTheListItRenders) {
    for (const ListSetup& c : setups()) {
        const rom::RomImage image = imageOf(c);
        const files::ChannelList list = files::channelListOfImage(image);
        ASSERT_EQ(list.twoBanks, twoBanks(c)) << c.name;
        int stored = 0;
        for (const files::ListedChannel& ch : list.slots) stored += ch.listed && ch.stored ? 1 : 0;
        ASSERT_EQ(stored, static_cast<int>(c.channels.size())) << c.name;
        for (const Format& f : FORMATS) {
            const std::string what = std::string(c.name) + " through the " + f.name;
            expectSameList(list, files::channelListOfImage(f.throughText(image, c)), what);
        }
    }
}

// The formats compare and write a value as the screen shows it: shownUnits rounds as the
// screen's printf does, exact halves (145.015625 is one) to even.
TEST(ChannelList, ShownUnitsRoundAsTheScreenShows) {
    for (const double mhz : {150.0, 145.0125, 145.015625, 145.016875, 146.0075, 166.342499999,
                             0.000005, -45.500005, 1e-7}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", mhz);
        char units[32];
        const long long n = rom::shownUnits(mhz, rom::FREQUENCY_DECIMALS);
        std::snprintf(units, sizeof units, "%s%lld.%05lld", n < 0 ? "-" : "",
                      std::llabs(n) / 100000, std::llabs(n) % 100000);
        EXPECT_EQ(std::string(units), std::string(text)) << mhz;
    }
}

// The rules across a list's channels have one home: each format tells them at the later
// channel, and a third PRIORITY is told the first channel that has it.
TEST(ChannelList, TheListRulesAreTheSameInEveryFormat) {
    const std::string channel = "\n[[channel]]\nrx_mhz = 150.0\ntx_mhz = \"none\"\n";
    const std::string profile = "range = \"V\"\nstep_khz = 5\n" + channel + "ch_no = 1\n" +
                                channel + "ch_no = 1\n" + channel + "ch_no = 2\npriority = true\n" +
                                channel + "ch_no = 3\npriority = true\n" + channel +
                                "ch_no = 4\npriority = true\n";
    files::Profile p;
    std::vector<std::string> errors;
    ASSERT_FALSE(files::parseProfile(profile, "a.toml", p, errors));
    EXPECT_EQ(testing_support::joined(errors),
              "a.toml:12: ch_no: channel 1 is given twice\n"
              "a.toml:24: priority: only one channel has PRIORITY; channel 2 has it already\n"
              "a.toml:30: priority: only one channel has PRIORITY; channel 2 has it already\n");

    const std::string row = ",1,150.0,,OFF,,OFF,OFF,OFF,OFF,";
    const std::string plan = testing_support::PLAN_HEADER + "1" + row + "OFF\n1" + row + "OFF\n2" +
                             row + "ON\n3" + row + "ON\n4" + row + "ON\n";
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    EXPECT_EQ(testing_support::joined(files::applyChannelPlan(plan, "a.csv", s)),
              "a.csv:3:1: CH NO.: CH NO. 1 is on line 2 already\n"
              "a.csv:5:33: PRIORITY: already ON on line 4; one channel has priority\n"
              "a.csv:6:33: PRIORITY: already ON on line 4; one channel has priority\n");

    std::string notes;
    program::ProgramState t = freshState(true, rom::ChannelStep::KHZ_5);
    EXPECT_EQ(testing_support::joined(files::applyChirpList(
                  "Location,Frequency\n1,146.52\n1,146.52\n", "a.csv", t, notes)),
              "a.csv:3:1: Location: 1 is on line 2 already\n");
}

}  // namespace
