// The profile made of an image and built back into one: images made on the screens come
// back byte for byte through the text and need no raw bytes; odd and random images come
// back exactly through raw bytes; the text's comments line up. What the profile refuses is
// in profile_parse_test.cpp, what the commands say in tests/cli/profile_commands_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/profile.h"
#include "files/profile_session.h"
#include "rom/channel_record.h"
#include "rom/settings_codes.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"

namespace {

using channel_testing::entry;
using channel_testing::toField;
using profile_testing::exportAndImport;
using profile_testing::Exported;
using profile_testing::receiveOnly;
using profile_testing::screenDefaults;
using profile_testing::ScreenSession;
using settings_test::choose;
using settings_test::keys;
using testing_support::joined;
namespace key = testing_support::key;

// Counts the channels whose profile entry is a whole record (asRecord) instead of separate values.
// The round trip restores such a channel exactly too, so comparing images cannot show that one
// slipped back to a record; the tests check this count for that.
int recordChannels(const files::Profile& p) {
    int n = 0;
    for (const files::ProfileChannel& c : p.channels) n += c.asRecord ? 1 : 0;
    return n;
}

// One image made on the screens: the session is set to the range first, then make runs its key
// scripts on it. The name goes into the failure trace.
struct ScreenCase {
    const char* name;
    settings_test::Range range;
    std::function<void(ScreenSession&)> make;
};

const ScreenCase SCREEN_CASES[] = {
    {"U, 6.25 kHz, defaults, one receive-only channel", settings_test::U,
     [](ScreenSession& s) { s.channel(0, receiveOnly("450.00625")); }},
    {"U, 5 kHz, time-out, scan and tones", settings_test::U,
     [](ScreenSession& s) {
         // The number picks from the range's own list of steps: 0 is 5 kHz here under U but 2.5
         // kHz in the V cases below.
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
         // Needed before the channels are entered: 146.0075 and 150.0025 are multiples of 2.5 kHz
         // but not of 5 kHz, the step the V cases have when they choose none.
         s.setting(settings::chooseChannelStep, choose(0));
         s.setting(settings::editBatterySave, keys({choose(1), key::Right, key::Down, key::Right,
                                                    key::Right, key::Down, key::Left, key::Enter}));
         s.channel(0, {toField(2), key::Enter, entry("146.0075"), key::Down, key::Enter, key::Enter,
                       key::repeat(key::Down, 3), key::Right, key::Enter});
         s.channel(1, receiveOnly("150.0025"));
     }},
    {"V, 2.5 kHz, pairs that tune a little off the frequency entered", settings_test::V,
     [](ScreenSession& s) {
         s.setting(settings::chooseChannelStep, choose(0));
         s.channel(6, {toField(2), key::Enter, entry("146.165"), key::Down, key::Enter,
                       entry("147.0175"), key::repeat(key::Down, 3), key::Right, key::Enter});
     }},
    {"V, 5 kHz, two banks, BUSYCH, delays, priority, CH IND", settings_test::V,
     [](ScreenSession& s) {
         // The values this case leaves are looked for by ScreenValuesAreWrittenInTheScreensUnits:
         // this edit gives BUSYCH with 9.3 s, the next two 250 ms and 4 s. Changing a key count
         // here means changing the text expected there.
         s.setting(settings::editDwPause, keys({choose(1), key::repeat(key::Left, 7), key::Enter}));
         s.setting(settings::editNoToneDelay,
                   keys({choose(1), key::repeat(key::Right, 4), key::Enter}));
         s.setting(settings::editAutoReset, keys({choose(1), key::Right, key::Enter}));
         s.channel(0, receiveOnly("150.0"));
         // CH IND 40, then PRIORITY on.
         s.channel(4, {key::Right, key::Enter, key::repeat(key::Right, 35), key::Enter, key::Left,
                       key::Down, key::Enter, entry("151.125"), key::repeat(key::Down, 4),
                       key::Enter, key::Right, key::Enter, key::Right, key::Enter});
         // The channel that brings bank 1 into use. Its CH IND is not edited here, yet it is
         // expected as 56, which is CH NO. 21 raised by the same 35.
         s.channel(20, receiveOnly("173.995"));
     }},
    // Bank 1 in use, as DATA READ leaves a two-bank image, and no channel there: two_banks
    // alone says so.
    {"V, 5 kHz, two banks with one channel, in bank 0", settings_test::V,
     [](ScreenSession& s) {
         s.channel(0, receiveOnly("150.0"));
         // The script stores nothing in bank 1, so the flag is set by hand.
         s.t.state.workValues.twoBanks() = 1;
     }},
    {"V, 6.25 kHz, a channel stored then emptied", settings_test::V,
     [](ScreenSession& s) {
         // Choice 2 is 6.25 kHz under V, which 155.00625 needs.
         s.setting(settings::chooseChannelStep, choose(2));
         s.channel(3, receiveOnly("155.00625"));
         s.channel(5, receiveOnly("160.0"));
         // Storing 0 as the Rx frequency empties the slot again. Slot 3 keeps its channel, so the
         // image still has one stored when the test counts them.
         s.channel(5, receiveOnly("0"));
     }},
};

TEST(ProfileRoundTrip, ScreenImagesComeBackWithoutRawBytes) {
    for (const ScreenCase& c : SCREEN_CASES) {
        SCOPED_TRACE(c.name);
        ScreenSession s(c.range);
        c.make(s);
        const rom::RomImage image = s.image();
        // A script whose keys no longer fit the screen could store nothing, and an empty image
        // would come back equal and prove little.
        ASSERT_GT(rom::countStoredChannels(image, true), 0) << "the script stored nothing";
        const Exported e = exportAndImport(image);
        // The image built back is filled in only after a successful parse, so this has to stop the
        // test before the images are compared.
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        EXPECT_EQ(e.back, image) << e.text;
        // Equal images alone do not show that the values were enough, since raw bytes would
        // restore any difference. Whole records are counted apart, as a channel kept that way need
        // not show up here.
        EXPECT_EQ(e.text.find("[raw]"), std::string::npos) << e.text;
        EXPECT_EQ(recordChannels(e.profile), 0) << e.text;
    }
}

// Every 2.5 kHz channel the CH DATA rules accept comes back as values, not as a record,
// even where its divider pair makes it show another frequency than the one entered.
TEST(ProfileRoundTrip, EveryAccepted2500HzChannelComesBackAsValues) {
    int accepted = 0;
    // Each pass fills one image, its channels 27.5 kHz apart. 36 of them span 990 kHz, so the
    // images start at 136.00, 136.99 and so on up to 173.62 MHz, 39 in all.
    for (long long hz = 136000000; hz < 174000000; hz += 36 * 27500) {
        files::Profile p;
        p.range = rom::RANGE_CHOICE_V;
        p.step = rom::ChannelStep::KHZ_2_5;
        // Lets the slots of both banks be filled.
        p.twoBanks = true;
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            files::ProfileChannel c;
            c.slot = slot;
            c.rxMhz = static_cast<double>(hz + 27500LL * slot) / 1e6;
            // Tx lies 0 to 15 kHz above Rx in 2.5 kHz steps, by the slot's remainder over 7. In
            // the first image slot 9 gets Rx 136.2475 and, 9 % 7 being 2, Tx 136.2525. 27.5 kHz is
            // eleven steps, so both stay on the 2.5 kHz grid.
            c.txMhz = static_cast<double>(hz + 27500LL * slot + 2500 * (slot % 7)) / 1e6;
            rom::ChannelRecord r{};
            // Called for its verdict: a pair the rules refuse is left out of the profile, and its
            // slot stays without a channel. The record made here is dropped, as buildProfileImage
            // makes the bytes again from the values.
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
    // Guards the loop above, which would pass with next to nothing tested if most pairs were
    // refused.
    EXPECT_GT(accepted, 1000);
}

TEST(ProfileRoundTrip, ScreenValuesAreWrittenInTheScreensUnits) {
    ScreenSession s(settings_test::V);
    // Taken by position: this must stay the fifth case, the one with two banks and BUSYCH. A case
    // inserted before it shifts the index and the lines below are no longer found.
    SCREEN_CASES[4].make(s);
    const Exported e = exportAndImport(s.image());
    for (const char* line :
         {"range = \"V\"", "step_khz = 5", "two_banks = true", "dw_pause = \"BUSYCH\"",
          "pri_delay_s = 9.3", "no_tone_delay_ms = 250", "auto_reset_s = 4", "tx_time_min = 0.5",
          "scan_resume_s = 2.4", "ch_no = 5\nch_ind = 40\nrx_mhz = 151.12500\ntx_mhz = \"none\"",
          "priority = true", "ch_no = 21\nch_ind = 56"}) {
        EXPECT_NE(e.text.find(line), std::string::npos) << line << "\n" << e.text;
    }
}

TEST(ProfileRoundTrip, OddImagesComeBackThroughRawBytesAndRecords) {
    struct Case {
        const char* name;
        settings_test::Range range;
        std::function<void(rom::RomImage&)> spoil;
        // The exact number of channels that must be kept as whole records, so a channel turned
        // into a record without need fails as well.
        int recordChannels;
        std::vector<const char*> written;  // what the profile must say
    } cases[] = {
        {"header byte 13 and an unused area byte",
         settings_test::V,
         [](rom::RomImage& im) {
             // A raw key is the bank, a dot and the offset in decimal: this byte is "0.13", and
             // the one on the next line is "0.252".
             im.at(0, 13) = 0x5A;
             im.at(0, rom::chIndOffset(20)) = 7;
         },
         0,
         {"\"0.13\"", "\"0.252\""}},
        {"codes no editor makes",
         settings_test::V,
         [](rom::RomImage& im) {
             im.headerByte(rom::header::TX_TIME) = 0;
             // 25 tenths show as 2.5 s, yet the byte must also stand among the raw ones, because
             // the editor does not make that code.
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
             // PRI DELAY belongs to BUSYCH, so DW PAUSE is put there for the delay to appear. 0xFF
             // is 255 tenths, shown as 25.5.
             im.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
             im.headerByte(rom::header::PRI_DELAY) = 0xFF;
         },
         0,
         {"pri_delay_s = 25.5", "\"0.11\" = 0xFF"}},
        {"SAVE OFF TIME below the editor's 200 ms",
         settings_test::V,
         [](rom::RomImage& im) {
             // The code for 100 ms is 0x0C, the raw byte expected below.
             im.headerByte(rom::header::SAVE_OFF_TIME) = rom::timeCode(100);
             // An on time is given as well, so that the image reads as battery save on.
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
             // Spoils the tone code of the channel in slot 0, the first of the two records
             // expected.
             im.at(0, rom::recordByteOffset(0, 8)) = 0x99;
             rom::ChannelRecord r = rom::readRecord(im, 1);
             r = rom::readRecord(im, 0);
             // The copy comes from slot 0, whose tone code was spoiled above. Setting it to no
             // tone leaves the flag bits as the one odd thing in slot 3, so each oddity is tested
             // by itself.
             r[8] = rom::NO_TONE_CODE;
             r[11] = static_cast<std::uint8_t>(r[11] | 0xC0);
             rom::writeRecord(im, 3, r);
         },
         2,
         {}},
        {"a 2.5 kHz record whose reference reads 0",
         settings_test::V,
         [](rom::RomImage& im) {
             // This code puts the whole image on the 2.5 kHz step, so that the record is read by
             // that step's rules.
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
             // The image has a channel in slot 0 alone, so this names a slot without one.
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
        // The unspoiled image is kept to tell, after the spoiling, whether the case touched bank 1
        // itself. If it did, the difference between the banks is the point and must not be copied
        // over.
        const rom::RomImage made = screenDefaults(c.range);
        rom::RomImage image = made;
        c.spoil(image);
        // A one-bank image carries bank 0 in both halves: spoiling it spoils both.
        if (image.bank[1] == made.bank[1]) image.bank[1] = image.bank[0];
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        // As a transfer sends it: loading writes the step's own bytes 1 and 2.
        EXPECT_EQ(e.back, rom::fileAsTransferred(image)) << e.text;
        // Checked on the profile made from the image, before it went through the text.
        EXPECT_EQ(recordChannels(e.profile), c.recordChannels) << e.text;
        for (const char* k : c.written) EXPECT_NE(e.text.find(k), std::string::npos) << k << e.text;
        // A one-bank image's bank 1 is bank 0's copy: its bytes go as bank 0's entries.
        if (!e.profile.twoBanks) {
            EXPECT_EQ(e.text.find("\"1."), std::string::npos) << e.text;
        }

        // The times are the ones the screens hold after --load of the image.
        const ScreenSession loaded(image);
        // The image is loaded as it was spoiled, not as it came back, so the profile and the
        // program must read the same bytes alike, codes off the editors' grids included.
        const program::WorkValues& w = loaded.t.state.workValues;
        const files::Profile& p = e.profile;
        const std::pair<int, int> times[] = {
            {p.saveOnTimeMs, w.saveOnTime()},      {p.saveOffTimeMs, w.saveOffTime()},
            {p.resumeTimeS, w.resumeTime()},       {p.txTimeTenthsMin, w.txTime()},
            {p.txInhTimeS, w.txInhTime()},         {p.scanResumeTenthsS, w.scanResumeTime()},
            {p.priDelayTenthsS, w.priDelayTime()}, {p.noToneDelayMs, w.noToneDelayTime()},
            {p.autoResetS, w.autoResetTime()}};
        // The number in a failure is the place in the list above, counted from 0: time 6 is the
        // priority delay.
        for (std::size_t k = 0; k < std::size(times); ++k)
            EXPECT_EQ(times[k].first, times[k].second) << "time " << k << "\n" << e.text;
    }
}

// The comments of a table stand in one column, the narrowest values and the widest
// alike, so a technician reads down one column.
TEST(ProfileExport, TheCommentsOfATableLineUp) {
    files::Profile narrow;  // every time off, one-digit values, a short raw key
    narrow.saveOnTimeMs = 50;
    narrow.noToneDelayMs = 0;
    narrow.autoResetS = 0;
    // Bank, offset and value, written under the key "0.3". Each profile needs a raw entry, or its
    // [raw] table would have no column to check.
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
    // Goes with the raw entry for bank 1 below, as the profile of a one-bank image carries none.
    wide.twoBanks = true;
    wide.raw = {{0, 3, 0x01}, {1, 255, 0xFF}};
    // Each text is measured against itself: the columns start unset for each profile, so the
    // narrow and the wide one may differ.
    for (const files::Profile* p : {&narrow, &wide}) {
        SCOPED_TRACE(p == &narrow ? "narrow" : "wide");
        const std::string text = files::profileText(*p, "radio.rom");
        std::istringstream lines(text);
        std::string table;
        // One column for [settings] and one for [raw]; the two tables need not agree with each
        // other.
        std::size_t column[2] = {std::string::npos, std::string::npos};
        for (std::string line; std::getline(lines, line);) {
            // Any header ends the table before it, so lines of other tables are skipped by the
            // next test, as are those ahead of the first header.
            if (line.starts_with("[")) table = line;
            if (table != "[settings]" && table != "[raw]") continue;
            // Leaves out whole-line comments, which may hold an equals sign of their own, then
            // headers and blank lines.
            if (line.starts_with("#") || line.find(" = ") == std::string::npos) continue;
            // Every value of the two tables has its comment.
            const std::size_t at = line.find(" # ");
            ASSERT_NE(at, std::string::npos) << line;
            std::size_t& first = column[table == "[raw]" ? 1 : 0];
            // The first value of a table sets the column that the later ones are held to.
            if (first == std::string::npos) first = at;
            EXPECT_EQ(at, first) << line << "\n" << text;
        }
        // Without these two checks a renamed or missing table would pass, since no line of it
        // would have been compared.
        EXPECT_NE(column[0], std::string::npos) << text;
        EXPECT_NE(column[1], std::string::npos) << text;
    }
}

TEST(ProfileRoundTrip, RandomImagesWithTheMarkAndARangeComeBackExactly) {
    // The seed is fixed so that a failing image number can be run again. The generator's sequence
    // is set by the standard but the distribution's is not, so another standard library may give
    // other images.
    std::mt19937 random(20240611);
    // Drawn as int and narrowed below, because the standard does not allow a byte-sized type for
    // this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 200; ++n) {
        rom::RomImage image;
        for (auto& bank : image.bank) {
            for (auto& b : bank) b = static_cast<std::uint8_t>(byte(random));
        }
        // Some images with empty slots and known step and tone codes, most wholly random.
        if (n % 4 == 0) {
            // Every other slot is marked empty, across both banks, and the slots between keep
            // their random bytes.
            for (int slot = 0; slot < rom::SLOT_COUNT; slot += 2) {
                const rom::SlotLocation at = rom::slotLocation(slot);
                image.at(at.bank, rom::recordByteOffset(at.position, 1)) = rom::EMPTY_MARKER;
            }
            // Image 8 gets 0x60 and image 12 gets 0x01. Images reaching this line have a number
            // divisible by 4, so each is also given range V below.
            image.headerByte(rom::header::REF_DIVIDER_LOW) = n % 8 == 0 ? 0x60 : 0x01;
        }
        // The mark and the range are written after the random fill, which would otherwise
        // overwrite them. They are what makes the bytes an image the profile takes.
        image.headerByte(rom::header::ID) = rom::IMAGE_ID;
        image.headerByte(rom::header::RANGE) = n % 2 == 0 ? rom::RANGE_V : rom::RANGE_U;
        // A random bank 1 has its own header row, which a transfer writes bank 0's over.
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << "image " << n << "\n" << joined(e.errors) << e.text;
        // Stops at the first image that differs, so one fault does not print up to 200 profiles.
        ASSERT_EQ(e.back, rom::fileAsTransferred(image)) << "image " << n << "\n" << e.text;
    }
}

}  // namespace
