// One image model: the same set-up made on the screens, through a profile and through a
// channel plan gives the same 512 bytes; images the program makes list no unexplained
// record bytes and come back through `dump --csv`, and an edited profile changes only the
// bytes the edited value owns.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "channels/channel_screen_fixture.h"
#include "cli/dump.h"
#include "files/image_listing.h"
#include "files/plan.h"
#include "files/profile.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/transfer_image.h"
#include "settings/settings_items.h"
#include "settings/settings_session.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using channel_testing::entry;
using channel_testing::seq;
using channel_testing::toField;
using testing_support::freshState;
using testing_support::textOf;
namespace key = testing_support::key;

// Rows are appended straight after this text, so it has to end with its own line break.
const std::string& CSV_HEADER_LINE = testing_support::PLAN_HEADER;

// One channel as the three routes need it. The slot counts from 0, and the profile and plan texts
// write slot + 1 as the channel number. Frequencies stay text so that the same digits are keyed in
// on the screen and put into both files.
struct PlannedChannel {
    int slot;
    std::string rx;
    std::string tx;  // "" = receive only
    // The screen script gets to a number by pressing Right from the one shown, so a value here
    // must not lie below the number the slot has by then.
    int chInd;       // -1: as the channels before leave it
    bool priority;
};

struct Arrangement {
    const char* name;
    settings_test::Range range;
    // Value of rom::ChannelStep, the same for both ranges; the plan route casts it straight to
    // that type.
    int stepIndex;
    int stepBoxLabel;  // the label of MINIMUM CH STEP's box that chooses it
    const char* stepKhz;
    // In rising slot order, because usesBank1 looks at the last entry alone.
    std::vector<PlannedChannel> channels;
};

// Receive and transmit on the step's grid; 2.5 kHz ones whose pairs tune off the grid.
std::vector<Arrangement> arrangements() {
    // CH 6 follows the renumbered CH 3 and gives no number itself, so the three routes must also
    // agree on what renumbering does to later channels.
    const std::vector<PlannedChannel> v25 = {{0, "166.3425", "158.0725", -1, false},
                                             {2, "154.2275", "", 10, true},
                                             {5, "165.0425", "165.0775", -1, false}};
    const std::vector<PlannedChannel> v5 = {{0, "150.005", "155.675", -1, false},
                                            {2, "171.0", "", 10, true}};
    const std::vector<PlannedChannel> v625 = {{0, "155.00625", "150.0125", -1, false},
                                              {2, "160.0", "", 10, true}};
    const std::vector<PlannedChannel> u5 = {{0, "440.005", "445.1", -1, false},
                                            {2, "450.0", "", 10, true}};
    const std::vector<PlannedChannel> u625 = {{0, "450.0125", "450.00625", -1, false},
                                              {2, "460.5", "", 10, true}};
    std::vector<Arrangement> cases = {
        {"V 2.5 kHz", settings_test::V, 0, 0, "2.5", v25},
        {"V 5 kHz", settings_test::V, 1, 1, "5", v5},
        {"V 6.25 kHz", settings_test::V, 2, 2, "6.25", v625},
        {"U 5 kHz", settings_test::U, 1, 0, "5", u5},
        {"U 6.25 kHz", settings_test::U, 2, 1, "6.25", u625},
    };
    // The same again with a channel of bank 1, which puts it in use.
    const std::size_t oneBank = cases.size();
    // The bound is the size taken before the loop, since the body appends to the same vector and
    // cases.size() would keep growing.
    for (std::size_t k = 0; k < oneBank; ++k) {
        // A copy, not a reference: push_back may move the vector's elements while this one is
        // still in use.
        Arrangement two = cases[k];
        // The name is a plain char pointer, so it needs literals that outlive the function; a
        // pointer into a string built here would dangle.
        two.name = k == 0   ? "V 2.5 kHz, two banks"
                   : k == 1 ? "V 5 kHz, two banks"
                   : k == 2 ? "V 6.25 kHz, two banks"
                   : k == 3 ? "U 5 kHz, two banks"
                            : "U 6.25 kHz, two banks";
        // The first channel of each set has no CH IND and no priority, so its copy adds neither a
        // second priority nor another renumbering.
        PlannedChannel bank1 = two.channels.front();
        // Slot 20 is CH 21. It is higher than the other slots, so appending it keeps the rising
        // order.
        bank1.slot = 20;
        two.channels.push_back(bank1);
        cases.push_back(two);
    }
    return cases;
}

bool usesBank1(const Arrangement& c) {
    return c.channels.back().slot >= rom::SLOTS_PER_BANK;
}

// On the CH DATA screen: CH IND, Rx, Tx (or none), PRIORITY, CH STORE.
rom::RomImage onTheScreens(const Arrangement& c) {
    channel_testing::ChannelScreen t;
    // The range goes first because the step box's labels depend on it: label 1 is 5 kHz on V but
    // 6.25 kHz on U.
    settings_test::chooseRange(t, c.range);
    settings_test::runEditor(t, settings::chooseChannelStep, settings_test::choose(c.stepBoxLabel));
    EXPECT_EQ(static_cast<int>(t.state.stepIndex), c.stepIndex) << "the script chose another step";
    for (const PlannedChannel& ch : c.channels) {
        t.openEditor(ch.slot);
        std::vector<int> script = {};
        if (ch.chInd >= 0) {
            // Counted from the live table, so renumbering done by channels stored earlier in this
            // loop is taken into account.
            const int steps = ch.chInd - t.state.channelNumberTable.at(ch.slot);
            // The final Left undoes the opening Right, so the keys that follow start from the same
            // place whether or not a number was set.
            script = seq(
                {key::Right, key::Enter, key::repeat(key::Right, steps), key::Enter, key::Left});
        }
        // Tx FREQ is left alone for receive only: Enter on an empty box transmits on Rx.
        script = seq({script, toField(2), key::Enter, entry(ch.rx), key::Down,
                      ch.tx.empty() ? std::vector<int>{} : seq({key::Enter, entry(ch.tx)}),
                      key::repeat(key::Down, 3),
                      ch.priority ? seq({key::Enter, key::Right, key::Enter}) : std::vector<int>{},
                      key::Right, key::Enter});
        t.edit({script});
    }
    // CH IND numbers and the two-bank state are held beside the stored records, so they are passed
    // in here to get a whole image that can be compared with those of the other two routes.
    return rom::transferredImage(t.state.romImage, t.state.channelNumberTable, t.state.twoBanks());
}

// The general keys must come before the first [[channel]], because in TOML every key after such a
// heading belongs to that table. A channel without a CH IND leaves the key out, so the profile
// reader has to work out its number.
std::string profileText(const Arrangement& c) {
    std::string text = std::string("range = \"") + (c.range == settings_test::V ? "V" : "U") +
                       "\"\nstep_khz = " + c.stepKhz +
                       "\ntwo_banks = " + (usesBank1(c) ? "true" : "false") + "\n";
    for (const PlannedChannel& ch : c.channels) {
        text += "[[channel]]\nch_no = " + std::to_string(ch.slot + 1) + "\n";
        if (ch.chInd >= 0) text += "ch_ind = " + std::to_string(ch.chInd) + "\n";
        text += "rx_mhz = " + ch.rx + "\ntx_mhz = " + (ch.tx.empty() ? "\"none\"" : ch.tx) + "\n";
        if (ch.priority) text += "priority = true\n";
    }
    return text;
}

// Uses EXPECT because GoogleTest's ASSERT macros need a function returning void. After a parse
// error the image is still built, from whatever the profile then holds, and the test is already
// marked as failed.
rom::RomImage throughAProfile(const Arrangement& c) {
    files::Profile p;
    std::vector<std::string> errors;
    EXPECT_TRUE(files::parseProfile(profileText(c), "plan.toml", p, errors))
        << (errors.empty() ? "" : errors.front()) << "\n"
        << profileText(c);
    return files::buildProfileImage(p);
}

// Unlike a profile, each plan row here carries an explicit CH IND, so the numbers are worked out
// first in a copy of the state's table.
rom::RomImage throughAPlan(const Arrangement& c) {
    program::ProgramState s =
        freshState(c.range == settings_test::V, static_cast<rom::ChannelStep>(c.stepIndex));
    // CH IND as the screen would show it after the channels before it.
    rom::ChannelNumberTable numbers = s.channelNumberTable;
    std::string plan = CSV_HEADER_LINE;
    for (const PlannedChannel& ch : c.channels) {
        // Must precede the row's text, which reads the number back from the table.
        if (ch.chInd >= 0) rom::renumberFrom(numbers, ch.slot, ch.chInd);
        // For CH 3 of the V 5 kHz set this gives "3,10,171.0,,OFF,,OFF,OFF,OFF,OFF,ON": the empty
        // fields are the tones, and the first OFF stands for receive only.
        plan += std::to_string(ch.slot + 1) + "," + std::to_string(numbers.at(ch.slot)) + "," +
                ch.rx + ",," + (ch.tx.empty() ? "OFF" : ch.tx) + ",,OFF,OFF,OFF,OFF," +
                (ch.priority ? "ON" : "OFF") + "\n";
    }
    const std::vector<std::string> errors = files::applyChannelPlan(plan, "plan.csv", s);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front()) << "\n" << plan;
    return s.romImage;
}

TEST(ImageModel, TheSameSetUpMadeThreeWaysGivesTheSameBytes) {
    for (const Arrangement& c : arrangements()) {
        SCOPED_TRACE(c.name);
        const rom::RomImage screens = onTheScreens(c);
        // A one-bank image holds its records in both halves, so each channel counts twice: three
        // channels in one bank give 6, while the two-bank variant with four gives 4. Checking this
        // first keeps a script that stored nothing from passing as a match.
        EXPECT_EQ(rom::countStoredChannels(screens, true),
                  static_cast<int>(c.channels.size()) * (usesBank1(c) ? 1 : 2))
            << "the screen script stored another set of channels";
        EXPECT_EQ(rom::bank1InUse(screens), usesBank1(c));
        EXPECT_EQ(throughAProfile(c), screens);
        EXPECT_EQ(throughAPlan(c), screens);
    }
}

// A profile the program's own checks accept, at random: range, step, channels with
// tones, switches, a priority and CH IND numbers; bank 1 in use only with a channel there.
files::Profile randomProfile(std::mt19937& random) {
    // Both ends are included. The generator is captured by reference, so all draws advance one
    // sequence.
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    files::Profile p;
    p.range = pick(0, 1) == 1 ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    const bool v = p.range == rom::RANGE_CHOICE_V;
    // U has no 2.5 kHz step, so its draw starts at index 1.
    p.step = static_cast<rom::ChannelStep>(v ? pick(0, 2) : pick(1, 2));
    const long long stepHz = rom::stepFacts(p.step).gridHz;
    const long long lowHz = v ? 136000000 : 400000000;
    // The number of grid steps across the range, so index 0 is the lower edge and span the upper
    // one: at 5 kHz, V has 38000000 / 5000 = 7600 steps, from 136 to 174 MHz.
    const long long span = (v ? 38000000 : 70000000) / stepHz;
    // The sum is done in whole hertz and divided once, so the result is the double nearest to a
    // grid frequency, with no rounding built up over steps.
    const auto frequency = [&] {
        return static_cast<double>(
                   lowHz + stepHz * std::uniform_int_distribution<long long>(0, span)(random)) /
               1e6;
    };
    p.twoBanks = pick(0, 1) == 1;
    const int slots = p.twoBanks ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
    // With two banks, one slot of bank 1 skips the coin toss in the loop; -1 matches no slot.
    const int forced = p.twoBanks ? pick(rom::SLOTS_PER_BANK, rom::SLOT_COUNT - 1) : -1;
    // Follows the numbering the finished profile will have, so that each wanted number can be
    // chosen relative to what the slot already has.
    rom::ChannelNumberTable numbers = rom::numberedChannels();
    bool priorityGiven = false;
    for (int slot = 0; slot < slots; ++slot) {
        if (slot != forced && pick(0, 1) == 0) continue;
        files::ProfileChannel c;
        c.slot = slot;
        c.rxMhz = frequency();
        // About one channel in four is receive only, marked by 0.0. The transmit tone, timer and
        // inhibit below depend on this: without transmit they stay off, and inhibit also needs the
        // timer.
        c.txMhz = pick(0, 3) == 0 ? 0.0 : frequency();
        c.rxToneRow = pick(0, rom::TONE_ROWS - 1);
        c.txToneRow = c.txMhz == 0.0 ? rom::NO_TONE_ROW : pick(0, rom::TONE_ROWS - 1);
        c.timer = c.txMhz != 0.0 && pick(0, 1) == 1;
        c.inhibit = c.timer && pick(0, 1) == 1;
        c.busy = pick(0, 1) == 1;
        c.ctcss = pick(0, 1) == 1;
        c.priority = !priorityGiven && pick(0, 5) == 0;
        rom::ChannelRecord record{};
        // The record itself is thrown away; the call serves to drop combinations the program would
        // refuse.
        if (!files::buildChannelRecord(c, p.range, p.step, record)) continue;
        // Set after the check above, so a refused channel does not use up the one priority
        // allowed.
        priorityGiven = priorityGiven || c.priority;
        // Zero to two above the present number, so numbering can stand still or jump ahead but not
        // fall back.
        const int wanted = numbers.at(static_cast<std::size_t>(slot)) + pick(0, 2);
        if (pick(0, 3) == 0 && wanted <= rom::HIGHEST_CH_IND) {
            c.chInd = wanted;
            rom::renumberFrom(numbers, slot, wanted);
        }
        p.channels.push_back(c);
    }
    return p;
}

// An image written to a file of its own, because the dump command takes a path. It holds the
// directory for as long as the path is in use.
struct Written {
    // Must stay declared before path, whose initializer calls it; members are initialized in order
    // of declaration.
    testing_support::TempDir dir;
    std::string path;
    explicit Written(const rom::RomImage& image) : path(dir.file("radio.rom")) {
        EXPECT_TRUE(platform::writeImageFile(path.c_str(), image).ok);
    }
};

std::string dumpOf(const rom::RomImage& image, bool csv) {
    const Written file(image);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(cli::dumpImageFile(file.path, csv, out, err), 0) << textOf(err);
    // Read before closing, since a tmpfile is deleted when it is closed.
    std::string text = textOf(out);
    std::fclose(out);
    std::fclose(err);
    return text;
}

// The bytes where two images differ, as bank * 256 + offset.
std::vector<int> differingBytes(const rom::RomImage& a, const rom::RomImage& b) {
    // Filled in rising order, and callers compare the whole vector, so their expected lists must
    // be in rising order too. Offset 15 of bank 1 is listed as 271.
    std::vector<int> at;
    for (int bank = 0; bank < rom::BANK_COUNT; ++bank) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            if (a.at(bank, offset) != b.at(bank, offset)) at.push_back(bank * 256 + offset);
        }
    }
    return at;
}

TEST(ImageModel, ImagesTheProgramMakesListEveryByteAndComeBackThroughTheirTexts) {
    // A fixed seed repeats the same images from run to run, so the number in the trace is enough
    // to find a failing one again.
    std::mt19937 random(20261224);
    for (int n = 0; n < 40; ++n) {
        const files::Profile made = randomProfile(random);
        const rom::RomImage image = files::buildProfileImage(made);
        SCOPED_TRACE("random image " + std::to_string(n));
        ASSERT_FALSE(made.channels.empty());

        const std::string dump = dumpOf(image, false);
        EXPECT_EQ(dump.find("Also in the image"), std::string::npos) << dump;

        // dump --csv onto the range's defaults: the same records and the same banks.
        program::ProgramState s = freshState(made.range == rom::RANGE_CHOICE_V, made.step);
        const std::string plan = dumpOf(image, true);
        const std::vector<std::string> errors = files::applyChannelPlan(plan, "plan.csv", s);
        // front() on an empty vector would be undefined, but GoogleTest evaluates the streamed
        // message just when the assertion fails.
        ASSERT_TRUE(errors.empty()) << errors.front() << "\n" << plan;
        EXPECT_EQ(rom::bank1InUse(s.romImage), rom::bank1InUse(image));
        // Goes through all slots, not just the profile's channels, so a record that turns up in a
        // slot meant to be empty is noticed as well.
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            EXPECT_EQ(rom::readRecord(s.romImage, slot), rom::readRecord(image, slot))
                << "CH " << slot + 1 << "\n"
                << plan;
        }

        // Export, switch BUSY of one channel, import: only that record's flags byte moves
        // (in both halves of a one-bank image).
        const files::ProfileChannel& edited =
            made.channels.at(static_cast<std::size_t>(n) % made.channels.size());
        std::string text = files::profileText(files::profileOfImage(image), "radio.rom");
        // The line break in the search text keeps "ch_no = 1" from matching CH 12.
        const std::size_t at = text.find("ch_no = " + std::to_string(edited.slot + 1) + "\n");
        ASSERT_NE(at, std::string::npos) << text;
        // Searching onward from the channel's own heading skips the busy lines of the channels
        // before it.
        const std::size_t busy = text.find("busy = ", at);
        const bool wasOn = text.compare(busy, 11, "busy = true") == 0;
        // The lengths are those of the text being replaced: "busy = true" has 11 characters and
        // "busy = false" 12.
        text.replace(busy, wasOn ? 11 : 12, wasOn ? "busy = false" : "busy = true");
        files::Profile read;
        std::vector<std::string> parseErrors;
        ASSERT_TRUE(files::parseProfile(text, "radio.toml", read, parseErrors))
            << parseErrors.front();
        const rom::SlotLocation where = rom::slotLocation(edited.slot);
        // The switches share the record's last byte, hence RECORD_SIZE - 1.
        const int flags = rom::recordByteOffset(where.position, rom::RECORD_SIZE - 1);
        std::vector<int> owned = {where.bank * 256 + flags};
        // In a one-bank image the edited slot lies in bank 0, so its repeat is at the same offset
        // 256 bytes on, which also keeps the list in rising order.
        if (!rom::bank1InUse(image)) owned.push_back(256 + flags);
        EXPECT_EQ(differingBytes(files::buildProfileImage(read), image), owned) << text;
    }
}

// Where a profile or a plan touches the banks and the CH IND numbers.
TEST(ImageModel, BanksAndChannelNumbersFollowWhatTheTextSays) {
    // Ends inside the channel's table, so a key appended to it, such as ch_ind below, still
    // belongs to CH 1.
    const std::string channel1 = "[[channel]]\nch_no = 1\nrx_mhz = 150.0\ntx_mhz = \"none\"\n";
    files::Profile p;
    std::vector<std::string> errors;
    ASSERT_TRUE(files::parseProfile(
        "range = \"V\"\nstep_khz = 5\ntwo_banks = false\n" + channel1 + "ch_ind = 0\n", "plan.toml",
        p, errors));
    const rom::RomImage zeroed = files::buildProfileImage(p);
    EXPECT_EQ(zeroed.at(0, rom::chIndOffset(0)), 0) << "ch_ind = 0 on CH 1 is a number";
    EXPECT_EQ(zeroed.at(0, rom::chIndOffset(1)), 1) << "the channels after it follow on";
    EXPECT_FALSE(rom::bank1InUse(zeroed));

    errors.clear();
    // CH 19 lies in bank 1, which contradicts two_banks = false, so the text is refused.
    EXPECT_FALSE(
        files::parseProfile("range = \"V\"\nstep_khz = 5\ntwo_banks = false\n"
                            "[[channel]]\nch_no = 19\nrx_mhz = 150.0\ntx_mhz = \"none\"\n",
                            "plan.toml", p, errors));
    ASSERT_EQ(errors.size(), 1U);
    // The fifth line is the ch_no line: three general keys, then the [[channel]] heading.
    EXPECT_NE(errors.front().find("plan.toml:5: ch_no"), std::string::npos) << errors.front();

    // A receive-only row without tones, with a CH IND equal to its channel number.
    const auto row = [](int chNo, const char* rx) {
        return std::to_string(chNo) + "," + std::to_string(chNo) + "," + rx +
               ",,OFF,,OFF,OFF,OFF,OFF,OFF\n";
    };
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    ASSERT_TRUE(
        files::applyChannelPlan(CSV_HEADER_LINE + row(1, "150.0") + row(19, "151.0"), "plan.csv", s)
            .empty());
    EXPECT_TRUE(rom::bank1InUse(s.romImage)) << "CH 19 puts bank 1 in use";
    EXPECT_TRUE(rom::slotStored(s.romImage, 18));

    // Onto a two-bank base, a plan that leaves out CH 20 empties it.
    ASSERT_TRUE(files::applyChannelPlan(CSV_HEADER_LINE + row(20, "152.0"), "plan.csv", s).empty());
    EXPECT_TRUE(rom::slotStored(s.romImage, 19));
    // A fresh state that takes in the finished image, so CH 20 reaches the next plan as part of
    // the base.
    program::ProgramState base;
    program::acceptImage(base, s.romImage);
    ASSERT_TRUE(files::applyChannelPlan(CSV_HEADER_LINE + row(1, "150.0") + row(19, "151.0"),
                                        "plan.csv", base)
                    .empty());
    // The plan still lists CH 19, so bank 1 stays in use and CH 20 has to be emptied as a slot of
    // its own.
    EXPECT_FALSE(rom::slotStored(base.romImage, 19));
    // Compares the whole record with a blank one, so no old bytes may be left behind in the
    // emptied slot.
    EXPECT_EQ(rom::readRecord(base.romImage, 19), rom::readRecord(rom::blankImage(), 19));
}

// A base channel whose divider pair no grid frequency finds (made elsewhere) shows off the
// grid; its row with one switch changed is stored as CH STORE stores the loaded channel.
TEST(ImageModel, ABaseChannelShownOffTheGridKeepsItsDividersWhenAnotherValueChanges) {
    program::ProgramState made = freshState(true, rom::ChannelStep::KHZ_2_5);
    ASSERT_TRUE(
        files::applyChannelPlan(CSV_HEADER_LINE + "1,1,166.3425,,158.0725,,OFF,OFF,OFF,OFF,OFF\n",
                                "plan.csv", made)
            .empty());
    rom::RomImage image = made.romImage;
    // Both halves are changed alike, because this is a one-bank image and its second half must go
    // on repeating the first.
    for (int bank = 0; bank < rom::BANK_COUNT; ++bank) {
        ++image.at(bank, rom::recordByteOffset(0, 3));  // receive divider one up
        ++image.at(bank, rom::recordByteOffset(0, 7));  // transmit divider one up
    }
    const std::string plan = dumpOf(image, true);
    // The leading line break ties the match to the start of a row, so CH 11 or CH 21 cannot match;
    // the header line guarantees that a break comes before CH 1.
    const std::size_t row = plan.find("\n1,");
    ASSERT_NE(row, std::string::npos) << plan;
    std::string edited = plan;
    // The match starts at a comma and each ",OFF" takes 4 characters, so 2 * 4 + 1 = 9 lands on
    // the third switch.
    const std::size_t busy = edited.find(",OFF,OFF,OFF,OFF,OFF", row) + 9;  // BUSY LOCK OUT
    edited.replace(busy, 3, "ON");

    program::ProgramState base;
    // The base is the same image the plan was dumped from, so every value but BUSY matches what is
    // already stored.
    program::acceptImage(base, image);
    const std::vector<std::string> errors = files::applyChannelPlan(edited, "plan.csv", base);
    ASSERT_TRUE(errors.empty()) << errors.front() << "\n" << edited;
    const int flags = rom::recordByteOffset(0, rom::RECORD_SIZE - 1);
    // Had the dividers been worked out again from the frequencies shown, bytes 3 and 7 of the
    // record would be listed here too.
    EXPECT_EQ(differingBytes(base.romImage, image), (std::vector<int>{flags, 256 + flags}))
        << edited;
}

}  // namespace
