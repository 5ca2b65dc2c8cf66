// The listing dump, diff and verify share: the settings the main menu hides, in the
// editors' units, the bytes no value explains in hex, and compareImages pairing the
// values of two images by name.
#include "files/image_listing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "program/program_state.h"
#include "rom/image.h"
#include "rom/settings_codes.h"

namespace {

using namespace rom;
using files::compareImages;
using files::ListedValue;
using files::listImageValues;
using files::ValueDifference;

// V 5 kHz, CH NO. 1 on 150 MHz both ways with a 67.0 Hz receive tone, the CH IND numbers
// a transfer writes; bank 1 a copy of bank 0 (one bank in use).
constexpr ChannelRecord V150 = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01};

// A one-bank V image with one stored channel, from which the cases start. Its header holds values
// the listing explains, so a hex row in a case comes from that case's own change.
RomImage baseImage() {
    RomImage rom = blankImage();
    const std::uint8_t header[16] = {0x21, 0x27, 0x60, 0, 0, 0, 0x0F,    0x03,
                                     0x18, 0x06, 0,    0, 0, 0, RANGE_V, IMAGE_ID};
    for (int k = 0; k < 16; ++k) rom.headerByte(k) = header[k];
    // CH IND entries count from 1: entry 0 holds 1 and entry 17 holds 18, the last slot of bank 0.
    for (int e = 0; e < SLOTS_PER_BANK; ++e) {
        rom.at(0, chIndOffset(e)) = static_cast<std::uint8_t>(e + 1);
    }
    writeRecord(rom, 0, V150);
    // The copy comes last, so bank 1 takes over the header, the CH IND numbers and the record. Two
    // equal banks are what the listing reads as bank 1 not being in use; a write to bank 0 after
    // this line would make them differ.
    rom.bank[1] = rom.bank[0];
    return rom;
}

// Bank 0 changed and copied into bank 1, so the image stays a one-bank image.
RomImage oneBank(const std::function<void(RomImage&)>& change) {
    // The change should touch bank 0 only: whatever it writes to bank 1 is overwritten by the copy
    // below. Cases that need bank 1 in use build their image in a lambda of their own instead.
    RomImage rom = baseImage();
    change(rom);
    rom.bank[1] = rom.bank[0];
    return rom;
}

// The first value of that name, or nullptr when the listing has none, which the absent checks rely
// on. The pointer goes into the caller's vector, so that vector must be a named one that outlives
// it, not a temporary.
const ListedValue* find(const std::vector<ListedValue>& values, const std::string& name) {
    for (const ListedValue& v : values) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

// Each case lists one image and checks the values it names, the names that must be missing, and
// the order of the whole listing. Values a case does not mention are not compared, so a new listed
// value breaks a case only if it is out of order or among the absent names.
TEST(ImageListing, HiddenSettingsAndUnexplainedBytes) {
    namespace h = header;
    // The pairs in listed are a name and its exact text, notes in brackets included. The names in
    // absent must not occur at all, whatever their value.
    struct Case {
        const char* name;
        RomImage image;
        std::vector<std::pair<std::string, std::string>> listed;
        std::vector<std::string> absent;
    } cases[] = {
        {"the base image: nothing in hex",
         baseImage(),
         {{"Tx TIME", "0.5 min"}, {"Tx inh TIME", "6 s"}, {"PRIORITY CHANNEL", "none"}},
         {"BATTERY SAVE ON TIME", "PRI DELAY TIME", "NO TONE DELAY TIME", "AUTO RESET TIME",
          "CH 1  RECORD BYTE 11", "BANK 0 BYTE 1"}},
        {"BATTERY SAVE on with the editor's start-up times",
         oneBank([](RomImage& r) {
             // The three times are stored on different scales: 98 lists as 800 ms and 24 as 200
             // ms, about 8.2 ms a count, while the resume time counts 2 s, so 3 gives 6 s.
             r.headerByte(h::SAVE_ON_TIME) = 98;
             r.headerByte(h::SAVE_OFF_TIME) = 24;
             r.headerByte(h::RESUME_TIME) = 3;
         }),
         {{"BATTERY SAVE", "ON"},
          {"BATTERY SAVE ON TIME", "800 ms"},
          {"BATTERY SAVE OFF TIME", "200 ms"},
          {"BATTERY SAVE RESUME TIME", "6 s"}},
         {}},
        {"battery times off the 50 ms grid and above 500 s",
         oneBank([](RomImage& r) {
             // 7 counts are about 57 ms, which no 50 ms step gives, so the default is listed with
             // the raw byte in the note. 244 is about 1999 ms and lists as 2000 ms without a note.
             r.headerByte(h::SAVE_ON_TIME) = 7;
             r.headerByte(h::SAVE_OFF_TIME) = 244;
             // At 2 s a count this would be 502 s, just past the 500 s limit, so it too falls back
             // to the default.
             r.headerByte(h::RESUME_TIME) = 251;
         }),
         {{"BATTERY SAVE ON TIME",
           "800 ms  (byte 4 0x07 is no known value; the editor shows its default)"},
          {"BATTERY SAVE OFF TIME", "2000 ms"},
          {"BATTERY SAVE RESUME TIME",
           "6 s  (byte 5 0xFB is no known value; the editor shows its default)"}},
         {}},
        {"BATTERY SAVE off: bytes 4 and 5 that are not 0 show in hex",
         oneBank([](RomImage& r) {
             // SAVE_OFF_TIME stays 0, and that alone makes BATTERY SAVE read OFF although the on
             // time is set. The two leftover bytes then have no setting to appear under, so they
             // must show in hex rather than vanish.
             r.headerByte(h::SAVE_ON_TIME) = 98;
             r.headerByte(h::RESUME_TIME) = 3;
         }),
         {{"BATTERY SAVE", "OFF"}, {"BANK 0 BYTE 4", "0x62"}, {"BANK 0 BYTE 5", "0x03"}},
         {"BATTERY SAVE ON TIME", "BATTERY SAVE RESUME TIME"}},
        {"the longest time-out; a time-out off the grid",
         oneBank([](RomImage& r) {
             // Every 15 counts are half a minute: 255 / 15 = 17 halves, 8.5 min, the most one byte
             // can hold.
             r.headerByte(h::TX_TIME) = 255;
             // 2 s a count, so 250 is 500 s.
             r.headerByte(h::TX_INHIBIT_TIME) = 250;
         }),
         {{"Tx TIME", "8.5 min"}, {"Tx inh TIME", "500 s"}},
         {}},
        {"a Tx TIME byte of no multiple of 15, a Tx inh TIME byte of 0",
         oneBank([](RomImage& r) {
             // 20 lies between the steps 15 (0.5 min) and 30 (1 min), so the listing gives the
             // default and keeps the raw 0x14 in the note.
             r.headerByte(h::TX_TIME) = 20;
             r.headerByte(h::TX_INHIBIT_TIME) = 0;
         }),
         {{"Tx TIME", "0.5 min  (byte 6 0x14 is no known value; the editor shows its default)"},
          {"Tx inh TIME", "6 s  (byte 7 0x00 is no known value; the editor shows its default)"}},
         {}},
        {"BUSYCH: the priority delay in seconds",
         oneBank([](RomImage& r) {
             r.headerByte(h::DW_PAUSE) = DW_PAUSE_BUSYCH;
             // Tenths of a second: 35 is 3.5 s. The value is listed by name only with BUSYCH; the
             // next case stores the same 35 under PRICH and gets byte 11 in hex, 0x23.
             r.headerByte(h::PRI_DELAY) = 35;
         }),
         {{"DW PAUSE", "BUSYCH"}, {"PRI DELAY TIME", "3.5 s"}},
         {"BANK 0 BYTE 11"}},
        {"PRICH keeps a delay entered before: in hex",
         oneBank([](RomImage& r) { r.headerByte(h::PRI_DELAY) = 35; }),
         {{"BANK 0 BYTE 11", "0x23"}},
         {"PRI DELAY TIME"}},
        {"NO TONE DELAY 2000 ms, AUTO RESET 30 s",
         oneBank([](RomImage& r) {
             // The same scale as the battery times: 244 counts list as 2000 ms.
             r.headerByte(h::NO_TONE_DELAY) = 244;
             // The high four bits hold the reset time in steps of 2 s: 0xF is 15 steps, 30 s. The
             // low four bits are not part of it.
             r.headerByte(h::SCAN_SPEED_AUTO_RESET) = 0xF6;
         }),
         {{"NO TONE DELAY TIME", "2000 ms"}, {"AUTO RESET TIME", "30 s"}},
         {}},
        {"PRIORITY on the stored CH NO. 1",
         oneBank([](RomImage& r) { r.headerByte(h::PRIORITY_CHANNEL) = 1; }),
         {{"PRIORITY CHANNEL", "CH 1"}, {"CH 1  PRIORITY", "ON"}},
         {}},
        {"PRIORITY on an empty channel",
         oneBank([](RomImage& r) { r.headerByte(h::PRIORITY_CHANNEL) = 5; }),
         {{"PRIORITY CHANNEL", "CH 5  (no channel is stored there)"}, {"CH 5  PRIORITY", "OFF"}},
         {}},
        {"PRIORITY on CH 18, the last of bank 0, with one bank",
         oneBank([](RomImage& r) {
             // Record indexes count from 0 and channel numbers from 1, so index 17 is CH 18. The
             // priority byte holds the channel number itself.
             writeRecord(r, 17, V150);
             r.headerByte(h::PRIORITY_CHANNEL) = 18;
         }),
         {{"PRIORITY CHANNEL", "CH 18"}, {"CH 18  PRIORITY", "ON"}},
         {}},
        {"PRIORITY on CH 36, the last of bank 1, with two banks",
         [] {
             RomImage r = baseImage();
             writeRecord(r, 35, V150);
             r.headerByte(h::PRIORITY_CHANNEL) = 36;
             // Bank 1 gets the header again because the priority byte was changed in bank 0 after
             // baseImage made its copy. Without this the two headers would differ, and the listing
             // shows such a difference as BANK 1 bytes in hex.
             for (int k = 0; k < h::SIZE; ++k) r.at(1, k) = r.headerByte(k);
             return r;
         }(),
         {{"BANK 1", "in use"}, {"PRIORITY CHANNEL", "CH 36"}, {"CH 36  PRIORITY", "ON"}},
         {}},
        {"PRIORITY in bank 1 while it is not in use",
         oneBank([](RomImage& r) { r.headerByte(h::PRIORITY_CHANNEL) = 20; }),
         {{"PRIORITY CHANNEL", "CH 20  (bank 1 is not in use)"}},
         {"CH 20  PRIORITY"}},
        {"PRIORITY past the last channel",
         oneBank([](RomImage& r) { r.headerByte(h::PRIORITY_CHANNEL) = 0x40; }),
         {{"PRIORITY CHANNEL", "0x40  (no channel has this number)"}},
         {}},
        {"header bytes no setting writes",
         oneBank([](RomImage& r) {
             // The base image has 0x27 here, which the listing accepts without a row; 0x28 differs
             // from it and is shown.
             r.headerByte(h::REF_DIVIDER_HIGH) = 0x28;
             r.headerByte(13) = 0x05;
         }),
         {{"BANK 0 BYTE 1", "0x28"}, {"BANK 0 BYTE 13", "0x05"}},
         {}},
        {"flag bits 6 and 7 and the spare flag bit 5, which the table does not show",
         oneBank([](RomImage& r) {
             ChannelRecord rec = V150;
             // 0xE1 is bits 7, 6, 5 and 0. Bit 0 stays set as in V150, since Rx and Tx are still
             // equal, so only the three upper bits are unexplained. The whole byte is shown, not
             // just those bits.
             rec[11] = 0xE1;
             writeRecord(r, 0, rec);
         }),
         {{"CH 1  Rx FREQ", "150.00000"}, {"CH 1  RECORD BYTE 11", "0xE1"}},
         {"CH 1  RECORD BYTE 10"}},
        {"a band code the receive frequency would not give, a transmit tone with no Tx FREQ",
         oneBank([](RomImage& r) {
             ChannelRecord rec = V150;
             // V150 has 0x7F here for the same receive frequency, so 0xBF is a code that frequency
             // does not account for.
             rec[10] = 0xBF;
             // Bytes 4 to 7 now say there is no transmit frequency, so Tx TONE reads NOTONE and
             // the tone code left in byte 9 can only show in hex.
             rec[4] = 0, rec[5] = EMPTY_MARKER, rec[6] = 0, rec[7] = 0, rec[9] = 0x38;
             // Bit 0 is cleared because Rx and Tx no longer agree. A flag byte of 0 is then fully
             // explained, which is why byte 11 is among the absent names.
             rec[11] = 0x00;
             writeRecord(r, 0, rec);
         }),
         {{"CH 1  Tx FREQ", "OFF"},
          {"CH 1  Tx TONE", "NOTONE"},
          {"CH 1  RECORD BYTE 9", "0x38"},
          {"CH 1  RECORD BYTE 10", "0xBF"}},
         {"CH 1  RECORD BYTE 11"}},
        {"an empty record that is not the start-up pattern, a CH IND byte past entry 17",
         oneBank([](RomImage& r) {
             // Slot 3 is CH 4, which holds no channel. One byte off the blank pattern must be
             // listed, or a dump would hide it.
             r.at(0, recordByteOffset(3, 8)) = 0x38;
             r.at(0, 253) = 0x07;
         }),
         {{"CH 4  RECORD BYTE 8", "0x38"}, {"BANK 0 BYTE 253", "0x07"}},
         {}},
        {"two banks: bank 1's header unlike the copy a transfer makes",
         [] {
             RomImage r = baseImage();
             writeRecord(r, 19, V150);
             // Only bank 1 is changed, so its byte 3 no longer matches bank 0's 0 and shows as
             // 0x18. Byte 0 is equal in both banks and stays out.
             r.at(1, h::SAVE_OFF_TIME) = 24;
             for (int e = 0; e < SLOTS_PER_BANK; ++e) {
                 // Bank 1 goes on counting where bank 0 stops: entry 0 holds 19 and entry 17 holds
                 // 36, so CH 20, entry 1, reads 20.
                 r.at(1, chIndOffset(e)) = static_cast<std::uint8_t>(SLOTS_PER_BANK + e + 1);
             }
             return r;
         }(),
         {{"BANK 1", "in use"},
          {"CH 20  Rx FREQ", "150.00000"},
          {"CH 20  CH IND", "20"},
          {"BANK 1 BYTE 3", "0x18"}},
         {"BANK 1 BYTE 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ListedValue> values = listImageValues(c.image);
        for (const auto& [name, value] : c.listed) {
            const ListedValue* v = find(values, name);
            // ASSERT, not EXPECT: v is dereferenced on the next line, so a missing value has to
            // end the test here.
            ASSERT_NE(v, nullptr) << name;
            EXPECT_EQ(v->value, value) << name;
        }
        for (const std::string& name : c.absent) EXPECT_EQ(find(values, name), nullptr) << name;
        // Strictly rising orders prove both that the list is sorted and that no two values share
        // an order, so an order picks out at most one value. Starting at 1 also keeps an empty
        // list from being indexed.
        for (std::size_t k = 1; k < values.size(); ++k) {
            EXPECT_LT(values[k - 1].order, values[k].order) << values[k].name;
        }
    }
}

// A reader picks values by their order (the channel sheet does): each order the header
// names holds the value it stands for, whatever the other values of the image.
TEST(ImageListing, EachNamedOrderHoldsItsValue) {
    namespace h = header;
    using files::ListedSetting;
    using files::settingOrder;
    // Every setting listed: BATTERY SAVE on, the timer on, BUSYCH, NO TONE DELAY and
    // AUTO RESET on.
    const RomImage everySetting = oneBank([](RomImage& r) {
        r.headerByte(h::SAVE_ON_TIME) = 98;
        r.headerByte(h::SAVE_OFF_TIME) = 24;
        r.headerByte(h::RESUME_TIME) = 3;
        r.headerByte(h::DW_PAUSE) = DW_PAUSE_BUSYCH;
        r.headerByte(h::NO_TONE_DELAY) = 24;
        // The byte is shared with the scan speed, so OR sets AUTO RESET's bits and leaves the
        // speed as baseImage stored it.
        r.headerByte(h::SCAN_SPEED_AUTO_RESET) |= 0x50;
    });
    // Pairs of an order and the name found there. A setting that gets a named order in the header
    // needs a line here, and everySetting must hold a value that makes it listed.
    const std::vector<std::pair<int, std::string>> named = {
        {program::ITEM_FREQ_RANGE, "FREQ RANGE"},
        {program::ITEM_CH_STEP, "MINIMUM CH STEP"},
        {program::ITEM_BATTERY_SAVE, "BATTERY SAVE"},
        {program::ITEM_TIME_OUT_TIMER, "TIME OUT TIMER"},
        {program::ITEM_SCAN_RESUME, "SCAN RESUME"},
        {program::ITEM_SCAN_SPEED, "SCAN SPEED"},
        {program::ITEM_DW_PAUSE, "DW PAUSE"},
        {program::ITEM_NO_TONE_DELAY, "NO TONE DELAY"},
        {program::ITEM_AUTO_RESET, "AUTO RESET"},
        {program::ITEM_CH_DATA, "CH DATA"},
        {files::ORDER_BANK_1, "BANK 1"},
        {settingOrder(ListedSetting::SAVE_ON_TIME), "BATTERY SAVE ON TIME"},
        {settingOrder(ListedSetting::SAVE_OFF_TIME), "BATTERY SAVE OFF TIME"},
        {settingOrder(ListedSetting::RESUME_TIME), "BATTERY SAVE RESUME TIME"},
        {settingOrder(ListedSetting::TX_TIME), "Tx TIME"},
        {settingOrder(ListedSetting::TX_INHIBIT_TIME), "Tx inh TIME"},
        {settingOrder(ListedSetting::PRI_DELAY_TIME), "PRI DELAY TIME"},
        {settingOrder(ListedSetting::NO_TONE_DELAY_TIME), "NO TONE DELAY TIME"},
        {settingOrder(ListedSetting::AUTO_RESET_TIME), "AUTO RESET TIME"},
        {settingOrder(ListedSetting::PRIORITY_CHANNEL), "PRIORITY CHANNEL"},
    };
    const std::vector<ListedValue> values = listImageValues(everySetting);
    for (const auto& [order, name] : named) {
        SCOPED_TRACE(name);
        const ListedValue* v = find(values, name);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->order, order);
    }
}

// Each difference as plain strings (name, value in a, value in b, note), so that EXPECT_EQ can
// compare whole lists and print them when they do not match.
std::vector<std::vector<std::string>> rows(const std::vector<ValueDifference>& differences) {
    std::vector<std::vector<std::string>> result;
    for (const ValueDifference& d : differences) result.push_back({d.name, d.a, d.b, d.note});
    return result;
}

TEST(ImageListing, CompareImagesPairsTheValuesByName) {
    namespace h = header;
    using Rows = std::vector<std::vector<std::string>>;
    // Unlike the listing cases, differences is the complete result in order: an extra, missing or
    // moved row fails the case.
    struct Case {
        const char* name;
        RomImage a, b;
        Rows differences;
    } cases[] = {
        {"the same image", baseImage(), baseImage(), {}},
        {"a setting, a frequency and a byte in hex, in the listing's order",
         baseImage(),
         oneBank([](RomImage& r) {
             r.headerByte(h::SCAN_RESUME) = 22;
             ChannelRecord rec = V150;
             rec[3] = 0x8F;  // 150.005 MHz: Rx and Tx now differ, flag bit 0 clear
             // Bits 6 and 7 set, so image b lists the byte in hex. Image a does not list it, yet
             // the row gives its 0x01: for a hex byte both sides show what is stored.
             rec[11] = 0xC0;
             writeRecord(r, 0, rec);
         }),
         {{"SCAN RESUME", "2.4 [sec]", "2.2 [sec]", ""},
          {"CH 1  Rx FREQ", "150.00000", "150.00500", ""},
          {"CH 1  RECORD BYTE 11", "0x01", "0xC0", ""}}},
        {"a value only one image holds",
         baseImage(),
         oneBank([](RomImage& r) {
             r.headerByte(h::DW_PAUSE) = DW_PAUSE_BUSYCH;
             // 100 tenths are 10.0 s. Image a is on PRICH and has no such value, so its side of
             // the row stays empty.
             r.headerByte(h::PRI_DELAY) = 100;
         }),
         {{"DW PAUSE", "PRICH", "BUSYCH", ""}, {"PRI DELAY TIME", "", "10.0 s", ""}}},
        {"a channel emptied shows as the CH DATA screen shows an empty one",
         baseImage(),
         oneBank([](RomImage& r) { writeRecord(r, 0, readRecord(blankImage(), 0)); }),
         {{"CH DATA", "1", "0", ""},
          {"CH 1  Rx FREQ", "150.00000", "OFF", ""},
          {"CH 1  Rx TONE", "67.0", "NOTONE", ""},
          {"CH 1  Tx FREQ", "150.00000", "OFF", ""}}},
        {"bank 1 in use in one image: its stored channel, not its empty slots",
         baseImage(),
         [] {
             RomImage r = baseImage();
             // Index 18 is slot 0 of bank 1, CH 19. baseImage's copy already put V150 there, so it
             // is the CH IND numbers written below that set the two banks apart and bring bank 1
             // into use.
             writeRecord(r, 18, V150);
             for (int e = 0; e < SLOTS_PER_BANK; ++e) {
                 r.at(1, chIndOffset(e)) = static_cast<std::uint8_t>(SLOTS_PER_BANK + e + 1);
             }
             return r;
         }(),
         {{"CH DATA", "1", "2", ""},
          {"BANK 1", "not in use", "in use", ""},
          {"CH 19  CH IND", "", "19", ""},
          {"CH 19  Rx FREQ", "", "150.00000", ""},
          {"CH 19  Rx TONE", "", "67.0", ""},
          {"CH 19  Tx FREQ", "", "150.00000", ""},
          {"CH 19  Tx TONE", "", "NOTONE", ""},
          {"CH 19  Tx TIMER", "", "OFF", ""},
          {"CH 19  Tx inh TIMER", "", "OFF", ""},
          {"CH 19  BUSY LOCK OUT", "", "OFF", ""},
          {"CH 19  CTCSS BUSY LOCK OUT", "", "OFF", ""},
          {"CH 19  PRIORITY", "", "OFF", ""}}},
        {"different ranges: one line, then the bytes",
         baseImage(),
         oneBank([](RomImage& r) {
             // With another range the values are not paired by name; after the one noted row come
             // raw bytes. oneBank copies both changes into bank 1, so each byte appears once for
             // each bank.
             r.headerByte(h::RANGE) = RANGE_U;
             r.headerByte(h::REF_DIVIDER_LOW) = 0x80;
         }),
         {{"FREQ RANGE", "V", "U", "images of different ranges: the bytes that differ follow"},
          {"BANK 0 BYTE 2", "0x60", "0x80", ""},
          {"BANK 0 BYTE 14", "0x80", "0x81", ""},
          {"BANK 1 BYTE 2", "0x60", "0x80", ""},
          {"BANK 1 BYTE 14", "0x80", "0x81", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(compareImages(c.a, c.b)), c.differences);
    }
}

}  // namespace
