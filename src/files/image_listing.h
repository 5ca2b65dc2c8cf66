// Every value an image holds, named and shown in the screens' units, so that dump, diff
// and verify speak of an image in the same terms ("CH 4  Rx FREQ", "155.67500").
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/channel_list.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace files {

enum class ListedKind {
    MENU,     // a main menu line as the menu shows it ("SCAN RESUME", "2.2 [sec]"), and BANK 1
    SETTING,  // a value the menu does not show ("BATTERY SAVE ON TIME", "800 ms")
    CHANNEL,  // one field of a channel slot in use ("CH 4  Rx FREQ", "155.67500")
    BYTE,     // a byte no value explains, in hex ("BANK 0 BYTE 13", "0x05")
};

// The channel fields in the order of the dump's table and of the CSV columns.
inline constexpr int CHANNEL_COLUMN_COUNT = 10;
inline constexpr std::array<const char*, CHANNEL_COLUMN_COUNT> CHANNEL_COLUMNS = {
    "CH IND",       "Rx FREQ",       "Rx TONE",
    "Tx FREQ",      "Tx TONE",       "Tx TIMER",
    "Tx inh TIMER", "BUSY LOCK OUT", "CTCSS BUSY LOCK OUT",
    "PRIORITY"};
// The header row of `dump --csv`, which `import PLAN.csv` reads back: CH NO., then the
// channel fields, with their units.
inline constexpr std::array<std::string_view, CHANNEL_COLUMN_COUNT + 1> CSV_HEADER = {
    "CH NO.",       "CH IND",   "Rx FREQ [MHz]", "Rx TONE [Hz]",  "Tx FREQ [MHz]",
    "Tx TONE [Hz]", "Tx TIMER", "Tx inh TIMER",  "BUSY LOCK OUT", "CTCSS BUSY LOCK OUT",
    "PRIORITY"};

// One slot's fields in that order, as the dump shows them; channelFields for a program that
// holds the image as DATA READ leaves it.
using ChannelFields = std::array<std::string, CHANNEL_COLUMN_COUNT>;
ChannelFields channelFieldTexts(const ListedChannel& channel);
ChannelFields channelFields(const program::ProgramState& s, int slot);

// The settings the main menu does not show, in the listing's order.
enum class ListedSetting : int {
    SAVE_ON_TIME,
    SAVE_OFF_TIME,
    RESUME_TIME,
    TX_TIME,
    TX_INHIBIT_TIME,
    PRI_DELAY_TIME,
    NO_TONE_DELAY_TIME,
    AUTO_RESET_TIME,
    PRIORITY_CHANNEL,
    COUNT
};

// Where a value stands in the listing (ListedValue::order), so that a reader picks values
// by what they are: a main menu line's order is its item (program::ITEM_FREQ_RANGE ..
// ITEM_CH_DATA), BANK 1 follows them, then the settings the menu does not show.
inline constexpr int ORDER_BANK_1 = 10;
inline constexpr int ORDER_SETTINGS = 20;
constexpr int settingOrder(ListedSetting which) {
    return ORDER_SETTINGS + static_cast<int>(which);
}
static_assert(program::ITEM_CH_DATA < ORDER_BANK_1);

struct ListedValue {
    std::string name;   // "BATTERY SAVE ON TIME", "CH 4  Rx FREQ", "BANK 0 BYTE 13" ...
    std::string value;  // "800 ms", "155.67500", "0x05" ...
    ListedKind kind = ListedKind::SETTING;
    int order = 0;        // the same name has the same order in every listing, ascending
    int slot = -1;        // CHANNEL, and BYTE of a record: the slot, 0..35
    int column = -1;      // CHANNEL: index into CHANNEL_COLUMNS
    bool stored = false;  // CHANNEL: the slot holds a channel (an empty one shows OFF, NOTONE)
    int bank = -1;        // BYTE: where the byte lies
    int offset = -1;
};
// The image must carry a known range (another range byte is listed, and read as U). Two
// images that differ in any byte give different lists: a byte that no value explains
// (one the values would not give back) is listed in hex.
std::vector<ListedValue> listImageValues(const rom::RomImage& image);

struct ValueDifference {
    std::string name;
    std::string a;  // the value in the first image ("" where it has none)
    std::string b;
    std::string note;  // said after the line where set: images of different ranges
    int slot = -1;     // a channel's field or record byte: its slot, 0..35
};
// The values that differ between a and b, in the order listImageValues gives them.
// Images of different ranges (nothing then means the same) give the FREQ RANGE line
// with a note, then every byte that differs ("BANK 0 BYTE 14", "0x81", "0x80").
std::vector<ValueDifference> compareImages(const rom::RomImage& a, const rom::RomImage& b);
// One difference as diff words it: "CH 4  Rx FREQ  155.67500 -> 155.68000", "(none)" for a
// value one image lacks, the note after it in brackets.
std::string differenceText(const ValueDifference& d);

}  // namespace files
