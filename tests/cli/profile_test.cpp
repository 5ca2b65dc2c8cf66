// The profile: images made on the screens come back byte for byte through the text and
// need no raw bytes; odd and random images come back exactly through raw bytes; every
// refusal of the screens is an error with its line; an edit of the text gives the bytes
// the same edit on the screens gives.
#include "files/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "channels/channel_screen_fixture.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/link_session.h"
#include "cli/profile_import.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/settings_codes.h"
#include "rom/transfer_image.h"
#include "settings/settings_session.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using channel_testing::ChannelScreen;
using channel_testing::entry;
using channel_testing::toField;
using settings_test::choose;
using settings_test::keys;
using settings_test::runEditor;
using testing_support::joined;
namespace key = testing_support::key;

// A program driven through the settings editors and the CH DATA screen, and its image as
// DATA TRANSFER leaves it in the writer (with one bank, bank 0 in both halves).
struct ScreenSession {
    // The whole state of the session lives in here and carries over from one script to the next,
    // so a case must choose its step before it stores channels and may build on settings made
    // earlier.
    ChannelScreen t;

    // Chooses the range on the screen as a user would, and so leaves that range's default step and
    // settings behind. The cases below rely on them: with V and no step chosen, the step is 5 kHz.
    explicit ScreenSession(settings_test::Range range) { settings_test::chooseRange(t, range); }
    // Started with --load IMAGE.
    explicit ScreenSession(const rom::RomImage& loaded) { program::acceptImage(t.state, loaded); }

    void setting(void (*editor)(program::Program&), const std::vector<int>& script) {
        runEditor(t, editor, script);
    }
    // The keys run on the CH DATA screen opened on CH NO. slot + 1.
    void channel(int slot, const std::vector<int>& script) {
        t.openEditor(slot);
        t.edit({script});
    }
    // Lets a case write its keys as a list of pieces, some of them single keys and some whole
    // scripts such as entry(...); seq joins them into the one flat script the overload above
    // takes.
    void channel(int slot, std::initializer_list<std::vector<int>> script) {
        channel(slot, channel_testing::seq(script));
    }
    // Const, and it hands back a new image: the session's own state stays as it was. A test can
    // therefore take an image, go on editing the same session and take another, as the edit tests
    // below do.
    rom::RomImage image() const {
        return rom::transferredImage(t.state.romImage, t.state.channelNumberTable,
                                     t.state.twoBanks());
    }
};

// Rx entered, Tx left empty (no transmit frequency), stored.
std::vector<int> receiveOnly(const std::string& rx) {
    // The rx text is typed as it stands, so it has to lie on the grid of the step in force or the
    // channel is not stored. "0" is a legal argument too: a case below uses it to empty a channel
    // that was stored before.
    return channel_testing::seq(
        {toField(2), key::Enter, entry(rx), key::repeat(key::Down, 4), key::Right, key::Enter});
}

// Sets nothing but the two paths and leaves the other import options at their defaults. The result
// is the command's exit status: the tests expect 1 for a profile with errors and 3 for an input
// that is missing.
int importFile(const std::string& input, const std::string& out, std::FILE* err) {
    cli::ImportOptions o;
    o.input = input;
    o.out = out;
    return cli::importProfile(o, err);
}

// What one trip through the text yields. back is filled when parsed is true and is otherwise a
// blank image, so a test has to assert parsed before it compares back; errors then tells why the
// parse failed.
struct Exported {
    files::Profile profile;
    std::string text;
    bool parsed = false;
    std::vector<std::string> errors;
    rom::RomImage back{};
};

// Goes from image to profile, to text, to a second profile, and back to an image, all in memory;
// the two names are handed over as labels and no file is opened. The text is parsed into a fresh
// profile and not into e.profile, so a value that the text fails to carry is lost on the way and
// shows up as a difference in back.
Exported exportAndImport(const rom::RomImage& image) {
    Exported e;
    e.profile = files::profileOfImage(image);
    e.text = files::profileText(e.profile, "radio.rom");
    files::Profile read;
    e.parsed = files::parseProfile(e.text, "radio.toml", read, e.errors);
    if (e.parsed) e.back = files::buildProfileImage(read);
    return e;
}

// Counts the channels that the export had to keep as twelve plain bytes because values could not
// express them. Zero is what the tests ask for with images made on the screens.
int recordChannels(const files::Profile& p) {
    int n = 0;
    for (const files::ProfileChannel& c : p.channels) n += c.asRecord ? 1 : 0;
    return n;
}

// One image made by key scripts. make receives a session in which the range is already chosen and
// nothing else has been touched.
struct ScreenCase {
    const char* name;
    settings_test::Range range;
    std::function<void(ScreenSession&)> make;
};

// The order matters: ScreenValuesAreWrittenInTheScreensUnits takes the entry at index 4, the
// two-bank BUSYCH case, by its position. A case put in ahead of that one has to come with a new
// index there.
const ScreenCase SCREEN_CASES[] = {
    {"U, 6.25 kHz, defaults, one receive-only channel", settings_test::U,
     [](ScreenSession& s) { s.channel(0, receiveOnly("450.00625")); }},
    {"U, 5 kHz, time-out, scan and tones", settings_test::U,
     [](ScreenSession& s) {
         // choose(0) takes the first step on offer, which depends on the range: 5 kHz here with U,
         // but 2.5 kHz in the V cases below. The third on offer with V, choose(2), is 6.25 kHz.
         s.setting(settings::chooseChannelStep, choose(0));
         s.setting(settings::editTimeOutTimer, keys({key::Right, key::Right, key::Down,
                                                     key::repeat(key::Right, 7), key::Enter}));
         s.setting(settings::editScanResume, keys({key::repeat(key::Right, 3), key::Enter}));
         s.setting(settings::chooseScanSpeed, choose(3));
         // Rx 440.005 with tone row 3, Tx 445.1 with the row after it, Tx TIMER and INHIB on.
         s.channel(2, {toField(2), key::Enter,     entry("440.005"),
                       key::Right, key::Enter,     key::repeat(key::Right, 3),
                       key::Enter, key::Left,      key::Down,
                       key::Enter, entry("445.1"), key::Right,
                       key::Enter, key::Right,     key::Enter,
                       key::Down,  key::Left,      key::Enter,
                       key::Right, key::Enter,     key::Right,
                       key::Enter, key::Right,     key::Enter,
                       key::Down,  key::Down,      key::Right,
                       key::Enter});
     }},
    {"V, 2.5 kHz, battery save on, Tx on Rx", settings_test::V,
     [](ScreenSession& s) {
         s.setting(settings::chooseChannelStep, choose(0));
         // The times move by 50 ms a key. From the defaults of 800 and 200 ms, one Right makes the
         // ON time 850 and, after Down, two Rights make the OFF time 300. The second Down reaches
         // a third time, which gets one Left, so all three are off their defaults.
         s.setting(settings::editBatterySave, keys({choose(1), key::Right, key::Down, key::Right,
                                                    key::Right, key::Down, key::Left, key::Enter}));
         // 146.0075 MHz is 58403 steps of 2.5 kHz, an odd number, so it lies between two 5 kHz
         // steps and could not be stored without the step chosen above. Nothing is typed between
         // the two Enters on the transmit field: that takes the receive frequency for transmitting
         // as well.
         s.channel(0, {toField(2), key::Enter, entry("146.0075"), key::Down, key::Enter, key::Enter,
                       key::repeat(key::Down, 3), key::Right, key::Enter});
         s.channel(1, receiveOnly("150.0025"));
     }},
    {"V, 2.5 kHz, pairs that tune a little off the frequency entered", settings_test::V,
     [](ScreenSession& s) {
         s.setting(settings::chooseChannelStep, choose(0));
         // The divider pairs for these two frequencies do not hit them exactly, so a profile that
         // merely wrote down what the dividers give would name other frequencies. The bytes must
         // come back all the same, and as values rather than as a record.
         s.channel(6, {toField(2), key::Enter, entry("146.165"), key::Down, key::Enter,
                       entry("147.0175"), key::repeat(key::Down, 3), key::Right, key::Enter});
     }},
    {"V, 5 kHz, two banks, BUSYCH, delays, priority, CH IND", settings_test::V,
     [](ScreenSession& s) {
         // PRI DELAY moves by 0.1 s a key, so seven Lefts take it from 10.0 to the 9.3 s that the
         // test of the written units looks for.
         s.setting(settings::editDwPause, keys({choose(1), key::repeat(key::Left, 7), key::Enter}));
         // The delay stands at 50 ms once switched on and moves by 50 a key: 50 + 4 * 50 = 250 ms.
         s.setting(settings::editNoToneDelay,
                   keys({choose(1), key::repeat(key::Right, 4), key::Enter}));
         // Switched on, the time stands at 2 s, and one Right of 2 s makes it 4.
         s.setting(settings::editAutoReset, keys({choose(1), key::Right, key::Enter}));
         s.channel(0, receiveOnly("150.0"));
         // CH IND 40, then PRIORITY on.
         s.channel(4, {key::Right, key::Enter, key::repeat(key::Right, 35), key::Enter, key::Left,
                       key::Down, key::Enter, entry("151.125"), key::repeat(key::Down, 4),
                       key::Enter, key::Right, key::Enter, key::Right, key::Enter});
         // Slot 20 is CH NO. 21 and lies in bank 1, which brings the second bank into use. Its CH
         // IND is not entered here: it follows on from the 40 given to CH NO. 5, so that 40 + (21
         // - 5) = 56.
         s.channel(20, receiveOnly("173.995"));
     }},
    // Bank 1 in use, as DATA READ leaves a two-bank image, and no channel there: two_banks
    // alone says so.
    {"V, 5 kHz, two banks with one channel, in bank 0", settings_test::V,
     [](ScreenSession& s) {
         s.channel(0, receiveOnly("150.0"));
         s.t.state.workValues.twoBanks() = 1;
     }},
    {"V, 6.25 kHz, a channel stored then emptied", settings_test::V,
     [](ScreenSession& s) {
         s.setting(settings::chooseChannelStep, choose(2));
         // 155.00625 MHz is 24801 steps of 6.25 kHz and off the 5 kHz grid, so this channel proves
         // that the step was taken over.
         s.channel(3, receiveOnly("155.00625"));
         // Slot 5 is stored first and then emptied by a receive frequency of 0. Going through a
         // stored channel matters, because the image of a slot that was used once need not look
         // like one that never was, and the export has to bring either back.
         s.channel(5, receiveOnly("160.0"));
         s.channel(5, receiveOnly("0"));
     }},
};

// For an image made on the screens, equal bytes are not enough: the trip must also do without a
// [raw] table and without record channels. Either of those could carry a value that the profile
// fails to name and so hide the gap from the byte comparison.
TEST(ProfileRoundTrip, ScreenImagesComeBackWithoutRawBytes) {
    for (const ScreenCase& c : SCREEN_CASES) {
        SCOPED_TRACE(c.name);
        ScreenSession s(c.range);
        c.make(s);
        const rom::RomImage image = s.image();
        // Guards against a key script that no longer fits its screen. If it stored nothing, an
        // image without channels would go through the trip and the case would pass without having
        // tested its channels.
        ASSERT_GT(rom::countStoredChannels(image, true), 0) << "the script stored nothing";
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        EXPECT_EQ(e.back, image) << e.text;
        EXPECT_EQ(e.text.find("[raw]"), std::string::npos) << e.text;
        EXPECT_EQ(recordChannels(e.profile), 0) << e.text;
    }
}

// Every 2.5 kHz channel the CH DATA rules accept comes back as values, not as a record,
// even where its divider pair makes it show another frequency than the one entered.
TEST(ProfileRoundTrip, EveryAccepted2500HzChannelComesBackAsValues) {
    // Counted over all the profiles, since a refused channel is merely skipped below. Without the
    // check at the end, a builder that refused everything would pass this test with empty images.
    int accepted = 0;
    // One profile covers 36 slots at 27.5 kHz apart, 990 kHz in all, and the next one begins where
    // it ends. From 136 MHz that makes 39 profiles and 1404 channels tried. The spacing is eleven
    // steps of 2.5 kHz, an odd number, so neighbouring slots alternate between being on and off
    // the 5 kHz grid.
    for (long long hz = 136000000; hz < 174000000; hz += 36 * 27500) {
        files::Profile p;
        p.range = rom::RANGE_CHOICE_V;
        p.step = rom::ChannelStep::KHZ_2_5;
        // Slots 18 to 35 are in bank 1, so with one bank half of the channels below would have no
        // place.
        p.twoBanks = true;
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            files::ProfileChannel c;
            c.slot = slot;
            // The sums are done in whole hertz and divided once at the end, so no rounding error
            // builds up from slot to slot. Slot 2 of the first profile, for example, is 136055000
            // Hz, or 136.055 MHz.
            c.rxMhz = static_cast<double>(hz + 27500LL * slot) / 1e6;
            // The transmit frequency is 0 to 6 steps above the receive one. Slot 6 gets 15 kHz,
            // and slot 7 is back at the same frequency for both, so equal and different pairs are
            // both covered.
            c.txMhz = static_cast<double>(hz + 27500LL * slot + 2500 * (slot % 7)) / 1e6;
            rom::ChannelRecord r{};
            // The record itself is thrown away; the call is made for its answer, whether the pair
            // is accepted. A refused slot stays empty in the profile, and buildProfileImage makes
            // the records anew from the channels kept.
            if (!files::buildChannelRecord(c, p.range, p.step, r)) continue;
            p.channels.push_back(c);
            ++accepted;
        }
        const rom::RomImage image = files::buildProfileImage(p);
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors);
        EXPECT_EQ(e.back, image);
        EXPECT_EQ(recordChannels(e.profile), 0) << e.text;
        EXPECT_TRUE(e.profile.raw.empty()) << e.text;
    }
    EXPECT_GT(accepted, 1000);
}

TEST(ProfileRoundTrip, ScreenValuesAreWrittenInTheScreensUnits) {
    ScreenSession s(settings_test::V);
    // Index 4 is the case with two banks and BUSYCH. Its scripts move the settings off their
    // defaults, so the lines below can hardly be right by chance.
    SCREEN_CASES[4].make(s);
    // The strings below that span several lines tie a value to its channel, as a single line could
    // stand under another one. They also fix the order of the keys within a channel and the way a
    // frequency is written, with five decimals.
    const Exported e = exportAndImport(s.image());
    for (const char* line :
         {"range = \"V\"", "step_khz = 5", "two_banks = true", "dw_pause = \"BUSYCH\"",
          "pri_delay_s = 9.3", "no_tone_delay_ms = 250", "auto_reset_s = 4", "tx_time_min = 0.5",
          "scan_resume_s = 2.4", "ch_no = 5\nch_ind = 40\nrx_mhz = 151.12500\ntx_mhz = \"none\"",
          "priority = true", "ch_no = 21\nch_ind = 56"}) {
        EXPECT_NE(e.text.find(line), std::string::npos) << line << "\n" << e.text;
    }
}

// The plainest image a test can spoil: default settings and one channel in slot 0. That channel is
// what the record counts further down refer to, and its frequency has to suit the range. With
// nothing in slot 20 or above, the image uses one bank.
rom::RomImage screenDefaults(settings_test::Range range) {
    ScreenSession s(range);
    s.channel(0, receiveOnly(range == settings_test::V ? "150.0" : "450.0"));
    return s.image();
}

TEST(ProfileRoundTrip, OddImagesComeBackThroughRawBytesAndRecords) {
    // spoil changes an image that the screens made, and the other fields say how the profile must
    // cope: how many channels fall back to plain records, and which raw keys or values have to be
    // in the text. A zero with raw keys listed means that the odd bytes alone went to [raw] while
    // the channel kept its values.
    struct Case {
        const char* name;
        settings_test::Range range;
        std::function<void(rom::RomImage&)> spoil;
        int recordChannels;
        std::vector<const char*> written;  // what the profile must say
    } cases[] = {
        {"header byte 13 and an unused area byte",
         settings_test::V,
         [](rom::RomImage& im) {
             im.at(0, 13) = 0x5A;
             im.at(0, rom::chIndOffset(20)) = 7;
         },
         0,
         {"\"0.13\"", "\"0.252\""}},
        {"codes no editor makes",
         settings_test::V,
         [](rom::RomImage& im) {
             // Several codes at once, each to be kept under its own raw key. SCAN RESUME shows how
             // value and byte go together: the byte counts tenths of a second, so 25 is written as
             // 2.5 s, but the editor moves in steps of 0.2 s and cannot make that, so the byte is
             // kept as well.
             im.headerByte(rom::header::TX_TIME) = 0;
             im.headerByte(rom::header::SCAN_RESUME) = 25;
             im.headerByte(rom::header::NO_TONE_DELAY) = 1;
             im.headerByte(rom::header::SAVE_OFF_TIME) = 3;
             im.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) = 0x07;
         },
         0,
         {"\"0.6\"", "\"0.8\"", "\"0.12\"", "\"0.3\"", "\"0.9\"", "scan_resume_s = 2.5"}},
        // Times the restore reads off their editors' grids: shown as the screens show them,
        // with the byte beside.
        {"SCAN RESUME above the editor's 10.0 s",
         settings_test::V,
         [](rom::RomImage& im) { im.headerByte(rom::header::SCAN_RESUME) = 0xFF; },
         0,
         {"scan_resume_s = 25.5", "\"0.8\" = 0xFF"}},
        {"PRI DELAY above the editor's 25.0 s",
         settings_test::U,
         [](rom::RomImage& im) {
             // PRI DELAY belongs to BUSYCH, so the mode is set along with it. The byte 0xFF is 255
             // tenths, the 25.5 s that the profile must write.
             im.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
             im.headerByte(rom::header::PRI_DELAY) = 0xFF;
         },
         0,
         {"pri_delay_s = 25.5", "\"0.11\" = 0xFF"}},
        {"SAVE OFF TIME below the editor's 200 ms",
         settings_test::V,
         [](rom::RomImage& im) {
             // 100 ms has the code 0x0C, the raw value expected below. The ON time is given its
             // own code too, so that battery save counts as on and both times are read from the
             // bytes.
             im.headerByte(rom::header::SAVE_OFF_TIME) = rom::timeCode(100);
             im.headerByte(rom::header::SAVE_ON_TIME) = rom::timeCode(800);
         },
         0,
         {"battery_save = true", "save_off_time_ms = 100", "\"0.3\" = 0x0C"}},
        {"a step the range does not offer keeps every record",
         settings_test::V,
         [](rom::RomImage& im) { im.headerByte(rom::header::REF_DIVIDER_LOW) = 0xC0; },
         1,
         {"\"0.2\""}},
        {"unknown tone code and flag bits 6-7",
         settings_test::U,
         [](rom::RomImage& im) {
             // Spoils the tone code of slot 0 in place, which makes that channel the first of the
             // two records expected.
             im.at(0, rom::recordByteOffset(0, 8)) = 0x99;
             rom::ChannelRecord r = rom::readRecord(im, 1);
             r = rom::readRecord(im, 0);
             // r is a copy of slot 0 with the bad tone code in it. Putting the code for no tone
             // back leaves the flag bits as the sole oddity of slot 3, so the two channels test
             // two separate reasons for keeping a record.
             r[8] = rom::NO_TONE_CODE;
             r[11] = static_cast<std::uint8_t>(r[11] | 0xC0);
             rom::writeRecord(im, 3, r);
         },
         2,
         {}},
        {"a 2.5 kHz record whose reference reads 0",
         settings_test::V,
         [](rom::RomImage& im) {
             // The step byte 0x01 selects 2.5 kHz, where a record brings its own reference. That
             // reference is made zero here, and since a frequency cannot be worked out from it,
             // the export has to fall back to the record and must not divide by it.
             im.headerByte(rom::header::REF_DIVIDER_LOW) = 0x01;
             rom::ChannelRecord r = rom::readRecord(im, 0);
             r[0] = 0;
             r[1] = 0x01;
             rom::writeRecord(im, 0, r);
         },
         1,
         {}},
        {"a 2.5 kHz record whose frequency is too large to count",
         settings_test::V,
         [](rom::RomImage& im) {
             im.headerByte(rom::header::REF_DIVIDER_LOW) = 0x01;
             rom::writeRecord(
                 im, 0, {0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00});
         },
         1,
         {}},
        {"CH IND above 99 and a priority naming an empty slot",
         settings_test::V,
         [](rom::RomImage& im) {
             im.at(0, rom::chIndOffset(0)) = 120;
             im.headerByte(rom::header::PRIORITY_CHANNEL) = 9;
         },
         0,
         {"\"0.10\"", "\"0.216\""}},
        {"bank 1 differing from what the transfer writes",
         settings_test::V,
         [](rom::RomImage& im) { im.at(1, 100) = 0x42; },
         0,
         {"\"1.100\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept unspoiled beside the working copy, so that the loop can tell whether spoil touched
        // bank 1.
        const rom::RomImage made = screenDefaults(c.range);
        rom::RomImage image = made;
        c.spoil(image);
        // A one-bank image carries bank 0 in both halves: spoiling it spoils both.
        if (image.bank[1] == made.bank[1]) image.bank[1] = image.bank[0];
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        // As a transfer sends it: loading writes the step's own bytes 1 and 2.
        EXPECT_EQ(e.back, rom::fileAsTransferred(image)) << e.text;
        EXPECT_EQ(recordChannels(e.profile), c.recordChannels) << e.text;
        for (const char* k : c.written) EXPECT_NE(e.text.find(k), std::string::npos) << k << e.text;
        // A one-bank image's bank 1 is bank 0's copy: its bytes go as bank 0's entries.
        if (!e.profile.twoBanks) {
            EXPECT_EQ(e.text.find("\"1."), std::string::npos) << e.text;
        }

        // The times are the ones the screens hold after --load of the image.
        const ScreenSession loaded(image);
        const program::WorkValues& w = loaded.t.state.workValues;
        const files::Profile& p = e.profile;
        // Both sides of a pair are in the same unit, whole milliseconds, seconds or tenths as the
        // field names say, so they can be compared as plain numbers. With SCAN RESUME at 0xFF,
        // both must be 255. The place in this list is the number that a failure prints as "time
        // k".
        const std::pair<int, int> times[] = {
            {p.saveOnTimeMs, w.saveOnTime()},      {p.saveOffTimeMs, w.saveOffTime()},
            {p.resumeTimeS, w.resumeTime()},       {p.txTimeTenthsMin, w.txTime()},
            {p.txInhTimeS, w.txInhTime()},         {p.scanResumeTenthsS, w.scanResumeTime()},
            {p.priDelayTenthsS, w.priDelayTime()}, {p.noToneDelayMs, w.noToneDelayTime()},
            {p.autoResetS, w.autoResetTime()}};
        for (std::size_t k = 0; k < std::size(times); ++k)
            EXPECT_EQ(times[k].first, times[k].second) << "time " << k << "\n" << e.text;
    }
}

// A bank-1 header row of its own never reaches the writer: the export says so and holds
// what a transfer sends, so its import (which refuses such raw bytes) accepts it.

// The profile of an image, imported again, is what send puts into the writer: the same
// load (which writes the step's own bytes 1 and 2) and the same preparation of each pass.
TEST(ProfileRoundTrip, ImportGivesWhatSendPutsInTheWriter) {
    const struct {
        const char* name;
        void (*spoil)(rom::RomImage&);
    } cases[] = {
        {"a step byte no step has", [](rom::RomImage& im) {
             im.headerByte(rom::header::REF_DIVIDER_LOW) = 0x03;
         }},
        {"a reference byte not the step's", [](rom::RomImage& im) {
             im.headerByte(rom::header::REF_DIVIDER_HIGH) ^= 0x10;
         }},
        {"bank 1 in use with a header row of its own", [](rom::RomImage& im) {
             // Two changes with different ends. The CH IND byte lies outside the header row, makes
             // the banks differ and so brings bank 1 into use. The change to byte 3 is in the
             // header row, where a transfer puts bank 0's row, so it must not be found in the
             // result.
             im.at(1, rom::chIndOffset(0)) = 7;
             im.at(1, 3) ^= 0x01;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rom::RomImage image = screenDefaults(settings_test::V);
        // Starts with equal banks, so the cases that spoil bank 0's header alone do not depend on
        // what the screens left in bank 1.
        image.bank[1] = image.bank[0];
        c.spoil(image);
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        // The expected image comes from prepareTransfer, the preparation that a send uses, and not
        // from the profile code. The two ways of reaching the writer's contents are thus checked
        // against each other, with imageAsHeld giving the image after both passes.
        const cli::TransferImage sent = cli::prepareTransfer(image);
        EXPECT_EQ(e.back, rom::imageAsHeld(sent.image, sent.twoBanks)) << e.text;
    }
}

// The comments of a table stand in one column, the narrowest values and the widest
// alike, so a technician reads down one column.
TEST(ProfileExport, TheCommentsOfATableLineUp) {
    files::Profile narrow;  // every time off, one-digit values, a short raw key
    narrow.saveOnTimeMs = 50;
    narrow.noToneDelayMs = 0;
    narrow.autoResetS = 0;
    // A raw entry is bank, offset and value. This one has the key "0.3", five characters with its
    // quotes, while the longest key in the wide profile, "1.255", has seven. The wide profile
    // holds both lengths, so its shorter line has to be padded.
    narrow.raw = {{0, 3, 0x01}};
    files::Profile wide;  // four-digit times, BUSYCH's delay, the longest raw key
    wide.batterySave = true;
    wide.saveOnTimeMs = 2000;
    wide.saveOffTimeMs = 2000;
    wide.resumeTimeS = 500;
    wide.busych = true;
    wide.priDelayTenthsS = 255;
    wide.noToneDelayMs = 2000;
    wide.autoResetS = 30;
    wide.twoBanks = true;
    wide.raw = {{0, 3, 0x01}, {1, 255, 0xFF}};
    for (const files::Profile* p : {&narrow, &wide}) {
        SCOPED_TRACE(p == &narrow ? "narrow" : "wide");
        const std::string text = files::profileText(*p, "radio.rom");
        std::istringstream lines(text);
        std::string table;
        // The column of the first comment seen in [settings] and in [raw], in that order. npos
        // means that no line has been seen yet; the two tables may differ from each other, but not
        // within themselves.
        std::size_t column[2] = {std::string::npos, std::string::npos};
        for (std::string line; std::getline(lines, line);) {
            // Remembers the table that the following lines belong to. Lines ahead of the first
            // table and those of the channel tables are passed over, since their layout is not
            // tested here.
            if (line.starts_with("[")) table = line;
            if (table != "[settings]" && table != "[raw]") continue;
            if (line.starts_with("#") || line.find(" = ") == std::string::npos) continue;
            // Every value of the two tables has its comment.
            const std::size_t at = line.find(" # ");
            ASSERT_NE(at, std::string::npos) << line;
            std::size_t& first = column[table == "[raw]" ? 1 : 0];
            // The first value line of a table sets the column and the later ones are measured
            // against it.
            if (first == std::string::npos) first = at;
            EXPECT_EQ(at, first) << line << "\n" << text;
        }
        // Still npos would mean that the loop met no value line in that table, and the comparison
        // above had checked nothing.
        EXPECT_NE(column[0], std::string::npos) << text;
        EXPECT_NE(column[1], std::string::npos) << text;
    }
}

TEST(ProfileExport, BankOneHeaderRowIsTheOneATransferSends) {
    ScreenSession s(settings_test::V);
    // A channel in each bank, slot 0 and slot 20, so that bank 1 is really in use and its header
    // row is a separate matter from a plain copy of bank 0.
    s.channel(0, receiveOnly("150.0"));
    s.channel(20, receiveOnly("151.0"));
    const rom::RomImage sent = s.image();
    const testing_support::TempDir dir;
    struct Case {
        const char* name;
        int offset;  // of bank 1's header row spoiled, -1 for none
        bool told;
    } cases[] = {
        {"as the transfer left it", -1, false},
        {"a setting byte of its own", 3, true},
        {"no mark of its own", rom::header::ID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rom::RomImage image = sent;
        // XOR with a value other than zero is certain to change the byte, whatever it held. With
        // the offset of ID it destroys bank 1's mark, while bank 0's mark stays and the file is
        // still accepted.
        if (c.offset >= 0) image.at(1, c.offset) ^= 0x5A;
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        // Compared with the image before it was spoiled: the odd byte in bank 1's header row has
        // to be gone, not kept.
        EXPECT_EQ(e.back, sent) << e.text;

        const std::string file = dir.file("header-row.rom");
        ASSERT_TRUE(platform::writeImageFile(file.c_str(), image).ok);
        // Zeroed and larger than the message. The stream made by fmemopen is buffered, so the text
        // can be relied on in here after fclose(err) and not before.
        char buffer[4096] = {};
        std::FILE* err = fmemopen(buffer, sizeof buffer, "w");
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(cli::runExport({.image = file, .out = "", .format = ""}, out, err), 0);
        std::fclose(out);
        std::fclose(err);
        // The whole text is compared, so the first case demands that nothing at all is said. The
        // notice is no error: the exit status above is 0 with and without it.
        EXPECT_EQ(std::string(buffer),
                  c.told ? "romwriter: " + file +
                               ": bank 1's header row is not bank 0's; the profile has bank 0's "
                               "in both, as every transfer sends it\n"
                         : "");
    }
}

TEST(ProfileRoundTrip, RandomImagesWithTheMarkAndARangeComeBackExactly) {
    // A fixed seed gives the same images again on the next run, so the image number printed by a
    // failure is enough to find it.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 200; ++n) {
        rom::RomImage image;
        for (auto& bank : image.bank) {
            for (auto& b : bank) b = static_cast<std::uint8_t>(byte(random));
        }
        // Some images with empty slots and known step and tone codes, most wholly random.
        if (n % 4 == 0) {
            for (int slot = 0; slot < rom::SLOT_COUNT; slot += 2) {
                const rom::SlotLocation at = rom::slotLocation(slot);
                image.at(at.bank, rom::recordByteOffset(at.position, 1)) = rom::EMPTY_MARKER;
            }
            image.headerByte(rom::header::REF_DIVIDER_LOW) = n % 8 == 0 ? 0x60 : 0x01;
        }
        // Set after the random fill, which would otherwise overwrite them. Without the mark and a
        // known range an image is not taken in at all, so these two bytes are the ones that may
        // not be random.
        image.headerByte(rom::header::ID) = rom::IMAGE_ID;
        image.headerByte(rom::header::RANGE) = n % 2 == 0 ? rom::RANGE_V : rom::RANGE_U;
        // A random bank 1 has its own header row, which a transfer writes bank 0's over.
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << "image " << n << "\n" << joined(e.errors) << e.text;
        ASSERT_EQ(e.back, rom::fileAsTransferred(image)) << "image " << n << "\n" << e.text;
    }
}

// A base profile the error cases change one line of.
std::string baseProfile() {
    ScreenSession s(settings_test::V);
    s.channel(0, receiveOnly("150.0"));
    s.channel(1, receiveOnly("150.5"));
    return files::profileText(files::profileOfImage(s.image()), "radio.rom");
}

// Changes the first match alone. A second edit with the same from text thus reaches the next
// channel: the PRIORITY case replaces "priority = false" twice and marks both channels that way. A
// text that is not found fails the test but is returned as it was; EXPECT is used because ASSERT
// cannot stand in a function that returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Counts from 1, as the error messages do, by adding one for each newline ahead of the first
// match. The bound on the text's size keeps the loop inside when what is not found and at is npos;
// the result is then the number of newlines plus one.
int lineOf(const std::string& text, const std::string& what) {
    const std::size_t at = text.find(what);
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

TEST(ProfileImport, EveryRefusalIsAnErrorWithItsLine) {
    struct Case {
        const char* name;
        // Applied in turn, each to the result of the one before. Their order need not be that of
        // the file, but expected has to follow the order in which the parser reports.
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<std::string> expected;  // "LINE-OF-TEXT|FIELD: reason part"
    } cases[] = {
        {"off the grid",
         {{"rx_mhz = 150.00000", "rx_mhz = 150.0025"}},
         {"rx_mhz = 150.0025|rx_mhz: not on the 5 kHz grid"}},
        {"above 1000 MHz",
         {{"rx_mhz = 150.50000", "rx_mhz = 1000.005"}},
         {"rx_mhz = 1000.005|rx_mhz: above 1000 MHz"}},
        {"beyond the synthesizer",
         {{"rx_mhz = 150.50000", "rx_mhz = 900.0"}},
         {"rx_mhz = 900.0|rx_mhz: the synthesizer cannot make it"}},
        {"nan and inf are no frequencies",
         {{"rx_mhz = 150.00000", "rx_mhz = nan"},
          {"tx_mhz = \"none\"", "tx_mhz = inf"},
          {"rx_mhz = 150.50000", "rx_mhz = -inf"}},
         {"rx_mhz = nan|rx_mhz: not a number", "tx_mhz = inf|tx_mhz: not a finite number",
          "rx_mhz = -inf|rx_mhz: not a finite number"}},
        {"nan is no time, step or tone",
         {{"tx_time_min = 0.5", "tx_time_min = nan"},
          {"scan_resume_s = 2.4", "scan_resume_s = nan"},
          {"resume_time_s = 6", "resume_time_s = +nan"},
          {"step_khz = 5", "step_khz = -nan"},
          {"rx_tone_hz = \"none\"", "rx_tone_hz = nan"}},
         {"step_khz = -nan|step_khz: not a number",
          "resume_time_s = +nan|resume_time_s: not a number",
          "tx_time_min = nan|tx_time_min: not a number",
          "scan_resume_s = nan|scan_resume_s: not a number",
          "rx_tone_hz = nan|rx_tone_hz: not a number"}},
        {"a tone not in the table",
         {{"rx_tone_hz = \"none\"", "rx_tone_hz = 68.0"}},
         {"rx_tone_hz = 68.0|rx_tone_hz: not a tone"}},
        // 0 Hz is the table's row for no tone, which a profile spells "none".
        {"a tone of 0 Hz",
         {{"rx_tone_hz = \"none\"", "rx_tone_hz = 0.0"},
          {"tx_mhz = \"none\"", "tx_mhz = 150.5"},
          {"tx_tone_hz = \"none\"", "tx_tone_hz = 0"}},
         {"rx_tone_hz = 0.0|rx_tone_hz: 0 Hz is no tone: \"none\" is",
          "tx_tone_hz = 0|tx_tone_hz: 0 Hz is no tone: \"none\" is"}},
        {"a transmit tone without a transmit frequency",
         {{"tx_tone_hz = \"none\"", "tx_tone_hz = 67.0"}},
         {"tx_tone_hz = 67.0|tx_tone_hz: needs a transmit frequency"}},
        {"CH IND out of range and below an earlier one",
         {{"ch_ind = 1", "ch_ind = 100"}, {"ch_ind = 2", "ch_ind = 0"}},
         {"ch_ind = 100|ch_ind: must be 0..99", "ch_ind = 0|ch_ind: below the CH IND of CH NO. 1"}},
        // Never rounded to the grid: the two values either side are named instead.
        {"times off their editors' grids",
         {{"save_on_time_ms = 800", "save_on_time_ms = 820"},
          {"tx_time_min = 0.5", "tx_time_min = 9.0"},
          {"scan_resume_s = 2.4", "scan_resume_s = 2.5"},
          {"auto_reset_s = \"off\"", "auto_reset_s = 3"}},
         {"save_on_time_ms = 820|save_on_time_ms: must be 50..2000 ms in steps of 50: the "
          "nearest are 800 and 850",
          "tx_time_min = 9.0|tx_time_min: must be 0.5..8.5 min in steps of 0.5",
          "scan_resume_s = 2.5|scan_resume_s: must be 0.0..10.0 s in steps of 0.2: the nearest "
          "are 2.4 and 2.6; no raw",
          "auto_reset_s = 3|auto_reset_s: must be 2..30 s in steps of 2: the nearest are 2 and "
          "4"}},
        {"times between their editors' units",
         {{"scan_resume_s = 2.4", "scan_resume_s = 2.41"},
          {"tx_time_min = 0.5", "tx_time_min = 0.75"}},
         {"tx_time_min = 0.75|tx_time_min: must be 0.5..8.5 min in steps of 0.5: the nearest "
          "are 0.5 and 1.0",
          "scan_resume_s = 2.41|scan_resume_s: must be 0.0..10.0 s in steps of 0.2: the nearest "
          "are 2.4 and 2.6"}},
        {"off-grid times no raw byte reads as",
         {{"save_off_time_ms = 200", "save_off_time_ms = 100"},
          {"scan_resume_s = 2.4", "scan_resume_s = 25.5"},
          {"\n[[channel]]\nch_no = 1", "\n[raw]\n\"0.8\" = 0xFE\n\n[[channel]]\nch_no = 1"}},
         {"save_off_time_ms = 100|save_off_time_ms: must be 200..2000 ms in steps of 50; no raw "
          "\"0.3\" is given",
          "scan_resume_s = 25.5|scan_resume_s: must be 0.0..10.0 s in steps of 0.2; \"0.8\" = 0xFE "
          "reads as 25.4"}},
        {"an off-grid time its raw byte reads as another",
         {{"save_off_time_ms = 200", "save_off_time_ms = 150"},
          {"\n[[channel]]\nch_no = 1", "\n[raw]\n\"0.3\" = 0x0C\n\n[[channel]]\nch_no = 1"}},
         {"save_off_time_ms = 150|save_off_time_ms: must be 200..2000 ms in steps of 50; \"0.3\" = "
          "0x0C reads as 100"}},
        {"a step the range does not offer",
         {{"step_khz = 5", "step_khz = 12.5"}},
         {"step_khz = 12.5|step_khz: the V range offers 2.5, 5 and 6.25 kHz"}},
        // CH 1 is slot 0: the PRIORITY already given there counts as much as any other.
        {"PRIORITY on CH 1 and CH 5",
         {{"ch_no = 2\nch_ind = 2", "ch_no = 5\nch_ind = 5"},
          {"priority = false", "priority = true"},
          {"priority = false", "priority = true "}},
         {"priority = true \n|priority: only one channel has PRIORITY; channel 1 has it already"}},
        {"a channel in bank 1 with one bank",
         {{"ch_no = 2\nch_ind = 2", "ch_no = 20\nch_ind = 20"}},
         {"ch_no = 20|ch_no: channels 19..36 are in bank 1"}},
        // With two banks a CH NO. past 36 is still no channel (the check is not the bank's).
        {"ch_no 37 and 0 with two banks",
         {{"two_banks = false", "two_banks = true"},
          {"ch_no = 1\n", "ch_no = 0\n"},
          {"ch_no = 2\nch_ind = 2", "ch_no = 37\nch_ind = 2"}},
         {"ch_no = 0|ch_no: must be 1..36", "ch_no = 37|ch_no: must be 1..36"}},
        {"CH 19 is the first of bank 1",
         {{"ch_no = 2\nch_ind = 2", "ch_no = 19\nch_ind = 19"}},
         {"ch_no = 19|ch_no: channels 19..36 are in bank 1"}},
        {"a record byte above 255",
         {{"rx_mhz = 150.50000\ntx_mhz = \"none\"\nrx_tone_hz = \"none\"\ntx_tone_hz = "
           "\"none\"\ntimer = false\ninhib = false\nbusy = false\nctcss = false\n",
           "record = [0, 2, 0, 0, 0, 2, 0, 0, 192, 192, 0, 256]\n"}},
         {"record = [|record: twelve bytes, each 0..255"}},
        {"a transmit frequency of 0",
         {{"tx_mhz = \"none\"", "tx_mhz = 0"}},
         {"tx_mhz = 0|tx_mhz: 0 is no transmit frequency"}},
        {"a raw byte over the image mark",
         {{"\n[[channel]]\nch_no = 1", "\n[raw]\n\"0.15\" = 0\n\n[[channel]]\nch_no = 1"}},
         {"\"0.15\" = 0|0.15: the image mark is no raw byte"}},
        {"a raw byte over the range byte",
         {{"\n[[channel]]\nch_no = 1", "\n[raw]\n\"0.14\" = 0\n\n[[channel]]\nch_no = 1"}},
         {"\"0.14\" = 0|0.14: the range byte is no raw byte"}},
        // Every transfer copies bank 0's header row into bank 1, with one bank or two.
        {"a raw byte over bank 1's copy of the mark",
         {{"\n[[channel]]\nch_no = 1", "\n[raw]\n\"1.15\" = 0\n\n[[channel]]\nch_no = 1"}},
         {"\"1.15\" = 0|1.15: bank 1's header row is no raw byte"}},
        {"a raw byte over bank 1's copy of the range",
         {{"\n[[channel]]\nch_no = 1", "\n[raw]\n\"1.14\" = 0x81\n\n[[channel]]\nch_no = 1"}},
         {"\"1.14\" = 0x81|1.14: bank 1's header row is no raw byte"}},
        {"raw bytes over bank 1's header copy with two banks",
         {{"two_banks = false", "two_banks = true"},
          {"\n[[channel]]\nch_no = 1",
           "\n[raw]\n\"1.0\" = 0x20\n\"1.3\" = 1\n\"1.16\" = 1\n\n[[channel]]\nch_no = 1"}},
         {"\"1.0\" = 0x20|1.0: bank 1's header row is no raw byte",
          "\"1.3\" = 1|1.3: bank 1's header row is no raw byte"}},
        // With one bank the import copies bank 0 over bank 1, as a transfer does.
        {"raw bytes in bank 1 with one bank",
         {{"\n[[channel]]\nch_no = 1",
           "\n[raw]\n\"1.100\" = 5\n\"1.16\" = 0\n\n[[channel]]\nch_no = 1"}},
         {"\"1.100\" = 5|1.100: bank 1 is not in use: two_banks = false",
          "\"1.16\" = 0|1.16: bank 1 is not in use: two_banks = false"}},
        {"one raw byte spelt twice",
         {{"\n[[channel]]\nch_no = 1",
           "\n[raw]\n\"0.13\" = 1\n\"0.013\" = 2\n\n[[channel]]\nch_no = 1"}},
         {"\"0.013\" = 2|0.013: this byte is given twice"}},
        {"an unknown key", {{"busy = false", "busi = false"}}, {"busi = false|busi: unknown key"}},
        // A key's escape sequence would drive the terminal the message is printed on.
        {"keys holding ESC",
         {{"battery_save = false", "\"x\\u001b[2J\" = 1\nbattery_save = false"},
          {"\n[[channel]]\nch_no = 1", "\n[raw]\n\"\\u001b[2J\" = 1\n\n[[channel]]\nch_no = 1"}},
         {"\"x\\u001b[2J\" = 1|x\\x1b[2J: unknown key",
          "\"\\u001b[2J\" = 1|\\x1b[2J: not a byte's place"}},
        {"settings of the wrong kind",
         {{"step_khz = 5", "step_khz = \"5\""},
          {"save_on_time_ms = 800", "save_on_time_ms = 800.0"},
          {"scan_resume_s = 2.4", "scan_resume_s = \"2.4\""},
          {"scan_speed_ms = 50", "scan_speed_ms = \"50\""},
          {"dw_pause = \"PRICH\"", "dw_pause = 0"},
          {"no_tone_delay_ms = \"off\"", "no_tone_delay_ms = true"}},
         {"step_khz = \"5\"|step_khz: a number of kHz expected, not a string",
          "save_on_time_ms = 800.0|save_on_time_ms: a whole number of ms expected, not a decimal",
          "scan_resume_s = \"2.4\"|scan_resume_s: a number of s expected, not a string",
          "scan_speed_ms = \"50\"|scan_speed_ms: 30, 40, 50 or 100 expected, not a string",
          "dw_pause = 0|dw_pause: \"PRICH\" or \"BUSYCH\" expected, not a whole number",
          "no_tone_delay_ms = true|no_tone_delay_ms: \"off\" or a whole number of ms expected, "
          "not a boolean"}},
        {"channel values of the wrong kind",
         {{"tx_mhz = \"none\"", "tx_mhz = \"150.125\""},
          {"rx_tone_hz = \"none\"", "rx_tone_hz = [67.0]"},
          {"timer = false", "timer = 1"},
          {"ch_ind = 2", "ch_ind = \"2\""},
          {"rx_mhz = 150.50000", "rx_mhz = \"150.125\""}},
         {"tx_mhz = \"150.125\"|tx_mhz: a number of MHz or \"none\" expected, not another string",
          "rx_tone_hz = [67.0]|rx_tone_hz: a tone in Hz or \"none\" expected, not an array",
          "timer = 1|timer: true or false expected, not a whole number",
          "ch_ind = \"2\"|ch_ind: a CH IND number 0..99 expected, not a string",
          "rx_mhz = \"150.125\"|rx_mhz: a number of MHz expected, not a string"}},
        {"a range of the wrong kind",
         {{"range = \"V\"", "range = 1"}},
         {"range = 1|range: \"U\" or \"V\" expected, not a whole number"}},
        {"a raw byte of the wrong kind",
         {{"\n[[channel]]\nch_no = 1", "\n[raw]\n\"0.13\" = \"1\"\n\n[[channel]]\nch_no = 1"}},
         {"\"0.13\" = \"1\"|0.13: a byte 0..255 expected, not a string"}},
        {"a TOML syntax error", {{"ch_ind = 2", "ch_ind = = 2"}}, {"ch_ind = = 2|"}},
        // Said in the file's terms, not by the name of the parser's limit.
        {"arrays nested past the parser's limit",
         {{"ch_ind = 2", "ch_ind = " + std::string(300, '[') + std::string(300, ']')}},
         {"ch_ind = [[|266: arrays or inline tables nested more than 256 deep"}},
    };
    const std::string base = baseProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = base;
        for (const auto& [from, to] : c.edits) text = replaced(text, from, to);
        files::Profile p;
        std::vector<std::string> errors;
        EXPECT_FALSE(files::parseProfile(text, "radio.toml", p, errors));
        // The number must match exactly, so an error too many, such as one that follows from
        // another, fails as well. It is an ASSERT because the loop uses the same index for both
        // lists.
        ASSERT_EQ(errors.size(), c.expected.size()) << joined(errors);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const std::string& want = c.expected[i];
            // The part ahead of the bar is looked up in the edited text to get the line number;
            // the part behind it must occur in the message. With nothing behind the bar, as in the
            // syntax error case, an empty string is found anywhere and the line alone is checked.
            const std::size_t bar = want.find('|');
            const std::string prefix =
                "radio.toml:" + std::to_string(lineOf(text, want.substr(0, bar))) + ":";
            EXPECT_EQ(errors[i].rfind(prefix, 0), 0U) << errors[i] << " wants " << prefix;
            // The part looked for may start with a column. In the nesting case it is 266: "ch_ind
            // = " takes 9 characters, so the 257th bracket, the first one beyond a depth of 256,
            // stands in column 9 + 257.
            EXPECT_NE(errors[i].find(want.substr(bar + 1)), std::string::npos) << errors[i];
        }
    }
}

// The same change made on the screens and in the profile's text gives the same bytes.
TEST(ProfileImport, AnEditGivesTheBytesOfTheSameEditOnTheScreens) {
    // The same change told twice: as keys for the session in change, and as text replacements in
    // edits. Both have to start from the same two channels and arrive at the same values, so a
    // case needs changing on both sides.
    struct Case {
        const char* name;
        std::function<void(ScreenSession&)> change;
        std::vector<std::pair<std::string, std::string>> edits;
    } cases[] = {
        {"a channel frequency",
         [](ScreenSession& s) { s.channel(1, receiveOnly("151.0")); },
         {{"rx_mhz = 150.50000", "rx_mhz = 151.0"}}},
        {"a tone",
         [](ScreenSession& s) {
             // The five Rights have to land on 82.5 Hz, the tone written by the text edit below,
             // so the script hangs on the order of the tone table.
             s.channel(0, {toField(3), key::Enter, key::repeat(key::Right, 5), key::Enter,
                           key::repeat(key::Down, 4), key::Enter});
         },
         {{"rx_tone_hz = \"none\"", "rx_tone_hz = 82.5"}}},
        {"battery save times",
         [](ScreenSession& s) {
             // One Left takes the ON time from 800 to 750 ms and, a field further down, one Right
             // takes the OFF time from 200 to 250, as in the edits below.
             s.setting(settings::editBatterySave,
                       keys({choose(1), key::Left, key::Down, key::Right, key::Enter}));
         },
         {{"battery_save = false", "battery_save = true"},
          {"save_on_time_ms = 800", "save_on_time_ms = 750"},
          {"save_off_time_ms = 200", "save_off_time_ms = 250"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSession s(settings_test::V);
        s.channel(0, receiveOnly("150.0"));
        s.channel(1, receiveOnly("150.5"));
        // The text has to be written before change runs. Taken afterwards, it would hold the new
        // values already, and the replacements would not find the old ones.
        std::string text = files::profileText(files::profileOfImage(s.image()), "radio.rom");
        c.change(s);
        for (const auto& [from, to] : c.edits) text = replaced(text, from, to);
        files::Profile p;
        std::vector<std::string> errors;
        ASSERT_TRUE(files::parseProfile(text, "radio.toml", p, errors)) << joined(errors);
        // Whole images are compared, so an edit that also disturbed some byte the screens leave
        // alone would fail here too.
        EXPECT_EQ(files::buildProfileImage(p), s.image()) << text;
    }
}

// Header codes no editor makes: the profile shows the values the screens show after --load
// and keeps the bytes raw. Changing such a value is an edit as on the screens: the raw
// byte it owns gives way to what the editor writes.
TEST(ProfileImport, AnEditedValueWinsOverTheRawByteItOwns) {
    struct Case {
        const char* name;
        // Most of these codes are ones that their editor cannot store, which is why the export
        // keeps a raw byte beside the value. The others are there to make the setting readable,
        // such as the BUSYCH mode beside the PRI DELAY byte.
        std::vector<std::pair<int, std::uint8_t>> odd;  // header byte, value
        const char* raw;                                // the raw key the export must write
        std::pair<std::string, std::string> edit;
        void (*editor)(program::Program&);
        // Starts from the value shown after loading, not from the default, so the key counts
        // follow from the odd byte. Byte 8 at 128 shows as 12.8 s, and 49 Lefts of 0.2 s take off
        // 9.8 to reach 3.0. Byte 11 at 0xFF shows as 25.5 s, and 55 Lefts of 0.1 s reach 20.0.
        std::vector<int> script;
    } cases[] = {
        {"save_on_time_ms beside an ON code no time makes",
         {{3, 24}, {4, 7}, {5, 3}},
         "\"0.4\"",
         {"save_on_time_ms = 800", "save_on_time_ms = 1000"},
         settings::editBatterySave,
         keys({choose(1), key::repeat(key::Right, 4), key::Enter})},
        {"tx_time_min beside a byte 6 of no multiple of 15",
         {{6, 20}},
         "\"0.6\"",
         {"tx_time_min = 0.5", "tx_time_min = 1.0"},
         settings::editTimeOutTimer,
         keys({key::Right, key::Enter})},
        {"scan_resume_s shown as its byte 8 above the editor's 10.0 s",
         {{8, 128}},
         "\"0.8\"",
         {"scan_resume_s = 12.8", "scan_resume_s = 3.0"},
         settings::editScanResume,
         keys({key::repeat(key::Left, 49), key::Enter})},
        {"pri_delay_s shown as its byte 11 above the editor's 25.0 s",
         {{0, rom::DW_PAUSE_BUSYCH}, {11, 0xFF}},
         "\"0.11\"",
         {"pri_delay_s = 25.5", "pri_delay_s = 20.0"},
         settings::editDwPause,
         keys({choose(1), key::repeat(key::Left, 55), key::Enter})},
        {"save_off_time_ms shown as its byte 3 below the editor's 200 ms",
         {{3, 12}, {4, 98}, {5, 3}},
         "\"0.3\"",
         {"save_off_time_ms = 100", "save_off_time_ms = 250"},
         settings::editBatterySave,
         keys({choose(1), key::Down, key::repeat(key::Right, 3), key::Enter})},
        {"no_tone_delay_ms beside a byte 12 no time makes",
         {{12, 7}},
         "\"0.12\"",
         {"no_tone_delay_ms = \"off\"", "no_tone_delay_ms = 100"},
         settings::editNoToneDelay,
         keys({choose(1), key::Right, key::Enter})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two banks, so bank 1's copy of the header must follow the edit too.
        ScreenSession made(settings_test::V);
        made.channel(0, receiveOnly("150.0"));
        made.channel(20, receiveOnly("173.995"));
        rom::RomImage odd = made.image();
        for (const auto& [offset, value] : c.odd) {
            odd.headerByte(offset) = value;
            // Bank 1's copy of the header row is changed as well, so the image is one that a
            // transfer could have left: there the two rows are equal.
            odd.at(1, offset) = value;
        }
        const std::string text = files::profileText(files::profileOfImage(odd), "radio.rom");
        // Makes sure that there is a raw byte to be overruled. Were the key missing from the text,
        // the comparison below could succeed without testing which of the two wins.
        ASSERT_NE(text.find(c.raw), std::string::npos) << text;

        ScreenSession loaded(odd);
        loaded.setting(c.editor, c.script);
        files::Profile p;
        std::vector<std::string> errors;
        // The value's line alone is changed, and the raw line for the same byte stays in the text.
        // The parser thus sees the two disagree and has to let the edited value win without
        // reporting an error.
        ASSERT_TRUE(files::parseProfile(replaced(text, c.edit.first, c.edit.second), "radio.toml",
                                        p, errors))
            << joined(errors);
        EXPECT_EQ(files::buildProfileImage(p), loaded.image()) << text;
    }
}

TEST(ProfileImport, TheStepAsChosenOnTheScreenBeforeAnyChannel) {
    ScreenSession s(settings_test::V);
    // The text is taken with the range's default of 5 kHz, before the step is changed on the
    // screen. No channel is stored, so the image has no records that were made with the old step.
    const std::string text = files::profileText(files::profileOfImage(s.image()), "radio.rom");
    s.setting(settings::chooseChannelStep, choose(0));
    files::Profile p;
    std::vector<std::string> errors;
    ASSERT_TRUE(files::parseProfile(replaced(text, "step_khz = 5", "step_khz = 2.5"), "radio.toml",
                                    p, errors))
        << joined(errors);
    EXPECT_EQ(files::buildProfileImage(p), s.image());
}

TEST(ProfileImport, AProfileWithErrorsWritesNothing) {
    const testing_support::TempDir dir;
    const std::string profile = dir.file("bad-profile.toml");
    const std::string image = dir.file("kept.rom");
    std::FILE* f = std::fopen(profile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // 150.001 MHz is 30000.2 steps of 5 kHz, so the value is well formed but off the grid. The
    // refusal therefore comes from the profile's rules and not from reading the TOML.
    std::fputs(replaced(baseProfile(), "rx_mhz = 150.00000", "rx_mhz = 150.001").c_str(), f);
    std::fclose(f);
    f = std::fopen(image.c_str(), "w");
    // The output file exists beforehand with known contents. That makes it possible to see that a
    // refused import neither replaces nor empties it; checking for a missing file would not show
    // that.
    std::fputs("old", f);
    std::fclose(f);

    char buffer[4096] = {};
    std::FILE* err = fmemopen(buffer, sizeof buffer, "w");
    const int status = importFile(profile, image, err);
    std::fclose(err);
    EXPECT_EQ(status, 1);
    // The message must name the profile, with the colon that comes ahead of the line number.
    EXPECT_NE(std::string(buffer).find("bad-profile.toml:"), std::string::npos) << buffer;
    f = std::fopen(image.c_str(), "r");
    char kept[8] = {};
    ASSERT_NE(std::fgets(kept, sizeof kept, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(kept, "old");

    // The buffer is used again: opening it with "w" starts from its beginning. An input that does
    // not exist has a status of its own, 3, apart from the 1 for a profile that was read and
    // refused.
    err = fmemopen(buffer, sizeof buffer, "w");
    EXPECT_EQ(importFile(dir.file("missing.toml"), image, err), 3);
    std::fclose(err);
}

// A range letter means the same in a profile and after --range, in either case; anything
// else is refused by both.
TEST(RangeLetter, EitherCaseNamesTheRangeInAProfileAndOnTheCommandLine) {
    struct Case {
        const char* letter;
        // An empty optional means that both readers have to refuse the letter, so one field serves
        // as the expected answer and as the expected value.
        std::optional<rom::FreqRange> range;
    } cases[] = {
        {"U", rom::RANGE_CHOICE_U}, {"u", rom::RANGE_CHOICE_U}, {"V", rom::RANGE_CHOICE_V},
        {"v", rom::RANGE_CHOICE_V}, {"W", std::nullopt},        {"", std::nullopt},
        {"UV", std::nullopt},       {" V", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make the empty letter and the one with a leading space visible in a failure.
        SCOPED_TRACE(std::string("'") + c.letter + "'");
        files::Profile p;
        std::vector<std::string> errors;
        // A profile of this single line is complete enough to be read: the rest stays at its
        // defaults, so an error here can be about nothing but the range.
        const bool read = files::parseProfile(std::string("range = \"") + c.letter + "\"\n",
                                              "radio.toml", p, errors);
        ASSERT_EQ(read, c.range.has_value()) << joined(errors);
        if (read) {
            EXPECT_EQ(p.range, *c.range);
        }

        // Nothing but the parsing is tested here, so the file names are mere words. --step is the
        // same for U and V because both ranges offer 5 kHz.
        const cli::ParsedCommandLine parsed = cli::parseCommandLine(
            {"import", "plan.csv", "--range", c.letter, "--step", "5", "-o", "o.rom"});
        ASSERT_EQ(parsed.ok, c.range.has_value()) << parsed.error;
        if (parsed.ok) {
            // Compares optional with optional, so an option left unset by the parser would fail.
            // std::get throws if the parsed command is not an import, which fails the test as
            // well.
            EXPECT_EQ(std::get<cli::ImportOptions>(parsed.command).range, c.range);
        }
    }
}

}  // namespace
