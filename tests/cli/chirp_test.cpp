// CHIRP's generic CSV: every Duplex and tone mode read and written, each refusal pointed at
// its cell, a list as CHIRP writes it taken as it stands, and images made on the screens
// exported and imported back onto themselves byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/chirp_commands.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "files/image_listing.h"
#include "channels/channel_screen_fixture.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/transfer_image.h"
#include "settings/settings_session.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using testing_support::freshState;
using testing_support::joined;
using testing_support::TempDir;
namespace key = testing_support::key;

const std::string HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// A row with the columns a memory uses; the rest as CHIRP fills them.
std::string row(const std::string& location, const std::string& frequency,
                const std::string& duplex, const std::string& offset, const std::string& tone,
                const std::string& rTone, const std::string& cTone, const std::string& cross,
                const std::string& mode = "FM") {
    return location + ",," + frequency + "," + duplex + "," + offset + "," + tone + "," + rTone +
           "," + cTone + ",023,NN,023," + cross + "," + mode + ",5.00,,,,,,,\n";
}

using Outcome = testing_support::CommandOutput;

Outcome importList(const std::string& input, const std::string& out, const std::string& base,
                   const std::string& format = "", const std::string& range = "",
                   const std::string& step = "") {
    app::ImportOptions o;
    o.input = input;
    o.out = out;
    o.base = base;
    o.format = format;
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    if (!step.empty()) o.step = *rom::stepOfKhz(std::stod(step));
    o.quiet = true;  // only what the list itself gives rise to
    return testing_support::captured(
        [&](std::FILE*, std::FILE* err) { return app::runImport(o, err); });
}

Outcome exportList(const std::string& image, const std::string& out = "") {
    app::ExportOptions o;
    o.image = image;
    o.out = out;
    o.format = std::string(app::FORMAT_CHIRP);
    return testing_support::captured(
        [&](std::FILE* toOut, std::FILE* err) { return app::runExport(o, toOut, err); });
}

// Each way a memory's Duplex and tones can be written comes in as the CH DATA screen would
// show it, and goes out in the one form this program writes for those values (V, 5 kHz).
TEST(ChirpList, EachDuplexAndToneCaseBothWays) {
    struct Case {
        const char* name;
        std::string memory;
        // As the dump shows slot 0: Rx FREQ, Rx TONE, Tx FREQ, Tx TONE.
        const char* shown[4];
        std::string written;
    } cases[] = {
        {"simplex, no tone",
         row("0", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"146.52000", "NOTONE", "146.52000", "NOTONE"},
         row("1", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"plus, transmit tone",
         row("0", "146.940000", "+", "0.600000", "Tone", "100.0", "88.5", ""),
         {"146.94000", "NOTONE", "147.54000", "100.0"},
         row("1", "146.940000", "+", "0.600000", "Tone", "100.0", "88.5", "Tone->Tone")},
        {"minus, TSQL takes cToneFreq",
         row("0", "147.120000", "-", "0.600000", "TSQL", "88.5", "123.0", "Tone->Tone"),
         {"147.12000", "123.0", "146.52000", "123.0"},
         row("1", "147.120000", "-", "0.600000", "TSQL", "123.0", "123.0", "Tone->Tone")},
        {"split beyond a repeater shift",
         row("0", "150.000000", "split", "162.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "162.00000", "NOTONE"},
         row("1", "150.000000", "split", "162.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"split within a shift is written as one",
         row("0", "150.000000", "split", "155.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "155.00000", "NOTONE"},
         row("1", "150.000000", "+", "5.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"off, receive tone only",
         row("0", "162.550000", "off", "0.000000", "Cross", "88.5", "131.8", "->Tone"),
         {"162.55000", "131.8", "OFF", "NOTONE"},
         row("1", "162.550000", "off", "0.000000", "Cross", "88.5", "131.8", "->Tone")},
        {"off drops a transmit tone",
         row("0", "162.550000", "off", "0", "Tone", "100.0", "88.5", ""),
         {"162.55000", "NOTONE", "OFF", "NOTONE"},
         row("1", "162.550000", "off", "0.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"Cross Tone->Tone, two tones",
         row("0", "150.000000", "", "0", "Cross", "103.5", "107.2", "Tone->Tone"),
         {"150.00000", "107.2", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "Cross", "103.5", "107.2", "Tone->Tone")},
        {"Cross Tone->Tone, one tone is TSQL",
         row("0", "150.000000", "", "0", "Cross", "103.5", "103.5", "Tone->Tone"),
         {"150.00000", "103.5", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "TSQL", "103.5", "103.5", "Tone->Tone")},
        {"Cross Tone-> is a transmit tone",
         row("0", "150.000000", "", "0", "Cross", "103.5", "88.5", "Tone->"),
         {"150.00000", "NOTONE", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "Tone", "103.5", "88.5", "Tone->Tone")},
        {"Cross ->Tone while transmitting",
         row("0", "150.000000", "-", "1.000000", "Cross", "88.5", "250.3", "->Tone"),
         {"150.00000", "250.3", "149.00000", "NOTONE"},
         row("1", "150.000000", "-", "1.000000", "Cross", "88.5", "250.3", "->Tone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        std::string leftOut;
        const std::vector<std::string> errors =
            app::applyChirpList(HEADER + c.memory, "list.csv", s, leftOut);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        program::ProgramState read;
        program::acceptImage(read, s.romImage);
        const app::ChannelFields f = app::channelFields(read, 0);
        EXPECT_EQ(f[1], c.shown[0]);
        EXPECT_EQ(f[2], c.shown[1]);
        EXPECT_EQ(f[3], c.shown[2]);
        EXPECT_EQ(f[4], c.shown[3]);

        std::vector<std::string> warnings;
        const std::string list = app::chirpListOfImage(s.romImage, warnings);
        EXPECT_EQ(list, HEADER + c.written);
        EXPECT_TRUE(warnings.empty()) << joined(warnings);
        program::ProgramState again = freshState(true, rom::ChannelStep::KHZ_5);
        ASSERT_TRUE(app::applyChirpList(list, "back.csv", again, leftOut).empty());
        EXPECT_EQ(again.romImage, s.romImage);
    }
}

TEST(ChirpList, EachRefusalNamesLineColumnAndWhatWouldDo) {
    std::string thirtySeven;
    for (int k = 0; k < 37; ++k)
        thirtySeven += row(std::to_string(k), "150.000000", "", "0", "", "88.5", "88.5", "");
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"no CHIRP header", "Name,Frequency\nA,150.0\n",
         "list.csv:1:1: the first row must be CHIRP's header"},
        {"a tone the radio lacks",
         HEADER + row("0", "150.000000", "", "0", "Tone", "69.3", "88.5", ""),
         "list.csv:2:23: rToneFreq: no tone of 69.3 Hz in this radio; 67.0 or 71.9 would do"},
        {"TSQL's one tone told once",
         HEADER + row("0", "150.000000", "", "0", "TSQL", "88.5", "159.8", ""),
         "list.csv:2:28: cToneFreq: no tone of 159.8 Hz in this radio; 156.7 or 162.2 would do"},
        {"DTCS", HEADER + row("0", "150.000000", "", "0", "DTCS", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: DTCS: this radio has CTCSS tones only"},
        {"DTCS-R", HEADER + row("0", "150.000000", "", "0", "DTCS-R", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: DTCS-R: this radio has CTCSS tones only"},
        {"DTCS in a cross mode",
         HEADER + row("0", "150.000000", "", "0", "Cross", "88.5", "88.5", "Tone->DTCS"),
         "list.csv:2:45: CrossMode: 'Tone->DTCS': this radio has CTCSS tones only"},
        {"reverse tone squelch",
         HEADER + row("0", "150.000000", "", "0", "TSQL-R", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: TSQL-R: this radio has no reverse tone squelch"},
        {"AM", HEADER + row("0", "150.000000", "", "0", "", "88.5", "88.5", "", "AM"),
         "list.csv:2:41: Mode: 'AM': this radio has FM only; FM or NFM would do"},
        {"off the grid", HEADER + row("0", "150.002500", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: not on the 5 kHz grid; 150.0 or 150.005 would do"},
        {"a frequency this range cannot make",
         HEADER + row("0", "446.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: the synthesizer cannot make it in this range"},
        {"a shift off the grid",
         HEADER + row("0", "150.000000", "+", "0.602500", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: the transmit frequency 150.602500 MHz: not on the 5 kHz grid"},
        {"a shift below 0",
         HEADER + row("0", "150.000000", "-", "150.000000", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: the transmit frequency would be 0 MHz or below"},
        {"split without its transmit frequency, told once",
         HEADER + row("0", "150.000000", "split", "0", "", "88.5", "88.5", ""),
         "list.csv:2:21: Offset: split needs the transmit frequency here; Duplex off is for no "
         "transmit"},
        {"no such Duplex", HEADER + row("0", "150.000000", "x", "0", "", "88.5", "88.5", ""),
         "list.csv:2:15: Duplex: 'x': empty, +, -, split or off expected"},
        {"not a frequency", HEADER + row("0", "15O.0", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: '15O.0' is not a frequency in MHz"},
        {"no frequency", HEADER + row("0", "", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: no frequency"},
        {"no offset", HEADER + row("0", "150.000000", "+", "", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: no offset"},
        {"not an offset", HEADER + row("0", "150.000000", "split", "x", "", "88.5", "88.5", ""),
         "list.csv:2:21: Offset: 'x' is not a transmit frequency in MHz"},
        {"more than 36 memories", HEADER + thirtySeven,
         "list.csv:38:1: Location 36: more than 36 memories; this radio holds 36 channels"},
        {"fields past the header",
         HEADER + "0,,150.000000,,0,,88.5,88.5,023,NN,023,,FM,5.00,,,,,,,,x\n",
         "list.csv:2:56: 22 fields where the header has 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        const rom::RomImage before = s.romImage;
        std::string leftOut;
        const std::vector<std::string> errors = app::applyChirpList(c.text, "list.csv", s, leftOut);
        ASSERT_EQ(errors.size(), 1U) << joined(errors);
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0U) << errors[0];
        EXPECT_EQ(s.romImage, before);
    }
}

TEST(ChirpList, EveryRefusalIsToldInFileOrder) {
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    std::string leftOut;
    const std::vector<std::string> errors = app::applyChirpList(
        HEADER + row("0", "150.002500", "", "0", "Tone", "69.3", "88.5", "", "AM") +
            row("1", "150.000000", "", "0", "", "88.5", "88.5", "") +
            row("2", "15O", "-", "0.600000", "DTCS", "88.5", "88.5", ""),
        "list.csv", s, leftOut);
    std::string all = joined(errors);
    ASSERT_EQ(errors.size(), 5U) << all;
    for (const char* at :
         {"list.csv:2:4:", "list.csv:2:23:", "list.csv:2:45:", "list.csv:4:4:", "list.csv:4:19:"}) {
        EXPECT_NE(all.find(at), std::string::npos) << at << "\n" << all;
        all = all.substr(all.find(at));
    }
}

// As CHIRP saves a list: every column, CRLF, quoted and unquoted fields, Location from 0,
// names, comments, power and a step of its own.
TEST(ChirpList, AListAsChirpWritesItImports) {
    const std::string list =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "0,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
        "1,\"RPT, N\",\"146.940000\",-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,12.50,S,"
        "5.0W,\"club \"\"north\"\"\",,,,\r\n"
        "2,WX,162.550000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n";
    TempDir dir;
    const std::string input = dir.write("club.CSV", list);
    const std::string out = dir.file("club.rom");
    const Outcome r = importList(input, out, "", "", "V", "5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("club.CSV: Name, TStep, Skip, Power, Comment: not kept, this radio has "
                         "no place for them\n"),
              std::string::npos)
        << r.err;
    rom::RomImage image{};
    ASSERT_TRUE(platform::readImageFile(out.c_str(), image).ok);
    program::ProgramState s;
    program::acceptImage(s, image);
    EXPECT_EQ(app::channelFields(s, 0)[1], "146.52000") << "Location 0 is CH NO. 1";
    EXPECT_EQ(app::channelFields(s, 1)[3], "146.34000");
    EXPECT_EQ(app::channelFields(s, 2)[3], "OFF");
    EXPECT_EQ(rom::countStoredChannels(image, false), 3);

    // Any name goes, with --format chirp or without: the header says what it is.
    const std::string txt = dir.write("club.txt", list);
    EXPECT_EQ(importList(txt, dir.file("b.rom"), "", "chirp", "V", "5").status, 0);
    EXPECT_EQ(importList(txt, dir.file("c.rom"), "", "", "V", "5").status, 0);
}

// The memories fill CH NO. 1, 2, ... in file order whatever their Locations; Locations
// that number them otherwise are said once, so a gap does not close without a word.
TEST(ChirpList, LocationsTheChannelsDoNotFollowAreSaid) {
    const std::string FILL = " go into CH NO. ";
    const std::string ORDER = " (the channels fill in file order)";
    const struct Case {
        const char* name;
        std::vector<std::string> locations;
        std::string note;
    } cases[] = {
        {"from 0, CHIRP's own", {"0", "1", "2"}, ""},
        {"from 1, as export writes", {"1", "2", "3"}, ""},
        {"a gap", {"1", "3"}, "Locations 1, 3" + FILL + "1, 2" + ORDER},
        {"from 5", {"5", "6"}, "Locations 5, 6" + FILL + "1, 2" + ORDER},
        {"out of order", {"2", "1"}, "Locations 2, 1" + FILL + "1, 2" + ORDER},
        {"a long list by its start",
         {"1", "3", "5", "7", "9", "11", "13", "15"},
         "Locations 1, 3, 5, 7, 9, 11, ..." + FILL + "1, 2, 3, 4, 5, 6, ..." + ORDER},
        {"a gap far down a long list, told where it is",
         {"0", "1", "2", "3", "4", "5", "10", "11", "12"},
         "Locations ..., 4, 5, 10, 11, 12" + FILL + "..., 5, 6, 7, 8, 9" + ORDER},
        {"not numbers", {"A", "C"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string list = HEADER;
        for (std::size_t k = 0; k < c.locations.size(); ++k) {
            list += row(c.locations[k], "15" + std::to_string(k) + ".000000", "", "0", "", "88.5",
                        "88.5", "");
        }
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        std::string leftOut, note = "unset";
        const std::vector<std::string> errors =
            app::applyChirpList(list, "list.csv", s, leftOut, &note);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        EXPECT_EQ(note, c.note);
    }

    // An image with CH 1 and CH 3, exported and imported back: the line is said once.
    TempDir dir;
    const std::string input =
        dir.write("list.csv", HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "") +
                                  row("3", "152.000000", "", "0", "", "88.5", "88.5", ""));
    const Outcome r = importList(input, dir.file("back.rom"), "", "", "V", "5");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said =
        "romwriter: " + input + ": Locations 1, 3" + FILL + "1, 2" + ORDER + "\n";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(said), r.err.rfind(said)) << r.err;
}

// A list saved with semicolons and decimal commas, or with tabs, and with the empty rows
// spreadsheets write, reads as the same list with commas.
TEST(ChirpList, SeparatorsAndEmptyRowsReadAsTheCommaList) {
    const std::string list =
        HEADER + row("0", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone") +
        row("1", "146.940000", "-", "0.600000", "Tone", "100.0", "88.5", "Tone->Tone");
    const std::string emptyRow(20, ',');
    const auto remade = [](std::string text, char separator, char point) {
        for (char& c : text) c = c == ',' ? separator : c == '.' ? point : c;
        return text;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imported(c.text), expected);
    }
}

// The switches come from the base image's channel in each slot; a channel after the list
// is emptied and takes its priority with it.
TEST(ChirpList, SwitchesComeFromTheBaseSlot) {
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    const std::string plan = HEADER + row("0", "150.000000", "", "0", "", "88.5", "88.5", "") +
                             row("1", "151.000000", "", "0", "", "88.5", "88.5", "") +
                             row("2", "152.000000", "", "0", "", "88.5", "88.5", "");
    std::string leftOut;
    ASSERT_TRUE(app::applyChirpList(plan, "list.csv", s, leftOut).empty());
    // Tx TIMER, INHIB and BUSY on CH NO. 1, priority on CH NO. 3.
    rom::ChannelRecord first = rom::readRecord(s.romImage, 0);
    first[11] = static_cast<std::uint8_t>(first[11] | 0x0E);
    rom::writeRecord(s.romImage, 0, first);
    s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) = 3;
    program::ProgramState base;
    program::acceptImage(base, s.romImage);

    program::ProgramState two = base;
    const std::string shorter = HEADER + row("0", "155.000000", "", "0", "", "88.5", "88.5", "") +
                                row("1", "156.000000", "off", "0", "", "88.5", "88.5", "");
    ASSERT_TRUE(app::applyChirpList(shorter, "list.csv", two, leftOut).empty());
    program::ProgramState shown;
    program::acceptImage(shown, two.romImage);
    const app::ChannelFields f = app::channelFields(shown, 0);
    EXPECT_EQ(f[1], "155.00000");
    EXPECT_EQ(f[5], "ON");
    EXPECT_EQ(f[6], "ON");
    EXPECT_EQ(f[7], "ON");
    EXPECT_FALSE(rom::slotStored(two.romImage, 2));
    EXPECT_EQ(two.romImage.headerByte(rom::header::PRIORITY_CHANNEL), 0);

    // A slot whose memory does not transmit drops the base's timers, as the screen does.
    program::ProgramState rxOnly = base;
    ASSERT_TRUE(
        app::applyChirpList(HEADER + row("0", "155.000000", "off", "0", "", "88.5", "88.5", ""),
                            "list.csv", rxOnly, leftOut)
            .empty());
    program::acceptImage(shown, rxOnly.romImage);
    EXPECT_EQ(app::channelFields(shown, 0)[5], "OFF");
    EXPECT_EQ(app::channelFields(shown, 0)[7], "ON");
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
    std::vector<TypedChannel> channels;  // into CH NO. 1, 2, ...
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

// A stored channel with no frequency to show (a 2.5 kHz half whose reference reads 0, or
// whose frequency is too large to count) has no memory to be: it is left out, and said.
TEST(ChirpList, ChannelsWithNoFrequencyToShowAreLeftOutAndSaid) {
    const struct {
        const char* name;
        rom::ChannelRecord record;
    } cases[] = {
        {"reference 0", {0x00, 0x01, 0xEC, 0x97, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00}},
        {"too large to count",
         {0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_2_5);
        rom::writeRecord(s.romImage, 0, c.record);
        rom::writeRecord(s.romImage, 1,
                         {0x1E, 0x98, 0xEC, 0x97, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00});
        s.romImage.headerByte(rom::header::ID) = rom::IMAGE_ID;
        s.romImage.bank[1] = s.romImage.bank[0];
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), s.romImage).ok);

        const Outcome exported = exportList(base);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_NE(exported.err.find("CH NO. 1: left out"), std::string::npos) << exported.err;
        EXPECT_EQ(exported.err.find("CH NO. 2"), std::string::npos) << exported.err;
        ASSERT_EQ(exported.out.rfind(HEADER, 0), 0U) << exported.out;
        const std::string rows = exported.out.substr(HEADER.size());
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;
        EXPECT_NE(rows.find(",150.002500,"), std::string::npos) << rows;
    }
}

TEST(ChirpList, ScreenImagesExportedAndImportedOntoThemselvesKeepTheirBytes) {
    const ScreenCase cases[] = {
        {"V 2.5 kHz",
         settings_test::V,
         0,
         {sending("146.0075", "", 7, 7), receiving("150.0025", 11),
          with(sending("146.165", "147.0175"), true, false, false),
          with(sending("166.3425", "150.0", 38, 17), false, true, false)}},
        {"V 5 kHz, two banks", settings_test::V, 1, manyChannels()},
        {"V 6.25 kHz",
         settings_test::V,
         2,
         {sending("145.0125", "145.6125", 0, 5),
          with(sending("145.00625", ""), false, true, true)}},
        {"U 5 kHz",
         settings_test::U,
         0,
         {with(sending("450.005", "455.005", 7, 7), true, false, false),
          with(sending("440.0", ""), false, false, true, 3)}},
        {"U 6.25 kHz",
         settings_test::U,
         1,
         {sending("450.0125", ""), sending("470.00625", "460.00625", 38, 30),
          receiving("864.14375", 37)}},
    };
    TempDir dir;
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        channel_testing::ChannelScreen t;
        settings_test::chooseRange(t, c.range);
        settings_test::runEditor(t, settings::chooseChannelStep,
                                 settings_test::choose(c.stepChoice));
        for (std::size_t slot = 0; slot < c.channels.size(); ++slot) {
            t.openEditor(static_cast<int>(slot));
            t.edit({typed(c.channels[slot])});
        }
        ASSERT_EQ(rom::countStoredChannels(t.state.romImage, true),
                  static_cast<int>(c.channels.size()))
            << "the screen refused a channel";
        const rom::RomImage image =
            rom::transferredImage(t.state.romImage, t.state.channelNumberTable, t.state.twoBanks());
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), image).ok);

        const std::string list = dir.file("list.csv");
        const Outcome exported = exportList(base, list);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        const std::string out = dir.file("again.rom");
        const Outcome imported = importList(list, out, base);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "") << "nothing of an exported list is left out";
        rom::RomImage again{};
        ASSERT_TRUE(platform::readImageFile(out.c_str(), again).ok);
        EXPECT_EQ(again, image) << exportList(base).out;
    }
}

}  // namespace
