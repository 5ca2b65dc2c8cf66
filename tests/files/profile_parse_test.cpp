// The profile read as the screens would take it: every refusal of the screens is an error
// with its line, and an edit of the text gives the bytes the same edit on the screens gives,
// the raw byte a value owns giving way to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/profile.h"
#include "files/profile_session.h"
#include "rom/settings_codes.h"
#include "support/command_text.h"

namespace {

using channel_testing::toField;
using profile_testing::baseProfile;
using profile_testing::receiveOnly;
using profile_testing::replaced;
using profile_testing::ScreenSession;
using settings_test::choose;
using settings_test::keys;
using testing_support::joined;
namespace key = testing_support::key;

// Lines count from 1, and the first place where the text occurs decides, so the text looked for
// must be unique or come first. A text that is not found gives the number of the last line and no
// failure of its own.
int lineOf(const std::string& text, const std::string& what) {
    const std::size_t at = text.find(what);
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

TEST(ProfileImport, EveryRefusalIsAnErrorWithItsLine) {
    struct Case {
        const char* name;
        // Made in this order, each on the text the one before it left. The raw cases put their
        // [raw] table in front of the first [[channel]], by replacing the start of that channel
        // with the table and the same start again.
        std::vector<std::pair<std::string, std::string>> edits;
        // One entry for each error, in the order the parser reports them, which need not be the
        // order of the edits: in the nan case step_khz is edited fourth and expected first. The
        // part before the bar is looked up in the edited text. Where PRIORITY is given twice, the
        // second value has a space after it, so that the look-up passes over the first.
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
    // The profile all cases start from. Each edit relies on its exact spelling, such as "rx_mhz =
    // 150.50000" with five decimals, so a change in how profiles are written reaches the cases
    // too.
    const std::string base = baseProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so edits do not add up from one case to the next.
        std::string text = base;
        for (const auto& [from, to] : c.edits) text = replaced(text, from, to);
        files::Profile p;
        std::vector<std::string> errors;
        // The result must be false as well as the errors listed: a caller that looks only at the
        // result must not go on with a refused profile.
        EXPECT_FALSE(files::parseProfile(text, "radio.toml", p, errors));
        // The count is exact, so neither a missing error nor a second one caused by the first gets
        // through. It also keeps the index into the expected list within range.
        ASSERT_EQ(errors.size(), c.expected.size()) << joined(errors);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const std::string& want = c.expected[i];
            // The first bar splits the entry. From "rx_mhz = 150.0025|rx_mhz: not on the 5 kHz
            // grid" the left part gives the line number and the right part is looked for in the
            // message.
            const std::size_t bar = want.find('|');
            const std::string prefix =
                "radio.toml:" + std::to_string(lineOf(text, want.substr(0, bar))) + ":";
            EXPECT_EQ(errors[i].rfind(prefix, 0), 0U) << errors[i] << " wants " << prefix;
            // The reason is a part of the message, not all of it. For the TOML syntax error it is
            // empty and is found in any text, so that case checks the line alone. For the nested
            // arrays it starts with the column: "ch_ind = " takes 9 characters, so the 257th
            // bracket, the first one past a depth of 256, stands at 9 + 257 = 266.
            EXPECT_NE(errors[i].find(want.substr(bar + 1)), std::string::npos) << errors[i];
        }
    }
}

// The same change made on the screens and in the profile's text gives the same bytes.
TEST(ProfileImport, AnEditGivesTheBytesOfTheSameEditOnTheScreens) {
    struct Case {
        const char* name;
        // The change as made with keys on the screens, after both channels are entered.
        std::function<void(ScreenSession&)> change;
        // The same change in the profile's text. Keys and text are kept in step by hand: whoever
        // alters one must alter the other to the same value.
        std::vector<std::pair<std::string, std::string>> edits;
    } cases[] = {
        {"a channel frequency",
         [](ScreenSession& s) { s.channel(1, receiveOnly("151.0")); },
         {{"rx_mhz = 150.50000", "rx_mhz = 151.0"}}},
        {"a tone",
         [](ScreenSession& s) {
             // The five Rights in the tone field have to end on 82.5, the value the edit below
             // writes, so the number of keys depends on the order of the tones offered there.
             s.channel(0, {toField(3), key::Enter, key::repeat(key::Right, 5), key::Enter,
                           key::repeat(key::Down, 4), key::Enter});
         },
         {{"rx_tone_hz = \"none\"", "rx_tone_hz = 82.5"}}},
        {"battery save times",
         [](ScreenSession& s) {
             // After choose(1) one Left takes the ON time from 800 to 750 ms, Down goes to the OFF
             // time and one Right takes it from 200 to 250 ms. Both times move in steps of 50.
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
        // Slots 0 and 1 are CH NO. 1 and 2. The edits count on these frequencies, as 150.50000
        // picks out the second channel.
        s.channel(0, receiveOnly("150.0"));
        s.channel(1, receiveOnly("150.5"));
        // The text is taken before the change is made on the screens. Taken after it, the text
        // would already hold the new values, and the edits would not find the old ones they
        // replace.
        std::string text = files::profileText(files::profileOfImage(s.image()), "radio.rom");
        c.change(s);
        for (const auto& [from, to] : c.edits) text = replaced(text, from, to);
        files::Profile p;
        std::vector<std::string> errors;
        ASSERT_TRUE(files::parseProfile(text, "radio.toml", p, errors)) << joined(errors);
        // The profile's image is built from the text alone, and the whole of it must equal what
        // the keys made, not just the bytes of the edited value.
        EXPECT_EQ(files::buildProfileImage(p), s.image()) << text;
    }
}

// Header codes no editor makes: the profile shows the values the screens show after --load
// and keeps the bytes raw. Changing such a value is an edit as on the screens: the raw
// byte it owns gives way to what the editor writes.
TEST(ProfileImport, AnEditedValueWinsOverTheRawByteItOwns) {
    struct Case {
        const char* name;
        // Offsets into the header row, which are also the second part of a raw key: byte 8 of bank
        // 0 is "0.8".
        std::vector<std::pair<int, std::uint8_t>> odd;  // header byte, value
        const char* raw;                                // the raw key the export must write
        // The text shown for the odd byte and its replacement. Byte 8 at 128 shows as 12.8 s and
        // byte 11 at 0xFF, which is 255, as 25.5 s, both in tenths of a second.
        std::pair<std::string, std::string> edit;
        void (*editor)(program::Program&);
        // The keys start from the value shown, even where it lies beyond the editor's own limit.
        // 49 Lefts of 0.2 s take 12.8 down to 3.0, 55 Lefts of 0.1 s take 25.5 down to 20.0, and
        // four Rights of 50 ms take 800 up to 1000.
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
        // Slot 20 is CH NO. 21, which lies in bank 1 and so brings the second bank into use.
        made.channel(20, receiveOnly("173.995"));
        // A copy to spoil: the codes are written straight into the bytes, since no editor would
        // make them.
        rom::RomImage odd = made.image();
        for (const auto& [offset, value] : c.odd) {
            odd.headerByte(offset) = value;
            // Bank 1 repeats bank 0's header row in an image as transferred, so the odd byte goes
            // into both. In bank 0 alone, the two rows would disagree before any edit was made.
            odd.at(1, offset) = value;
        }
        const std::string text = files::profileText(files::profileOfImage(odd), "radio.rom");
        // The case tests something only if the export kept the odd byte raw. Without this key the
        // edited value would have nothing to win over.
        ASSERT_NE(text.find(c.raw), std::string::npos) << text;

        // The screens start from the same odd bytes as the text, so any difference at the end
        // comes from the edit.
        ScreenSession loaded(odd);
        loaded.setting(c.editor, c.script);
        files::Profile p;
        std::vector<std::string> errors;
        // Only the value is replaced; the raw key stays in the text with its old byte. The parser
        // therefore meets both and has to let the edited value decide, where a value left as shown
        // would keep the raw byte.
        ASSERT_TRUE(files::parseProfile(replaced(text, c.edit.first, c.edit.second), "radio.toml",
                                        p, errors))
            << joined(errors);
        // Both banks are compared, so a header copy in bank 1 that kept the old byte would fail
        // here.
        EXPECT_EQ(files::buildProfileImage(p), loaded.image()) << text;
    }
}

// No channel is entered in this session, so the images can agree only if the profile writes the
// step as the step screen does, with no channel's frequency to carry it.
TEST(ProfileImport, TheStepAsChosenOnTheScreenBeforeAnyChannel) {
    ScreenSession s(settings_test::V);
    // Taken while the step is still 5 kHz, so that the edit below finds "step_khz = 5" to replace.
    const std::string text = files::profileText(files::profileOfImage(s.image()), "radio.rom");
    // Choice 0 is the first step offered, which for the V range must be the 2.5 kHz that the text
    // is given below.
    s.setting(settings::chooseChannelStep, choose(0));
    files::Profile p;
    std::vector<std::string> errors;
    ASSERT_TRUE(files::parseProfile(replaced(text, "step_khz = 5", "step_khz = 2.5"), "radio.toml",
                                    p, errors))
        << joined(errors);
    EXPECT_EQ(files::buildProfileImage(p), s.image());
}

}  // namespace
