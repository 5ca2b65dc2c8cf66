// The channel sheet read back by a strict HTML parser (check_sheet.py): every kind of image
// gives a valid page whose table holds the channel list's values, and text from outside
// (a title, a file name) comes back as the characters it was, never as markup.
#include "files/channel_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "files/channel_list.h"
#include "files/profile.h"
#include "platform/image_file.h"
#include "rom/channel_record.h"
#include "rom/tones.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace {

using Fields = std::vector<std::string>;

// The path is built from the compile-time ROMWRITER_SOURCE_DIR, so the script is found from any
// working directory. The tests directory lies one level above the one that macro names.
const std::string CHECKER = std::string(ROMWRITER_SOURCE_DIR) + "/../tests/files/check_sheet.py";

// What the checker reads in the page, one item a line; empty with `failure` set when the
// page is no valid HTML5.
std::vector<Fields> readBack(const std::string& html, std::string& failure) {
    // The directory object must live until the tool has run, since the checker opens the page by
    // its path. Its scope is the whole function for that reason.
    const testing_support::TempDir dir;
    const std::string page = dir.write("sheet.html", html);
    const testing_support::ToolRun run = testing_support::runTool({"python3", CHECKER, page});
    // Set on success as well as on failure, so a caller that uses one string for several pages
    // never sees an earlier message. Callers test this string first, before they look at the
    // items.
    failure = run.status == 0 ? "" : run.err + " (status " + std::to_string(run.status) + ")";
    std::vector<Fields> items;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        Fields fields;
        std::size_t at = 0;
        // Splits at each tab and keeps empty fields: "ROW", tab, tab, "1" gives "ROW", "" and "1".
        // A table row without a class has such an empty field, and dropping it would shift the
        // cells that expectRow reads by position.
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(line.substr(at, tab - at));
        // What follows the last tab, or the whole line when it has none. Each line thus gives at
        // least one field, which itemsOf needs for its front() call.
        fields.push_back(line.substr(at));
        items.push_back(fields);
    }
    return items;
}

// Picks the items of one kind and strips the kind itself, so index 0 of a result is the first
// value. Page order is kept; the tests rely on it when they compare the setting names and pair
// rows with slots.
std::vector<Fields> itemsOf(const std::vector<Fields>& items, const std::string& kind) {
    std::vector<Fields> found;
    for (const Fields& f : items) {
        if (f.front() == kind) found.emplace_back(f.begin() + 1, f.end());
    }
    return found;
}

// Looks a name up among the two-field items of a kind; the first match wins. A missing name gives
// a text of its own rather than an empty string, so a failed comparison tells an absent item from
// an empty value.
std::string valueOf(const std::vector<Fields>& items, const std::string& kind,
                    const std::string& name) {
    for (const Fields& f : itemsOf(items, kind)) {
        if (f.size() == 2 && f[0] == name) return f[1];
    }
    return "(not on the page)";
}

// A frequency cell says the value with five decimals, or OFF, or UNDEFINED.
std::string frequencyMismatch(const std::string& cell, double mhz, bool undefined) {
    // The flag is judged before the number, so whatever value stands beside an undefined frequency
    // is not looked at. The result is empty for a match and otherwise says what was expected,
    // which makes it readable in EXPECT_EQ.
    if (undefined) return cell == "UNDEFINED" ? "" : "UNDEFINED expected";
    if (mhz == 0.0) return cell == "OFF" ? "" : "OFF expected";
    const std::size_t dot = cell.find('.');
    // Counts the characters after the point: "146.52000" has 9, with the point at index 3, so 9 -
    // 3 - 1 = 5.
    if (dot == std::string::npos || cell.size() - dot - 1 != 5) return "five decimals expected";
    // Rounding to five decimals moves a value by at most half of the last place, 0.000005 MHz.
    return std::fabs(std::stod(cell) - mhz) <= 0.5e-5 ? "" : "another frequency";
}

// A tone cell says the tone with one decimal, NOTONE, or a code no tone has as CODEhh.
std::string toneMismatch(const std::string& cell, double hz, std::uint16_t code) {
    // The code is judged before the tone, so an unknown code must show as CODEhh even when the
    // tone beside it is 0, which would otherwise read as NOTONE.
    if (rom::toneRowOfCode(code) < 0) {
        char expected[16];
        // The mask keeps two hex digits, so the text always fits the buffer: code 0xEE gives
        // "CODEEE".
        std::snprintf(expected, sizeof expected, "CODE%02X", code & 0xFFu);
        return cell == expected ? "" : std::string(expected) + " expected";
    }
    if (hz == 0.0) return cell == "NOTONE" ? "" : "NOTONE expected";
    const std::size_t dot = cell.find('.');
    if (dot == std::string::npos || cell.size() - dot - 1 != 1) return "one decimal expected";
    // Half of the one decimal shown, the most that rounding can move a tone.
    return std::fabs(std::stod(cell) - hz) <= 0.05 ? "" : "another tone";
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

// One table row against the listed channel: the class and cells the page gives it.
void expectRow(const Fields& row, int slot, const files::ListedChannel& c) {
    SCOPED_TRACE("CH NO. " + std::to_string(slot + 1));
    // A fatal check, as the lines below index the row without bounds. It leaves this function
    // only, and the caller goes on with the next row. The 13 fields are the row's class and its 12
    // cells.
    ASSERT_EQ(row.size(), 13u);
    const rom::ChannelWork& w = c.values;
    // A transmit frequency of 0 means receive only just when it is defined; an undefined one
    // belongs to neither class.
    const bool receiveOnly = !w.txUndefined && w.txFrequency == 0.0;
    // Split needs both frequencies known and further apart than half of the last decimal shown.
    // Two doubles that differ only by rounding therefore still count as simplex.
    const bool split = !receiveOnly && !w.txUndefined && !w.rxUndefined &&
                       std::fabs(w.rxFrequency - w.txFrequency) > 0.5e-5;
    EXPECT_EQ(row[0], receiveOnly ? "rx-only" : split ? "split" : "");
    EXPECT_EQ(row[1], std::to_string(slot + 1));
    EXPECT_EQ(row[2], std::to_string(c.chInd));
    EXPECT_EQ(frequencyMismatch(row[3], w.rxFrequency, w.rxUndefined), "") << row[3];
    EXPECT_EQ(toneMismatch(row[4], w.rxTone, w.rxToneCode), "") << row[4];
    EXPECT_EQ(frequencyMismatch(row[5], w.txFrequency, w.txUndefined), "") << row[5];
    EXPECT_EQ(toneMismatch(row[6], w.txTone, w.txToneCode), "") << row[6];
    EXPECT_EQ(row[7], onOff(w.channelSwitch[rom::TX_TIMER] != 0));
    EXPECT_EQ(row[8], onOff(w.channelSwitch[rom::TX_INHIBIT_TIMER] != 0));
    EXPECT_EQ(row[9], onOff(w.channelSwitch[rom::BUSY_LOCK_OUT] != 0));
    EXPECT_EQ(row[10], onOff(w.channelSwitch[rom::CTCSS_BUSY_LOCK_OUT] != 0));
    EXPECT_EQ(row[11], onOff(c.priority));
    EXPECT_EQ(row[12], receiveOnly ? "Rx only" : split ? "Tx \u2260 Rx" : "");
}

files::ProfileChannel channel(int slot, double rx, double tx, int rxTone, int txTone) {
    files::ProfileChannel c;
    c.slot = slot;
    c.rxMhz = rx;
    c.txMhz = tx;
    c.rxToneRow = rxTone;
    // A channel that does not transmit gets no transmit tone whatever the caller passed, so
    // fleetOf can compute a tone for each slot without looking at the frequency.
    c.txToneRow = tx == 0.0 ? rom::NO_TONE_ROW : txTone;
    return c;
}

// V 5 kHz; every third channel simplex, every third split by 600 kHz, every third
// receive only, the switches and tones different from row to row, PRIORITY on CH NO. 8.
files::Profile fleetOf(int channels, bool twoBanks) {
    files::Profile p;
    p.range = rom::RANGE_CHOICE_V;
    p.step = rom::ChannelStep::KHZ_5;
    p.twoBanks = twoBanks;
    for (int slot = 0; slot < channels; ++slot) {
        // From whole kHz, so every value is the double a typed frequency gives.
        const double rx = (150000 + 25 * slot) / 1000.0;
        // Slot 0 gives 150.000 for both, slot 1 receives on 150.025 and transmits on 150.625, and
        // slot 2 receives on 150.050 with a transmit frequency of 0.
        const double tx = slot % 3 == 0 ? rx : slot % 3 == 1 ? (150600 + 25 * slot) / 1000.0 : 0.0;
        files::ProfileChannel c =
            channel(slot, rx, tx, slot % rom::TONE_ROWS, (slot * 7) % rom::TONE_ROWS);
        // The timer is set only where the channel transmits, and the inhibit timer only where the
        // timer is. Slots 0, 4 and 6 have the timer, and of these 0 and 4 the inhibit timer too;
        // slot 2 is even but receive only.
        c.timer = tx != 0.0 && slot % 2 == 0;
        c.inhibit = c.timer && slot % 4 == 0;
        c.busy = slot % 5 == 0;
        c.ctcss = slot % 3 == 0;
        // Slots count from 0, so this is CH NO. 8. A fleet of seven or fewer channels has no
        // priority channel.
        c.priority = slot == 7;
        p.channels.push_back(c);
    }
    return p;
}

rom::RomImage imageOf(const files::Profile& p) {
    return files::buildProfileImage(p);
}

// A V 2.5 kHz image whose CH NO. 1 has references of 0 in both halves (no frequency can
// be computed) and tone codes no tone has; CH NO. 2 a known channel with such a code.
rom::RomImage undefinedAndUnknown() {
    // A normal image is built first and then only two records are changed, so everything around
    // them stays as a profile gives it.
    files::Profile p;
    p.range = rom::RANGE_CHOICE_V;
    p.step = rom::ChannelStep::KHZ_2_5;
    p.channels = {channel(0, 150.0025, 150.0025, 0, 0), channel(1, 151.0, 151.0, 3, 3)};
    rom::RomImage image = imageOf(p);
    rom::writeRecord(image, 0,
                     {0x00, 0x01, 0xEC, 0x97, 0x00, 0x01, 0xEC, 0x97, 0x55, 0x01, 0x7F, 0x00});
    // Read, changed and written back, so the record's other bytes stay those of a known channel.
    rom::ChannelRecord second = rom::readRecord(image, 1);
    second[9] = 0xEE;
    rom::writeRecord(image, 1, second);
    // Both changed records lie in bank 0. The copy gives bank 1 the same content again, so the
    // banks do not differ by the edit.
    image.bank[1] = image.bank[0];
    return image;
}

const files::SheetSource SOURCE{.title = "Club radios", .fileName = "club.rom", .modified = 0};

TEST(ChannelSheet, EveryImageGivesAValidPageWhoseRowsHoldTheChannelList) {
    NEED_TOOLS("python3", "sha256sum");
    files::Profile busych = fleetOf(4, false);
    busych.busych = true;
    busych.txTimeTenthsMin = 30;
    files::Profile noTimer = fleetOf(4, false);
    noTimer.txTimeTenthsMin = 0;
    // In the order of the page, as the names are compared as a whole list: a setting that is
    // moved, added or dropped fails the test.
    const std::vector<std::string> allSettings = {
        "FREQ RANGE",  "MINIMUM CH STEP",  "BATTERY SAVE",  "TIME OUT TIMER", "SCAN RESUME",
        "SCAN SPEED",  "DW PAUSE",         "NO TONE DELAY", "AUTO RESET",     "Tx TIME",
        "Tx inh TIME", "PRIORITY CHANNEL", "BANK 1"};
    struct Case {
        const char* name;
        rom::RomImage image;
        std::vector<std::pair<std::string, std::string>> settings;
        std::vector<std::string> names = {};  // none: every setting the sheet can name
    } cases[] = {
        {"36 channels in two banks",
         imageOf(fleetOf(36, true)),
         {{"FREQ RANGE", "V"},
          {"MINIMUM CH STEP", "5 [KHz]"},
          {"PRIORITY CHANNEL", "CH 8"},
          {"BANK 1", "in use"}}},
        {"one bank, BUSYCH and a 3-minute time-out",
         imageOf(busych),
         {{"DW PAUSE", "BUSYCH"},
          {"TIME OUT TIMER", "3.0 [min]"},
          {"Tx TIME", "3.0 min"},
          {"BANK 1", "not in use"}}},
        {"one channel, CH NO. 19 in bank 1",
         [] {
             // Slot 18 is the first of bank 1, hence CH NO. 19. The empty fleet only supplies the
             // range, the step and the two banks.
             files::Profile p = fleetOf(0, true);
             p.channels = {channel(18, 146.52, 146.52, rom::NO_TONE_ROW, 2)};
             return imageOf(p);
         }(),
         {{"PRIORITY CHANNEL", "none"}, {"BANK 1", "in use"}}},
        {"UNDEFINED frequencies and unknown tone codes",
         undefinedAndUnknown(),
         {{"MINIMUM CH STEP", "2.5 [KHz]"}}},
        {"no channels at all", imageOf(fleetOf(0, false)), {{"FREQ RANGE", "V"}}},
        {"U range",
         [] {
             files::Profile p;
             p.range = rom::RANGE_CHOICE_U;
             p.channels = {channel(0, 450.0, 455.0, 5, 5)};
             return imageOf(p);
         }(),
         {{"FREQ RANGE", "U"}}},
        // With the timer off the image holds no transmit times, so the sheet names none.
        {"the time-out timer off",
         imageOf(noTimer),
         {{"TIME OUT TIMER", "OFF"}, {"BANK 1", "not in use"}},
         {"FREQ RANGE", "MINIMUM CH STEP", "BATTERY SAVE", "TIME OUT TIMER", "SCAN RESUME",
          "SCAN SPEED", "DW PAUSE", "NO TONE DELAY", "AUTO RESET", "PRIORITY CHANNEL", "BANK 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        const std::vector<Fields> items = readBack(files::channelSheet(c.image, SOURCE), failure);
        // Fatal for the whole test, not just this case, as the checks below make no sense on a
        // page the parser refused.
        ASSERT_EQ(failure, "");

        std::vector<std::string> names;
        for (const Fields& f : itemsOf(items, "SETTING")) names.push_back(f.at(0));
        EXPECT_EQ(names, c.names.empty() ? allSettings : c.names);
        for (const auto& [name, value] : c.settings)
            EXPECT_EQ(valueOf(items, "SETTING", name), value) << name;

        const testing_support::TempDir dir;
        const std::string file = dir.file("club.rom");
        ASSERT_TRUE(platform::writeImageFile(file.c_str(), c.image).ok);
        // The digest comes from a separate tool over the file on disk, so the sheet's own
        // computation is not compared with itself. The tool prints 64 hex digits, 32 bytes, before
        // the file name, and only those are taken.
        const testing_support::ToolRun digest = testing_support::runTool({"sha256sum", file});
        EXPECT_EQ(valueOf(items, "SOURCE", "SHA-256"), digest.out.substr(0, 64));

        const files::ChannelList list = files::channelListOfImage(c.image);
        std::vector<int> slots;
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            // The slots the page should have a row for, in ascending order. The channel list read
            // from the same image is the reference for both which rows appear and what they hold.
            if (list.at(slot).listed && list.at(slot).stored) slots.push_back(slot);
        }
        const std::vector<Fields> rows = itemsOf(items, "ROW");
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(rows.size(), slots.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            expectRow(rows[i], slots[i], list.at(slots[i]));
        const std::vector<Fields> head = itemsOf(items, "HEAD");
        if (slots.empty()) {
            EXPECT_TRUE(head.empty());
        } else {
            ASSERT_EQ(head.size(), 1u);
            EXPECT_EQ(head[0].front(), "CH NO.");
            // One less than a row, because a row's first field is its class and has no column
            // heading. Without channels there is no heading line at all.
            EXPECT_EQ(head[0].size(), rows[0].size() - 1);
        }
    }
}

TEST(ChannelSheet, TextFromOutsideComesBackAsItsCharactersNeverAsMarkup) {
    NEED_TOOLS("python3");
    std::string long10000;
    while (long10000.size() < 10000) long10000 += "<b>Fleet & \"Co\"</b> ";
    // The repeated piece is 20 characters, so 500 of them make exactly 10,000; the resize holds
    // that length should the piece change.
    long10000.resize(10000);
    // In the last case the literal is split after \x01, as a hex escape would otherwise take the b
    // as another digit. The tab has to come back as \x09: a real one would split the checker's
    // line into further fields.
    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // what a reader of the page sees
    } cases[] = {
        {"tags", "<b>Fleet</b> <i>2</i>", "<b>Fleet</b> <i>2</i>"},
        {"a script, a comment, CDATA and the end of the title",
         "<script>alert(1)</script><!-- x --><![CDATA[y]]></title><style>",
         "<script>alert(1)</script><!-- x --><![CDATA[y]]></title><style>"},
        {"quotes and references that must stay text", "\"a\" 'b' &amp; &lt; &#60; &copy &x;",
         "\"a\" 'b' &amp; &lt; &#60; &copy &x;"},
        {"10,000 characters of markup", long10000, long10000},
        {"letters beyond ASCII", "Funk \u00fc \u65e5\u672c \u2260",
         "Funk \u00fc \u65e5\u672c \u2260"},
        {"controls, a byte of no UTF-8 and a noncharacter as \\xHH",
         "a\x01"
         "b\x1b[31m\xff\xef\xbf\xbe\t\n",
         "a\\x01b\\x1b[31m\\xff\\xef\\xbf\\xbe\\x09\\x0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text goes in as title and as file name, so one case tests the title element,
        // the heading and the source line. The suffix must follow the text unharmed.
        const files::SheetSource source{.title = c.text, .fileName = c.text + ".rom"};
        std::string failure;
        const std::vector<Fields> items =
            readBack(files::channelSheet(imageOf(fleetOf(2, false)), source), failure);
        ASSERT_EQ(failure, "");
        const std::vector<Fields> title = itemsOf(items, "TITLE");
        const std::vector<Fields> heading = itemsOf(items, "H1");
        ASSERT_EQ(title.size(), 1u);
        ASSERT_EQ(heading.size(), 1u);
        EXPECT_EQ(title[0].at(0), c.shown);
        EXPECT_EQ(heading[0].at(0), c.shown);
        EXPECT_EQ(valueOf(items, "SOURCE", "Image file"), c.shown + ".rom");
    }
}

}  // namespace
