// romwriter import and export of CHIRP lists: the notes and changes they tell and how,
// the size a list may be, lists found by their content whatever the separator, and images
// made on the screens exported and imported back onto themselves byte for byte. The list's
// own rules are in tests/files/chirp_list_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "channels/channel_screen_fixture.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "files/chirp_rows.h"
#include "files/image_listing.h"
#include "platform/image_file.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/range.h"
#include "rom/transfer_image.h"
#include "settings/settings_session.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using chirp_testing::fixture;
using chirp_testing::HEADER;
using chirp_testing::row;
using testing_support::freshState;
using testing_support::TempDir;
namespace key = testing_support::key;

using Outcome = testing_support::CommandOutput;

Outcome importList(const std::string& input, const std::string& out, const std::string& base,
                   const std::string& format = "", const std::string& range = "",
                   const std::string& step = "", int locationsFrom = 1) {
    cli::ImportOptions o;
    o.locationsFrom = locationsFrom;
    o.input = input;
    o.out = out;
    o.base = base;
    o.format = format;
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    if (!step.empty()) o.step = *rom::stepOfKhz(std::stod(step));
    o.quiet = false;  // --quiet would hide the notes the list gives rise to
    return testing_support::captured(
        [&](std::FILE*, std::FILE* err) { return cli::runImport(o, err); });
}

Outcome exportList(const std::string& image, const std::string& out = "") {
    cli::ExportOptions o;
    o.image = image;
    o.out = out;
    o.format = std::string(cli::FORMAT_CHIRP);
    return testing_support::captured(
        [&](std::FILE* toOut, std::FILE* err) { return cli::runExport(o, toOut, err); });
}

// Lists CHIRP's own CSV writer made (tests/files/chirp/chirp_lists.py): every column it
// writes, CRLF, quoted fields, Locations from 0 (with --locations-from 0) and from 1 with
// gaps, NFM, names, comments, power. Each memory lands at its Location and every change is
// told (TStep only when it is not the image's step, Power only when it is not the 50W CHIRP
// writes for none).
TEST(ChirpList, ListsChirpWroteLandAtTheirLocations) {
    struct Channel {
        int chNo;
        const char* rx;
        const char* rxTone;
        const char* tx;
        const char* txTone;
    };
    const std::vector<Channel> club = {{1, "146.52000", "NOTONE", "146.52000", "NOTONE"},
                                       {2, "146.94000", "NOTONE", "146.34000", "100.0"},
                                       {3, "147.12000", "123.0", "147.72000", "123.0"},
                                       {4, "162.55000", "NOTONE", "OFF", "NOTONE"}};
    const struct Case {
        const char* file;
        const char* stepKhz;
        std::vector<std::string> notes;
        std::vector<Channel> channels;  // every channel stored
        bool twoBanks;
        int locationsFrom = 1;
    } cases[] = {
        {"chirp-18-from-0.csv",
         "5",
         {"--locations-from 0: Location L is CH NO. L + 1",
          "CH NO. 3: Mode NFM stored as FM, the one mode of this radio",
          "Name, Skip, Comment: not kept, this radio has no place for them"},
         club,
         false,
         0},
        {"chirp-18-from-0.csv",
         "2.5",
         {"--locations-from 0: Location L is CH NO. L + 1",
          "CH NO. 3: Mode NFM stored as FM, the one mode of this radio",
          "Name, TStep, Skip, Comment: not kept, this radio has no place for them"},
         club,
         false,
         0},
        {"chirp-21-from-1-gaps.csv",
         "5",
         {"Name, Power: not kept, this radio has no place for them"},
         {{1, "145.50000", "NOTONE", "145.50000", "NOTONE"},
          {4, "146.94000", "NOTONE", "146.34000", "100.0"},
          {20, "150.00000", "131.8", "155.50000", "NOTONE"}},
         true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + c.stepKhz + " kHz");
        const std::string out = dir.file("list.rom");
        const Outcome r = importList(fixture(c.file), out, "", "", "V", c.stepKhz, c.locationsFrom);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string said;
        for (const std::string& note : c.notes)
            said += "romwriter: " + fixture(c.file) + ": " + note + "\n";
        // The notes, then the line naming what was written.
        EXPECT_EQ(r.err.rfind(said + "romwriter: " + out + ": ", 0), 0u) << r.err;
        rom::RomImage image{};
        ASSERT_TRUE(platform::readImageFile(out.c_str(), image).ok);
        program::ProgramState s;
        program::acceptImage(s, image);
        EXPECT_EQ(s.twoBanks(), c.twoBanks);
        std::size_t stored = 0;
        for (int slot = 0; slot < (c.twoBanks ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK); ++slot) {
            if (!rom::slotStored(image, slot)) continue;
            SCOPED_TRACE(slot + 1);
            const auto expected =
                std::find_if(c.channels.begin(), c.channels.end(),
                             [&](const Channel& ch) { return ch.chNo == slot + 1; });
            ASSERT_NE(expected, c.channels.end());
            const files::ChannelFields f = files::channelFields(s, slot);
            EXPECT_EQ(f[1], expected->rx);
            EXPECT_EQ(f[2], expected->rxTone);
            EXPECT_EQ(f[3], expected->tx);
            EXPECT_EQ(f[4], expected->txTone);
            ++stored;
        }
        EXPECT_EQ(stored, c.channels.size());
    }

    // Any name goes, with --format chirp or without: the header says what it is.
    std::string list;
    ASSERT_TRUE(platform::readTextFile(fixture("chirp-18-from-0.csv").c_str(), list, 1 << 20).ok);
    const std::string txt = dir.write("club.txt", list);
    EXPECT_EQ(importList(txt, dir.file("b.rom"), "", "chirp", "V", "5", 0).status, 0);
    EXPECT_EQ(importList(txt, dir.file("c.rom"), "", "", "V", "5", 0).status, 0);
}

// A list as large as a list is read; one byte more is refused before anything is read.
TEST(ChirpList, AListOfOneMebibyteIsReadOneByteMoreIsNot) {
    const std::string list = HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "");
    TempDir dir;
    const std::string largest = list + std::string((std::size_t{1} << 20) - list.size(), '\n');
    const Outcome read =
        importList(dir.write("largest.csv", largest), dir.file("a.rom"), "", "", "V", "5");
    EXPECT_EQ(read.status, 0) << read.err;
    const Outcome refused =
        importList(dir.write("larger.csv", largest + "\n"), dir.file("b.rom"), "", "", "V", "5");
    EXPECT_EQ(refused.status, cli::STATUS_PORT_OR_FILE) << refused.err;
    EXPECT_NE(refused.err.find("larger.csv"), std::string::npos) << refused.err;
}

// A list saved with semicolons and decimal commas, or with tabs, and with the empty rows
// spreadsheets write, reads as the same list with commas.
TEST(ChirpList, SeparatorsAndEmptyRowsReadAsTheCommaList) {
    const std::string list =
        HEADER + row("1", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone") +
        row("2", "146.940000", "-", "0.600000", "Tone", "100.0", "88.5", "Tone->Tone");
    const std::string emptyRow(20, ',');
    const auto remade = [](std::string text, char separator, char point) {
        for (char& c : text) c = c == ',' ? separator : c == '.' ? point : c;
        return text;
    };
    // Each line given more empty cells at its end; the header's from `headerEnd`.
    const auto widened = [](const std::string& text, const std::string& headerEnd,
                            const std::string& rowEnd) {
        std::string wide;
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find('\n', from);
            wide += text.substr(from, end - from) + (from == 0 ? headerEnd : rowEnd) + "\n";
            from = end + 1;
        }
        return wide;
    };
    TempDir dir;
    const auto imported = [&](const std::string& text) {
        const std::string out = dir.file("list.rom");
        const Outcome r = importList(dir.write("list.csv", text), out, "", "", "V", "5");
        EXPECT_EQ(r.status, 0) << r.err;
        rom::RomImage image{};
        EXPECT_TRUE(platform::readImageFile(out.c_str(), image).ok);
        return image;
    };
    const rom::RomImage expected = imported(list);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty rows", emptyRow + "\n" + list + emptyRow + "\r\n" + emptyRow + "\n"},
        {"semicolons and decimal commas", remade(list + emptyRow + "\n", ';', ',')},
        {"tabs", remade(list, '\t', '.')},
        {"a header with empty trailing column names", widened(list, ",,", ",,")},
        {"empty cells past the header", widened(list, "", ",,")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imported(c.text), expected);
    }
}

// An import onto a base tells each change it makes to one of the base's channels as diff
// words it, and the channels it empties; --quiet silences the notes and the line naming
// the image written, never those. A CHIRP list and a channel plan alike.
TEST(ChirpList, AnImportOntoABaseTellsEveryChangeToItsChannels) {
    TempDir dir;
    const std::string base = dir.file("base.rom");
    const std::string basePlan = dir.write("base.csv", testing_support::PLAN_HEADER +
                                                           "1,1,146.52,,,,,,,,\n"
                                                           "2,2,146.52,,,,,,,,\n"
                                                           "3,3,147.0,,,,,,,,ON\n"
                                                           "4,4,146.94,,146.34,,ON,,ON,,\n");
    ASSERT_EQ(importList(basePlan, base, "", "", "V", "5").status, 0);
    // CH 1 as it is, CH 2 on another frequency, CH 4 no longer transmitting (so its Tx
    // TIMER goes), CH 3 left out.
    const std::string chirp =
        dir.write("list.csv",
                  "Location,Name,Frequency,Duplex,Offset\n1,CALL,146.520000,,0\n"
                  "2,,146.940000,,0\n4,,146.940000,off,0\n");
    const std::string plan = dir.write("plan.csv", testing_support::PLAN_HEADER +
                                                       "1,1,146.52,,,,,,,,\n"
                                                       "2,2,146.94,,,,,,,,\n"
                                                       "4,4,146.94,,OFF,,,,ON,,\n");
    const std::string out = dir.file("out.rom");
    const auto changes = [&](const std::string& list) {
        std::string said;
        for (const char* change :
             {"CH 2  Rx FREQ  146.52000 -> 146.94000", "CH 2  Tx FREQ  146.52000 -> 146.94000",
              "CH 4  Tx FREQ  146.34000 -> OFF", "CH 4  Tx TIMER  ON -> OFF"})
            said += "romwriter: " + list + ": " + change + "\n";
        return said + "romwriter: " + list + ": CH 3 of " + base + " emptied\n";
    };
    const std::string written = "romwriter: " + out + ": 3 channels, bank 1 not in use\n";
    const struct {
        const char* name;
        std::string list;
        bool quiet;
        std::string said;
    } cases[] = {
        {"a CHIRP list", chirp, false,
         "romwriter: " + chirp + ": Name: not kept, this radio has no place for it\n" +
             changes(chirp) + written},
        {"a CHIRP list, --quiet", chirp, true, changes(chirp)},
        {"a channel plan", plan, false, changes(plan) + written},
        {"a channel plan, --quiet", plan, true, changes(plan)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cli::ImportOptions o;
        o.input = c.list;
        o.out = out;
        o.base = base;
        o.quiet = c.quiet;
        const Outcome r = testing_support::captured(
            [&](std::FILE*, std::FILE* err) { return cli::runImport(o, err); });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.said);
    }
}

// One channel as typed on the CH DATA screen: frequencies, tone rows (38 = NOTONE), switches.
struct TypedChannel {
    std::string rx;
    bool transmits = false;
    std::string tx;  // "": Enter at once, the receive frequency
    int rxTone = 38;
    int txTone = 38;
    bool timer = false, busy = false, priority = false;
    int chIndUp = 0;
};

TypedChannel receiving(const std::string& rx, int rxTone = 38) {
    TypedChannel c;
    c.rx = rx;
    c.rxTone = rxTone;
    return c;
}

TypedChannel sending(const std::string& rx, const std::string& tx, int rxTone = 38,
                     int txTone = 38) {
    TypedChannel c = receiving(rx, rxTone);
    c.transmits = true;
    c.tx = tx;
    c.txTone = txTone;
    return c;
}

TypedChannel with(TypedChannel c, bool timer, bool busy, bool priority, int chIndUp = 0) {
    c.timer = timer;
    c.busy = busy;
    c.priority = priority;
    c.chIndUp = chIndUp;
    return c;
}

std::vector<int> typed(const TypedChannel& c) {
    std::vector<int> s;
    int f = 0;
    const auto add = [&](const std::vector<int>& k) { s.insert(s.end(), k.begin(), k.end()); };
    const auto go = [&](int to) {
        add(key::repeat(to > f ? key::Right : key::Left, to > f ? to - f : f - to));
        f = to;
    };
    const auto toggle = [&](int field) {
        go(field);
        add(key::Enter);
        add(key::Right);
        add(key::Enter);
    };
    if (c.chIndUp > 0) {
        go(1);
        add(key::Enter);
        add(key::repeat(key::Right, c.chIndUp));
        add(key::Enter);
    }
    go(2);
    add(key::Enter);
    add(channel_testing::entry(c.rx));
    const bool tones = c.rxTone != 38 || c.txTone != 38;
    if (tones) {
        go(3);
        add(key::Enter);
        add(key::repeat(key::Right, c.rxTone));
        add(key::Enter);
    }
    if (c.transmits) {
        go(4);
        add(key::Enter);
        add(channel_testing::entry(c.tx));
        if (tones) {
            // The transmit choice opens on the row the receive choice left.
            go(5);
            add(key::Enter);
            add(key::repeat(key::Right, (c.txTone - c.rxTone + 39) % 39));
            add(key::Enter);
        }
        if (c.timer) toggle(6);
    }
    if (c.busy) toggle(8);
    if (c.priority) toggle(10);
    go(11);
    add(key::Enter);
    return s;
}

struct ScreenCase {
    const char* name;
    settings_test::Range range;
    int stepChoice;
    std::vector<TypedChannel> channels;
    std::vector<int> chNos = {1, 3, 20};  // where each channel is typed
    std::vector<std::string> exportSays = {};
};

std::vector<TypedChannel> manyChannels() {
    std::vector<TypedChannel> v;
    for (int k = 0; k < 20; ++k) {
        TypedChannel c;
        c.rx = std::to_string(150 + k) + ".005";
        c.transmits = k % 3 != 0;
        c.tx = k % 2 == 0 ? "" : std::to_string(155 + k) + ".0";
        c.rxTone = k % 4 == 0 ? 38 : k;
        c.txTone = k % 5 == 0 ? 38 : 37 - k;
        c.timer = k % 4 == 1;
        c.busy = k == 19;
        c.priority = k == 19;
        c.chIndUp = k == 6 ? 10 : 0;
        v.push_back(c);
    }
    return v;
}

// A channel whose bytes the list cannot give back is written as the CH DATA screen shows it
// (here a flag bit no field has, or a tone code no row has, left out), or, with no
// frequency to show (a 2.5 kHz half whose reference reads 0, or whose frequency is too
// large to count), left out; either is said. CH NO. 2 is a plain channel beside it.
TEST(ChirpList, ChannelsKeptAsBytesAreWrittenAsShownOrLeftOutAndSaid) {
    const struct {
        const char* name;
        rom::ChannelStep step;
        rom::ChannelRecord record;
        const char* said;
        const char* row;  // "" when CH NO. 1 is left out
    } cases[] = {
        {"reference 0",
         rom::ChannelStep::KHZ_2_5,
         {0x00, 0x01, 0xEC, 0x97, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00},
         "CH NO. 1: left out",
         ""},
        {"too large to count",
         rom::ChannelStep::KHZ_2_5,
         {0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00},
         "CH NO. 1: left out",
         ""},
        {"a flag bit no field has",
         rom::ChannelStep::KHZ_5,
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x81},
         "CH NO. 1: written as the screen shows it",
         "1,,150.000000,,0.000000,Cross,88.5,67.0,"},
        // Its frequencies still go out; only the tone no row of the table has is left out.
        {"a receive tone code no row has",
         rom::ChannelStep::KHZ_5,
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0x5A, 0xC0, 0x7F, 0x01},
         "CH NO. 1: written as the screen shows it, without its Rx TONE CODE5A (no tone of this "
         "radio's table); imported again it is not the same bytes",
         "1,,150.000000,,0.000000,,88.5,88.5,"},
    };
    // 150.0025 MHz receive only with 2.5 kHz; 150 MHz both ways with 5 kHz.
    const rom::ChannelRecord plain25 = {0x1E, 0x98, 0xEC, 0x97, 0x00, 0x02,
                                        0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00};
    const rom::ChannelRecord plain5 = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                       0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, c.step);
        rom::writeRecord(s.romImage, 0, c.record);
        rom::writeRecord(s.romImage, 1, c.step == rom::ChannelStep::KHZ_5 ? plain5 : plain25);
        s.romImage.headerByte(rom::header::ID) = rom::IMAGE_ID;
        s.romImage.bank[1] = s.romImage.bank[0];
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), s.romImage).ok);

        const Outcome exported = exportList(base);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_NE(exported.err.find(c.said), std::string::npos) << exported.err;
        for (const char* plain : {"CH NO. 2: written", "CH NO. 2: left out"})
            EXPECT_EQ(exported.err.find(plain), std::string::npos) << exported.err;
        ASSERT_EQ(exported.out.rfind(HEADER, 0), 0U) << exported.out;
        const std::string rows = exported.out.substr(HEADER.size());
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), c.row[0] == '\0' ? 1 : 2) << rows;
        EXPECT_EQ(rows.rfind(c.row, 0), 0U) << rows;
        EXPECT_NE(
            rows.find(c.step == rom::ChannelStep::KHZ_5 ? "\n2,,150.000000," : "2,,150.002500,"),
            std::string::npos)
            << rows;
    }
}

// What the image holds and no CHIRP list can is said once, by channel: the switches (with
// PRIORITY where its channel has some), PRIORITY, then the CH IND numbers a fresh import
// would not give. Imported onto the image again, the list keeps them all.
TEST(ChirpList, ExportSaysOnceWhatTheListCannotCarry) {
    TempDir dir;
    const std::string image = dir.file("radio.rom");
    const std::string plan = dir.write("plan.csv", testing_support::PLAN_HEADER +
                                                       "1,1,150.0,,,,,,,,\n"
                                                       "2,2,151.0,,,,,,,,ON\n"
                                                       "3,3,152.0,,,,,,,,\n"
                                                       "4,4,153.0,,,,ON,,ON,,\n"
                                                       "5,10,154.0,,,,,,,,\n"
                                                       "6,11,155.0,,,,,,,,\n"
                                                       "7,12,156.0,,,,,,,,\n"
                                                       "8,13,157.0,,,,,,,,\n"
                                                       "9,14,158.0,,,,,,,,\n");
    ASSERT_EQ(importList(plan, image, "", "", "V", "5").status, 0);
    const std::string list = dir.file("list.csv");
    const Outcome exported = exportList(image, list);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err,
              "romwriter: " + image +
                  ": CH 4: Tx TIMER, BUSY LOCK OUT; CH 2: PRIORITY; CH IND of CH 5-9: "
                  "not in a CHIRP list (import onto this image with --base keeps "
                  "them)\n");
    const std::string again = dir.file("again.rom");
    ASSERT_EQ(importList(list, again, image).status, 0);
    rom::RomImage a{}, b{};
    ASSERT_TRUE(platform::readImageFile(image.c_str(), a).ok);
    ASSERT_TRUE(platform::readImageFile(again.c_str(), b).ok);
    EXPECT_EQ(a, b);
}

// Images made on the screens at every step of both ranges, with gaps between the channels
// and one in bank 1, exported and imported back onto themselves: the same 512 bytes.
TEST(ChirpList, ScreenImagesExportedAndImportedOntoThemselvesKeepTheirBytes) {
    std::vector<int> first20;
    for (int k = 1; k <= 20; ++k) first20.push_back(k);
    const ScreenCase cases[] = {
        {"V 2.5 kHz",
         settings_test::V,
         0,
         {sending("146.0075", "", 7, 7), receiving("150.0025", 11),
          with(sending("166.3425", "150.0", 38, 17), true, true, true)},
         {1, 3, 20},
         {"CH 20: Tx TIMER, BUSY LOCK OUT, PRIORITY: not in a CHIRP list (import onto this image "
          "with --base keeps them)"}},
        {"V 5 kHz",
         settings_test::V,
         1,
         {with(sending("150.005", "155.0", 3, 3), true, false, false), receiving("151.005"),
          with(sending("160.0", "", 38, 12), false, false, true, 4)},
         {1, 3, 20},
         {"CH 1: Tx TIMER; CH 20: PRIORITY; CH IND of CH 20: not in a CHIRP list (import onto this "
          "image with --base keeps them)"}},
        {"V 6.25 kHz",
         settings_test::V,
         2,
         {sending("145.0125", "145.6125", 0, 5), with(sending("145.00625", ""), false, true, true),
          receiving("147.5", 2)},
         {1, 3, 20},
         {"CH 3: BUSY LOCK OUT, PRIORITY: not in a CHIRP list (import onto this image with --base "
          "keeps them)"}},
        {"U 5 kHz",
         settings_test::U,
         0,
         {with(sending("450.005", "455.005", 7, 7), true, false, false),
          with(sending("440.0", ""), false, false, true, 3), receiving("460.0", 1)},
         {1, 3, 20},
         {"CH 1: Tx TIMER; CH 3: PRIORITY; CH IND of CH 3, 20: not in a CHIRP list (import onto "
          "this image with --base keeps them)"}},
        {"U 6.25 kHz",
         settings_test::U,
         1,
         {sending("450.0125", ""), sending("470.00625", "460.00625", 38, 30),
          receiving("864.14375", 37)}},
        {"V 5 kHz, CH NO. 1 to 20",
         settings_test::V,
         1,
         manyChannels(),
         first20,
         {"CH NO. 6, 11: a receive tone only, written as Tone Cross with CrossMode ->Tone; a "
          "CHIRP whose lists have 18 columns ignores CrossMode and would transmit rToneFreq 88.5 "
          "Hz",
          "CH 2: Tx TIMER; CH 6: Tx TIMER; CH 14: Tx TIMER; CH 18: Tx TIMER; CH 20: BUSY LOCK "
          "OUT, PRIORITY; CH IND of CH 7-20: not in a CHIRP list (import onto this image with "
          "--base keeps them)"}},
    };
    TempDir dir;
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        channel_testing::ChannelScreen t;
        settings_test::chooseRange(t, c.range);
        settings_test::runEditor(t, settings::chooseChannelStep,
                                 settings_test::choose(c.stepChoice));
        for (std::size_t k = 0; k < c.channels.size(); ++k) {
            t.openEditor(c.chNos.at(k) - 1);
            t.edit({typed(c.channels[k])});
        }
        for (int chNo : c.chNos) {
            ASSERT_TRUE(rom::slotStored(t.state.romImage, chNo - 1))
                << "the screen refused CH NO. " << chNo;
        }
        const rom::RomImage image =
            rom::transferredImage(t.state.romImage, t.state.channelNumberTable, t.state.twoBanks());
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), image).ok);

        const std::string list = dir.file("list.csv");
        const Outcome exported = exportList(base, list);
        ASSERT_EQ(exported.status, 0) << exported.err;
        std::string said;
        for (const std::string& line : c.exportSays)
            said += "romwriter: " + base + ": " + line + "\n";
        EXPECT_EQ(exported.err, said);
        const std::string out = dir.file("again.rom");
        const Outcome imported = importList(list, out, base);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Only the line naming what was written: nothing of an exported list is left out,
        // and no channel of the base changes.
        EXPECT_EQ(imported.err.rfind("romwriter: " + out + ": ", 0), 0u) << imported.err;
        EXPECT_EQ(std::count(imported.err.begin(), imported.err.end(), '\n'), 1) << imported.err;
        rom::RomImage again{};
        ASSERT_TRUE(platform::readImageFile(out.c_str(), again).ok);
        EXPECT_EQ(again, image) << exportList(base).out;
    }
}

}  // namespace
