// CHIRP's generic CSV: every Duplex and tone mode read and written, each refusal pointed at
// its cell, a list as CHIRP writes it taken as it stands, and images made on the screens
// exported and imported back onto themselves byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "channels/channel_screen_fixture.h"
#include "cli/chirp_commands.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "files/chirp_list.h"
#include "files/image_listing.h"
#include "platform/image_file.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/range.h"
#include "rom/transfer_image.h"
#include "settings/settings_session.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using testing_support::freshState;
using testing_support::joined;
using testing_support::TempDir;
namespace key = testing_support::key;

// The 21 columns in the order row() fills them; the two have to be changed together. Exported text
// is compared as HEADER plus rows byte for byte, and imports of it report columns by character
// position, so a renamed or moved column shifts the expectations in nearly all the tests below.
const std::string HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// A row with the columns a memory uses; the rest as CHIRP fills them (an empty cross mode
// as CHIRP writes it, Tone->Tone).
std::string row(const std::string& location, const std::string& frequency,
                const std::string& duplex, const std::string& offset, const std::string& tone,
                const std::string& rTone, const std::string& cTone, const std::string& cross,
                const std::string& mode = "FM") {
    // Name, Skip, Comment and the four call columns stay empty, which gives 20 commas and so 21
    // fields. The character positions in the expected errors follow from this layout: with
    // Location 1 the frequency starts at column 4, ten characters of it put Duplex at column 15,
    // an Offset of "0" puts Tone at 18, and a Tone cell of four letters puts rToneFreq at 23.
    return location + ",," + frequency + "," + duplex + "," + offset + "," + tone + "," + rTone +
           "," + cTone + ",023,NN,023," + (cross.empty() ? "Tone->Tone" : cross) + "," + mode +
           ",5.00,,50W,,,,,\n";
}

using Outcome = testing_support::CommandOutput;

// Runs the import command as the program would, with what it writes to stderr captured for the
// caller. Empty format, range and step strings leave those options unset, so an import onto a base
// image can be tested without naming a range or step. The result holds the exit status and the
// messages.
Outcome importList(const std::string& input, const std::string& out, const std::string& base,
                   const std::string& format = "", const std::string& range = "",
                   const std::string& step = "", int locationsFrom = 1) {
    cli::ImportOptions o;
    o.locationsFrom = locationsFrom;
    o.input = input;
    o.out = out;
    o.base = base;
    o.format = format;
    // A non-empty range other than "V" picks U; there is no check of the spelling.
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    // The step is dereferenced at once, so the text has to be a number that stepOfKhz knows, such
    // as "5" or "2.5".
    if (!step.empty()) o.step = *rom::stepOfKhz(std::stod(step));
    o.quiet = false;  // --quiet would hide the notes the list gives rise to
    return testing_support::captured(
        [&](std::FILE*, std::FILE* err) { return cli::runImport(o, err); });
}

// With no output path the list arrives in the captured stdout, where a test can read it from out;
// with a path it goes to that file and just the messages are captured.
Outcome exportList(const std::string& image, const std::string& out = "") {
    cli::ExportOptions o;
    o.image = image;
    o.out = out;
    o.format = std::string(cli::FORMAT_CHIRP);
    return testing_support::captured(
        [&](std::FILE* toOut, std::FILE* err) { return cli::runExport(o, toOut, err); });
}

// Each way a memory's Duplex and tones can be written comes in as the CH DATA screen would
// show it, and goes out in the one form this program writes for those values (V, 5 kHz).
TEST(ChirpList, EachDuplexAndToneCaseBothWays) {
    // One memory and what it has to become at three points: the fields shown after the import, the
    // row written by the export, and the messages of either direction. The input row and the
    // written row differ where several CHIRP forms mean the same channel, for example split
    // 155.000000 on 150.000000, which goes out as + 5.000000.
    struct Case {
        const char* name;
        std::string memory;
        // As the dump shows slot 0: Rx FREQ, Rx TONE, Tx FREQ, Tx TONE.
        const char* shown[4];
        // The whole exported row, line end included. A shift up to and including 10 MHz is written
        // with + or -, a larger one as split: 150 to 160 MHz gives "+,10.000000", while 150 less
        // 10.005 gives "split,139.995000".
        std::string written;
        // What the export has to say about rows that a CHIRP with 18 columns takes differently. It
        // stays empty unless a transmitting channel has a receive tone and no transmit tone, the
        // one combination here that needs CrossMode.
        std::string olderChirp = "";
        std::string notes = "";  // what the import says
    } cases[] = {
        {"simplex, no tone",
         row("1", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"146.52000", "NOTONE", "146.52000", "NOTONE"},
         row("1", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"plus, transmit tone",
         row("1", "146.940000", "+", "0.600000", "Tone", "100.0", "88.5", ""),
         {"146.94000", "NOTONE", "147.54000", "100.0"},
         row("1", "146.940000", "+", "0.600000", "Tone", "100.0", "88.5", "Tone->Tone")},
        {"minus, TSQL takes cToneFreq",
         row("1", "147.120000", "-", "0.600000", "TSQL", "88.5", "123.0", "Tone->Tone"),
         {"147.12000", "123.0", "146.52000", "123.0"},
         row("1", "147.120000", "-", "0.600000", "TSQL", "123.0", "123.0", "Tone->Tone")},
        {"split beyond a repeater shift",
         row("1", "150.000000", "split", "162.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "162.00000", "NOTONE"},
         row("1", "150.000000", "split", "162.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"a shift of exactly 10 MHz is still a shift",
         row("1", "150.000000", "split", "160.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "160.00000", "NOTONE"},
         row("1", "150.000000", "+", "10.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"one step past 10 MHz is split",
         row("1", "150.000000", "-", "10.005000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "139.99500", "NOTONE"},
         row("1", "150.000000", "split", "139.995000", "", "88.5", "88.5", "Tone->Tone")},
        {"split within a shift is written as one",
         row("1", "150.000000", "split", "155.000000", "", "88.5", "88.5", "Tone->Tone"),
         {"150.00000", "NOTONE", "155.00000", "NOTONE"},
         row("1", "150.000000", "+", "5.000000", "", "88.5", "88.5", "Tone->Tone")},
        {"off, receive tone only: TSQL, which every CHIRP reads alike",
         row("1", "162.550000", "off", "0.000000", "Cross", "88.5", "131.8", "->Tone"),
         {"162.55000", "131.8", "OFF", "NOTONE"},
         row("1", "162.550000", "off", "0.000000", "TSQL", "131.8", "131.8", "Tone->Tone")},
        {"off drops a transmit tone, and says so",
         row("1", "162.550000", "off", "0", "Tone", "100.0", "88.5", ""),
         {"162.55000", "NOTONE", "OFF", "NOTONE"},
         row("1", "162.550000", "off", "0.000000", "", "88.5", "88.5", "Tone->Tone"),
         "",
         "CH NO. 1: Duplex off drops the transmit tone 100.0 Hz of rToneFreq, as a channel that "
         "does not transmit has none"},
        {"off drops the transmit tone of Cross Tone->Tone, and says so",
         row("1", "162.550000", "off", "0", "Cross", "103.5", "107.2", "Tone->Tone"),
         {"162.55000", "107.2", "OFF", "NOTONE"},
         row("1", "162.550000", "off", "0.000000", "TSQL", "107.2", "107.2", "Tone->Tone"),
         "",
         "CH NO. 1: Duplex off drops the transmit tone 103.5 Hz of rToneFreq, as a channel that "
         "does not transmit has none"},
        {"Cross Tone->Tone, two tones",
         row("1", "150.000000", "", "0", "Cross", "103.5", "107.2", "Tone->Tone"),
         {"150.00000", "107.2", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "Cross", "103.5", "107.2", "Tone->Tone")},
        {"Cross Tone->Tone, one tone is TSQL",
         row("1", "150.000000", "", "0", "Cross", "103.5", "103.5", "Tone->Tone"),
         {"150.00000", "103.5", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "TSQL", "103.5", "103.5", "Tone->Tone")},
        {"Cross Tone-> is a transmit tone",
         row("1", "150.000000", "", "0", "Cross", "103.5", "88.5", "Tone->"),
         {"150.00000", "NOTONE", "150.00000", "103.5"},
         row("1", "150.000000", "", "0.000000", "Tone", "103.5", "88.5", "Tone->Tone")},
        {"Cross ->Tone while transmitting, which an older CHIRP reads otherwise",
         row("1", "150.000000", "-", "1.000000", "Cross", "88.5", "250.3", "->Tone"),
         {"150.00000", "250.3", "149.00000", "NOTONE"},
         row("1", "150.000000", "-", "1.000000", "Cross", "88.5", "250.3", "->Tone"),
         "CH NO. 1: a receive tone only, written as Tone Cross with CrossMode ->Tone; a CHIRP "
         "whose lists have 18 columns ignores CrossMode and would transmit rToneFreq 88.5 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, so that switches or channels stored by the case before cannot
        // carry over through the merge with what the image already holds.
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        std::string notes;
        const std::vector<std::string> errors =
            files::applyChirpList(HEADER + c.memory, "list.csv", s, notes);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        // Compared whole, so a case that leaves notes at its default also proves that the import
        // stayed silent.
        EXPECT_EQ(notes, c.notes);
        // The fields are read from a second state that accepted the image, not from the one the
        // import worked on. That way they show what is in the bytes and not something kept beside
        // them.
        program::ProgramState read;
        program::acceptImage(read, s.romImage);
        // Index 0 is slot 0, which is CH NO. 1. Fields 1 to 4 are receive frequency, receive tone,
        // transmit frequency and transmit tone; field 0 is not checked here.
        const files::ChannelFields f = files::channelFields(read, 0);
        EXPECT_EQ(f[1], c.shown[0]);
        EXPECT_EQ(f[2], c.shown[1]);
        EXPECT_EQ(f[3], c.shown[2]);
        EXPECT_EQ(f[4], c.shown[3]);

        // The export starts from the image alone, so nothing of the input row's wording can reach
        // the text it writes.
        const files::ChirpListText list = files::chirpListOfImage(s.romImage);
        EXPECT_EQ(list.text, HEADER + c.written);
        EXPECT_TRUE(list.warnings.empty()) << joined(list.warnings);
        EXPECT_EQ(list.olderChirp, c.olderChirp);
        // The written row is taken into another fresh state and must give the same image. This is
        // what allows the export to choose another form than the input had: "Cross" with 103.5
        // twice comes back as "TSQL", yet the bytes stay equal.
        program::ProgramState again = freshState(true, rom::ChannelStep::KHZ_5);
        ASSERT_TRUE(files::applyChirpList(list.text, "back.csv", again, notes).empty());
        EXPECT_EQ(again.romImage, s.romImage);
    }
}

// Each is refused at its cell, naming what would do, and nothing is stored: what this radio
// cannot do, a Location that is no channel, and rows CHIRP's own reader drops (a short row,
// no Location, a Location that is no number, a seventh decimal, a header CHIRP misreads;
// ChirpList.ValuesChirpDropsAreRefusedAtTheirCells has the rest).
TEST(ChirpList, EachRefusalNamesLineColumnAndWhatWouldDo) {
    const auto memories = [](int from, int count) {
        std::string rows;
        for (int k = from; k < from + count; ++k)
            rows += row(std::to_string(k), "150.000000", "", "0", "", "88.5", "88.5", "");
        return rows;
    };
    const std::string fine = row("1", "150.000000", "", "0", "", "88.5", "88.5", "");
    // A list with one fault and the start of its error message. Suggested tones are the nearest
    // the radio has: 69.3 Hz is 2.3 from 67.0 and 2.6 from 71.9, so 67.0 is named, while 69.45 is
    // 2.45 from both and so both are named.
    struct Case {
        const char* name;
        std::string text;
        // The beginning of the message, not necessarily all of it; some cases stop before the
        // advice at the end.
        const char* error;
        // Most cases place memories with Location L at CH NO. L. The others set this because the
        // message and the last Location that fits depend on it: 36 as it stands, 35 when Locations
        // count from 0.
        files::ChirpPlacing placing = files::ChirpPlacing::LOCATIONS;
    } cases[] = {
        {"no CHIRP header", "Name,Frequency\nA,150.0\n",
         "list.csv:1:1: the first row must be CHIRP's header"},
        {"a column named twice", "Location,Frequency,Mode,frequency\n1,150.0,FM,151.0\n",
         "list.csv:1:25: the header names 'frequency' twice, first at column 10"},
        {"a column CHIRP knows in another case", "Location,frequency,Mode\n1,150.0,FM\n",
         "list.csv:1:10: the header's 'frequency' is no column CHIRP's reader knows; 'Frequency' "
         "would do"},
        {"a column CHIRP knows with a space before it", "Location, Frequency\n1,150.0\n",
         "list.csv:1:10: the header's ' Frequency' is no column CHIRP's reader knows; "
         "'Frequency' would do"},
        // A tone as written, and the radio's nearest one, or two as near.
        {"a tone the radio lacks",
         HEADER + row("1", "150.000000", "", "0", "Tone", "69.3", "88.5", ""),
         "list.csv:2:23: rToneFreq: no tone of 69.3 Hz in this radio; 67.0 would do"},
        {"a tone a little off one of the radio's",
         HEADER + row("1", "150.000000", "", "0", "Tone", "100.05", "88.5", ""),
         "list.csv:2:23: rToneFreq: no tone of 100.05 Hz in this radio; 100.0 would do"},
        {"a tone as near two of the radio's",
         HEADER + row("1", "150.000000", "", "0", "Cross", "88.5", "69.45", "->Tone"),
         "list.csv:2:29: cToneFreq: no tone of 69.45 Hz in this radio; 67.0 or 71.9 would do"},
        {"a tone the channel rules would round, CHIRP's reader drops",
         HEADER + row("1", "150.000000", "", "0", "Tone", "100.005", "88.5", ""),
         "list.csv:2:23: rToneFreq: no tone of 100.005 Hz in this radio; 100.0 would do"},
        {"an unused tone not in CHIRP's list",
         HEADER + row("1", "150.000000", "", "0", "", "88.5", "100.05", ""),
         "list.csv:2:24: cToneFreq: no tone of 100.05 Hz in CHIRP's list, whose reader drops the "
         "row even where the tone is unused; 88.5 would do"},
        {"a tone of 0.0", HEADER + row("1", "150.000000", "", "0", "Tone", "0.0", "88.5", ""),
         "list.csv:2:23: rToneFreq: '0.0' is not a tone in Hz"},
        {"TSQL's one tone told once",
         HEADER + row("1", "150.000000", "", "0", "TSQL", "88.5", "159.8", ""),
         "list.csv:2:28: cToneFreq: no tone of 159.8 Hz in this radio; 162.2 would do"},
        {"DTCS", HEADER + row("1", "150.000000", "", "0", "DTCS", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: DTCS: this radio has CTCSS tones only"},
        {"DTCS-R", HEADER + row("1", "150.000000", "", "0", "DTCS-R", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: DTCS-R: this radio has CTCSS tones only"},
        {"DTCS in a cross mode",
         HEADER + row("1", "150.000000", "", "0", "Cross", "88.5", "88.5", "Tone->DTCS"),
         "list.csv:2:45: CrossMode: 'Tone->DTCS': this radio has CTCSS tones only"},
        {"reverse tone squelch",
         HEADER + row("1", "150.000000", "", "0", "TSQL-R", "88.5", "88.5", ""),
         "list.csv:2:18: Tone: TSQL-R: this radio has no reverse tone squelch"},
        {"AM", HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "", "AM"),
         "list.csv:2:51: Mode: 'AM': this radio has FM only; FM or NFM would do"},
        {"off the grid", HEADER + row("1", "150.002500", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: not on the 5 kHz grid; 150.0 or 150.005 would do"},
        {"a seventh decimal", HEADER + row("1", "146.5250001", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: '146.5250001': more than six decimals, finer than 1 Hz"},
        {"a seventh decimal, even a zero",
         HEADER + row("1", "146.5250000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: '146.5250000': more than six decimals"},
        {"a frequency this range cannot make",
         HEADER + row("1", "446.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: the synthesizer cannot make it in this range"},
        {"a shift off the grid",
         HEADER + row("1", "150.000000", "+", "0.602500", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: the transmit frequency 150.602500 MHz: not on the 5 kHz grid"},
        {"a shift below 0",
         HEADER + row("1", "150.000000", "-", "150.000000", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: the transmit frequency would be 0 MHz or below"},
        {"split without its transmit frequency, told once",
         HEADER + row("1", "150.000000", "split", "0", "", "88.5", "88.5", ""),
         "list.csv:2:21: Offset: split needs the transmit frequency here; Duplex off is for no "
         "transmit"},
        {"no such Duplex", HEADER + row("1", "150.000000", "x", "0", "", "88.5", "88.5", ""),
         "list.csv:2:15: Duplex: 'x': empty, +, -, split or off expected"},
        {"not a frequency", HEADER + row("1", "15O.0", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: '15O.0' is not a frequency in MHz"},
        {"no frequency", HEADER + row("1", "", "", "0", "", "88.5", "88.5", ""),
         "list.csv:2:4: Frequency: no frequency"},
        {"no offset", HEADER + row("1", "150.000000", "+", "", "", "88.5", "88.5", ""),
         "list.csv:2:17: Offset: no offset"},
        {"not an offset", HEADER + row("1", "150.000000", "split", "x", "", "88.5", "88.5", ""),
         "list.csv:2:21: Offset: 'x' is not a transmit frequency in MHz"},
        // The columns only the CHIRP of 21 columns reads are held to its reader.
        {"an empty CrossMode",
         HEADER + "1,,150.000000,,0,,88.5,88.5,023,NN,023,,FM,5.00,,50W,,,,,\n",
         "list.csv:2:40: CrossMode: empty: Tone->Tone, Tone-> or ->Tone expected"},
        {"an empty Power",
         HEADER + "1,,150.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\n",
         "list.csv:2:60: Power: empty: watts expected (CHIRP writes 50W for a memory of no power"},
        {"an RxDtcsCode of no octal digits",
         HEADER + "1,,150.000000,,0,,88.5,88.5,023,NN,8,Tone->Tone,FM,5.00,,50W,,,,,\n",
         "list.csv:2:36: RxDtcsCode: '8': a DTCS code of octal digits expected"},
        {"fields past the header",
         HEADER + "1,,150.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,,,x\n",
         "list.csv:2:70: 23 fields where the header has 21"},
        {"fewer fields than the header", HEADER + fine + "2,,150.000000,,0\n",
         "list.csv:3:1: 5 fields where the header has 21"},
        {"a row of one field", HEADER + fine + "2\n",
         "list.csv:3:1: 1 field where the header has 21"},
        {"no Location", HEADER + fine + row("", "150.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:3:1: Location: none; each memory needs its number"},
        {"a Location that is no number",
         HEADER + fine + row("A", "150.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:3:1: Location: 'A' is not a memory number (0 or more)"},
        {"a Location past CH NO. 36",
         HEADER + memories(1, 36) + row("37", "150.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:38:1: Location: 37 is past CH NO. 36; Location 36 is the last that fits"},
        // Never guessed from the other Locations: a list edited to begin at 0 is refused
        // there, and one that begins at 1 is not taken from 0 for its lowest Location.
        {"Location 0", HEADER + memories(0, 3),
         "list.csv:2:1: Location 0: there is no CH NO. 0; --locations-from 0 takes Location L as "
         "CH NO. L + 1"},
        {"Location 0 below Locations from 1", HEADER + memories(1, 3) + memories(0, 1),
         "list.csv:5:1: Location 0: there is no CH NO. 0"},
        {"a Location past CH NO. 36 with --locations-from 0", HEADER + memories(0, 37),
         "list.csv:38:1: Location: 36 is CH NO. 37 (--locations-from 0), past CH NO. 36; "
         "Location 35 is the last that fits",
         files::ChirpPlacing::LOCATIONS_FROM_0},
        {"a Location of more digits than are read, with --locations-from 0",
         HEADER + memories(0, 1) +
             row("123456789012345678901234", "150.000000", "", "0", "", "88.5", "88.5", ""),
         "list.csv:3:1: Location: 123456789012345678901234 is past CH NO. 36 "
         "(--locations-from 0); Location 35 is the last that fits",
         files::ChirpPlacing::LOCATIONS_FROM_0},
        {"a Location given twice", HEADER + memories(3, 2) + memories(4, 1),
         "list.csv:4:1: Location: 4 is on line 3 already"},
        {"more than 36 memories with --fill", HEADER + memories(0, 37),
         "list.csv:38:1: Location 36: more than 36 memories; this radio holds 36 channels",
         files::ChirpPlacing::FILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        // A copy taken before the import, to show below that a refused list changes no byte.
        const rom::RomImage before = s.romImage;
        std::string notes;
        const std::vector<std::string> errors =
            files::applyChirpList(c.text, "list.csv", s, notes, c.placing);
        // Exactly one error: a cell that is wrong must not draw a second message from a check that
        // depends on it. TSQL uses one tone for both directions and would otherwise report it
        // twice, and split with an Offset of 0 could fail as a frequency as well.
        ASSERT_EQ(errors.size(), 1U) << joined(errors);
        // rfind with position 0 can match just at the start of the text, which makes this a test
        // for a prefix.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0U) << errors[0];
        // The list is applied as a whole or not at all, even where rows before the faulty one were
        // fine.
        EXPECT_EQ(s.romImage, before);
    }
}

TEST(ChirpList, EveryRefusalIsToldInFileOrder) {
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    std::string notes;
    const std::vector<std::string> errors = files::applyChirpList(
        HEADER + row("1", "150.002500", "", "0", "Tone", "69.3", "88.5", "", "AM") +
            row("2", "150.000000", "", "0", "", "88.5", "88.5", "") +
            row("3", "15O", "-", "0.600000", "DTCS", "88.5", "88.5", ""),
        "list.csv", s, notes);
    std::string all = joined(errors);
    ASSERT_EQ(errors.size(), 5U) << all;
    // Each place is looked for in what is left from the previous hit onwards, so a message that is
    // present but too early fails as well. The list here has to stay in line and column order.
    for (const char* at :
         {"list.csv:2:4:", "list.csv:2:23:", "list.csv:2:55:", "list.csv:4:4:", "list.csv:4:19:"}) {
        EXPECT_NE(all.find(at), std::string::npos) << at << "\n" << all;
        all = all.substr(all.find(at));
    }
}

// Gives the path of a stored CHIRP list. ROMWRITER_SOURCE_DIR has to name a directory whose parent
// holds tests/, as the path steps up one level before going down to the lists.
std::string fixture(const std::string& name) {
    return std::string(ROMWRITER_SOURCE_DIR) + "/../tests/cli/chirp/" + name;
}

// Lists CHIRP's own CSV writer made (tests/cli/chirp/chirp_lists.py): every column it
// writes, CRLF, quoted fields, Locations from 0 (with --locations-from 0) and from 1 with
// gaps, NFM, names, comments, power. Each memory lands at its Location and every change is
// told (TStep only when it is not the image's step, Power only when it is not the 50W CHIRP
// writes for none).
TEST(ChirpList, ListsChirpWroteLandAtTheirLocations) {
    // One channel as the CH DATA fields show it. chNo counts from 1, so it is compared with slot +
    // 1.
    struct Channel {
        int chNo;
        const char* rx;
        const char* rxTone;
        const char* tx;
        const char* txTone;
    };
    // Shared by two cases that read the same file at 5 and at 2.5 kHz. The step changes which
    // columns are reported as not kept, not what is stored, so both expect these channels.
    const std::vector<Channel> club = {{1, "146.52000", "NOTONE", "146.52000", "NOTONE"},
                                       {2, "146.94000", "NOTONE", "146.34000", "100.0"},
                                       {3, "147.12000", "123.0", "147.72000", "123.0"},
                                       {4, "162.55000", "NOTONE", "OFF", "NOTONE"}};
    // A stored list, how to import it and what must come of it. The last case reaches CH NO. 20,
    // which lies in the second bank, so it alone expects two banks in use.
    const struct Case {
        const char* file;
        const char* stepKhz;
        // In the order they are printed, without the "romwriter: file: " in front, which is added
        // when they are compared.
        std::vector<std::string> notes;
        std::vector<Channel> channels;  // every channel stored
        bool twoBanks;
        // 0 means that the file's Location 0 is CH NO. 1; a file that numbers from 1 keeps this
        // default.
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
        // Goes through the import command and a file on disk, so the option for Locations, the
        // message prefixes and the written image are tested together.
        const Outcome r = importList(fixture(c.file), out, "", "", "V", c.stepKhz, c.locationsFrom);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string said;
        for (const std::string& note : c.notes)
            said += "romwriter: " + fixture(c.file) + ": " + note + "\n";
        // The notes, then the line naming what was written.
        EXPECT_EQ(r.err.rfind(said + "romwriter: " + out + ": ", 0), 0u) << r.err;
        // The image is read back from disk and accepted afresh; whether the second bank is in use
        // is then decided from the bytes alone.
        rom::RomImage image{};
        ASSERT_TRUE(platform::readImageFile(out.c_str(), image).ok);
        program::ProgramState s;
        program::acceptImage(s, image);
        EXPECT_EQ(s.twoBanks(), c.twoBanks);
        std::size_t stored = 0;
        // With one bank in use the second holds a copy of the first. Looking there would find each
        // channel again under a number 18 higher, so the loop stops after the first bank.
        for (int slot = 0; slot < (c.twoBanks ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK); ++slot) {
            if (!rom::slotStored(image, slot)) continue;
            SCOPED_TRACE(slot + 1);
            // Looks up the stored slot by its channel number. The ASSERT after it fails on a
            // channel that should not be there, and has to come before the iterator is used.
            const auto expected =
                std::find_if(c.channels.begin(), c.channels.end(),
                             [&](const Channel& ch) { return ch.chNo == slot + 1; });
            ASSERT_NE(expected, c.channels.end());
            const files::ChannelFields f = files::channelFields(s, slot);
            EXPECT_EQ(f[1], expected->rx);
            EXPECT_EQ(f[2], expected->rxTone);
            EXPECT_EQ(f[3], expected->tx);
            EXPECT_EQ(f[4], expected->txTone);
            // The loop visits stored slots and so cannot notice a missing channel. Comparing this
            // count with the number expected closes that gap.
            ++stored;
        }
        EXPECT_EQ(stored, c.channels.size());
    }

    // Any name goes, with --format chirp or without: the header says what it is.
    std::string list;
    // The same text is now written under a name that does not end in .csv, to show that the format
    // is told from the header when none is given.
    ASSERT_TRUE(platform::readTextFile(fixture("chirp-18-from-0.csv").c_str(), list, 1 << 20).ok);
    const std::string txt = dir.write("club.txt", list);
    EXPECT_EQ(importList(txt, dir.file("b.rom"), "", "chirp", "V", "5", 0).status, 0);
    EXPECT_EQ(importList(txt, dir.file("c.rom"), "", "", "V", "5", 0).status, 0);
}

// The rows CHIRP's own reader drops from a list it saved (it says "Column number mismatch
// on line 4", "Line 6: [number] invalid literal ...") are refused at theirs, all at once;
// the list numbers from 0, as CHIRP's own do.
TEST(ChirpList, RowsChirpDropsAreRefusedAtTheirLines) {
    std::string list;
    ASSERT_TRUE(
        platform::readTextFile(fixture("chirp-refused-rows.csv").c_str(), list, 1 << 20).ok);
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    std::string notes;
    // The joined texts are compared whole, which fixes the wording, the number and the order of
    // the errors. The rows that CHIRP takes must therefore add none of their own.
    EXPECT_EQ(joined(files::applyChirpList(list, "edited.csv", s, notes,
                                           files::ChirpPlacing::LOCATIONS_FROM_0)),
              joined({"edited.csv:4:1: 5 fields where the header has 18",
                      "edited.csv:5:1: Location: none; each memory needs its number",
                      "edited.csv:6:1: Location: 'A' is not a memory number (0 or more)",
                      "edited.csv:7:8: Frequency: '146.5250001': more than six decimals, finer "
                      "than 1 Hz"}));
}

// A list CHIRP saved, each row after its two memories edited in one cell to a value CHIRP's
// own reader drops the row for (chirp_lists.py read shows it dropping each): another case,
// a space before, an empty or unknown value, a tone or DTCS cell no memory uses. Each is
// refused at its cell, all at once, and the rows CHIRP wrote are not.
TEST(ChirpList, ValuesChirpDropsAreRefusedAtTheirCells) {
    std::string list;
    ASSERT_TRUE(
        platform::readTextFile(fixture("chirp-values-refused.csv").c_str(), list, 1 << 20).ok);
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    std::string notes;
    // The default placing is used, so this file's Locations count from 1. Several of the refused
    // cells are ones the memory does not use, such as an empty cToneFreq or a DtcsCode of 999:
    // CHIRP would drop the whole row for them, so they count as faults here too.
    EXPECT_EQ(joined(files::applyChirpList(list, "edited.csv", s, notes)),
              joined({"edited.csv:4:20: Duplex: 'Off': empty, +, -, split or off expected",
                      "edited.csv:5:20: Duplex: 'OFF': empty, +, -, split or off expected",
                      "edited.csv:6:20: Duplex: 'Split': empty, +, -, split or off expected",
                      "edited.csv:7:20: Duplex: ' -': empty, +, -, split or off expected",
                      "edited.csv:8:31: Tone: 'tone': empty, Tone, TSQL or Cross expected",
                      "edited.csv:9:31: Tone: 'TONE': empty, Tone, TSQL or Cross expected",
                      "edited.csv:10:31: Tone: ' Tone': empty, Tone, TSQL or Cross expected",
                      "edited.csv:11:55: Mode: empty: FM or NFM expected",
                      "edited.csv:12:55: Mode: 'fm': FM or NFM expected",
                      "edited.csv:13:55: Mode: 'FM ': FM or NFM expected",
                      "edited.csv:14:43: cToneFreq: empty; CHIRP's reader wants a tone here even "
                      "where unused (it writes 88.5)",
                      "edited.csv:15:37: rToneFreq: 'abc' is not a tone in Hz",
                      "edited.csv:16:48: DtcsCode: empty: a DTCS code of octal digits expected "
                      "(CHIRP writes 023 where it is unused)",
                      "edited.csv:17:48: DtcsCode: 'xyz': a DTCS code of octal digits expected "
                      "(CHIRP writes 023 where it is unused)",
                      "edited.csv:18:48: DtcsCode: '999': a DTCS code of octal digits expected "
                      "(CHIRP writes 023 where it is unused)",
                      "edited.csv:19:52: DtcsPolarity: empty: NN, NR, RN or RR expected",
                      "edited.csv:20:52: DtcsPolarity: 'XX': NN, NR, RN or RR expected",
                      "edited.csv:21:58: TStep: empty: a step in kHz expected",
                      "edited.csv:22:58: TStep: 'abc': a step in kHz expected",
                      "edited.csv:23:63: Skip: 's': empty, S or P expected",
                      "edited.csv:24:63: Skip: 'X': empty, S or P expected",
                      "edited.csv:25:23: Offset: 'abc' is not an offset in MHz"}));
}

// A list as large as a list is read; one byte more is refused before anything is read.
TEST(ChirpList, AListOfOneMebibyteIsReadOneByteMoreIsNot) {
    // One valid memory, so that the list has something to import once it has been padded to the
    // limit.
    const std::string list = HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "");
    TempDir dir;
    // Filled up with line ends to exactly 1,048,576 bytes. Empty lines are skipped by the reader,
    // so the padding alters the size and not the content.
    const std::string largest = list + std::string((std::size_t{1} << 20) - list.size(), '\n');
    const Outcome read =
        importList(dir.write("largest.csv", largest), dir.file("a.rom"), "", "", "V", "5");
    EXPECT_EQ(read.status, 0) << read.err;
    // One more empty line passes the limit. Its content would still be fine, so the failure can
    // come from the size alone, and it is reported with the status for a file that could not be
    // used, not as a fault in the list.
    const Outcome refused =
        importList(dir.write("larger.csv", largest + "\n"), dir.file("b.rom"), "", "", "V", "5");
    EXPECT_EQ(refused.status, cli::STATUS_PORT_OR_FILE) << refused.err;
    EXPECT_NE(refused.err.find("larger.csv"), std::string::npos) << refused.err;
}

// Location L is CH NO. L, whatever the lowest Location; with --locations-from 0 it is
// CH NO. L + 1 for the whole file, said once. With --fill the memories fill CH NO. 1, 2,
// ... in file order, and Locations that number them otherwise are said, so a gap does not
// close without a word.
TEST(ChirpList, MemoriesLandAtTheirLocationsOrFillWithFill) {
    // Pieces of the expected notes. FROM_1 is empty because Locations that are channel numbers
    // need no explanation.
    const std::string FROM_0 = "--locations-from 0: Location L is CH NO. L + 1";
    const std::string FROM_1 = "";
    const std::string INTO = " go into CH NO. ";
    const std::string ORDER = " (the channels fill in file order)";
    // Short names for the three ways of placing, to keep the table below readable.
    constexpr files::ChirpPlacing AT = files::ChirpPlacing::LOCATIONS,
                                  AT_0 = files::ChirpPlacing::LOCATIONS_FROM_0,
                                  FILL = files::ChirpPlacing::FILL;
    // Locations in file order, how they are placed, and where they must land. With FILL a note
    // appears when the numbers do not match a plain count: 0, 1, 2 going into 1, 2, 3 is silent,
    // while 5, 6 going into 1, 2 is told. In a long list the note shows the part around the break:
    // Locations 4 and 5 went into CH NO. 5 and 6, but 10 goes into 7.
    const struct Case {
        const char* name;
        std::vector<std::string> locations;
        files::ChirpPlacing placing;
        // One entry for each Location; their number is also the number of channels expected in the
        // image.
        std::vector<int> chNos;  // of the memories in file order
        std::string note;
    } cases[] = {
        {"from 1, as export writes", {"1", "2", "3"}, AT, {1, 2, 3}, FROM_1},
        {"gaps stay", {"1", "3", "20"}, AT, {1, 3, 20}, FROM_1},
        {"a first Location of 2 is no numbering", {"2", "3"}, AT, {2, 3}, FROM_1},
        {"out of order", {"7", "2"}, AT, {7, 2}, FROM_1},
        {"from 0, CHIRP's own, with --locations-from 0", {"0", "1", "2"}, AT_0, {1, 2, 3}, FROM_0},
        {"from 0 with gaps", {"0", "5", "35"}, AT_0, {1, 6, 36}, FROM_0},
        {"--locations-from 0 shifts a list without Location 0 too",
         {"1", "2"},
         AT_0,
         {2, 3},
         FROM_0},
        {"--fill, from 0", {"0", "1", "2"}, FILL, {1, 2, 3}, ""},
        {"--fill, a gap", {"1", "3"}, FILL, {1, 2}, "Locations 1, 3" + INTO + "1, 2" + ORDER},
        {"--fill, from 5", {"5", "6"}, FILL, {1, 2}, "Locations 5, 6" + INTO + "1, 2" + ORDER},
        {"--fill, a Location twice",
         {"2", "2"},
         FILL,
         {1, 2},
         "Locations 2, 2" + INTO + "1, 2" + ORDER},
        {"--fill, a long list by its start",
         {"1", "3", "5", "7", "9", "11", "13", "15"},
         FILL,
         {1, 2, 3, 4, 5, 6, 7, 8},
         "Locations 1, 3, 5, 7, 9, 11, ..." + INTO + "1, 2, 3, 4, 5, 6, ..." + ORDER},
        {"--fill, a gap far down a long list, told where it is",
         {"0", "1", "2", "3", "4", "5", "10", "11", "12"},
         FILL,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "Locations ..., 4, 5, 10, 11, 12" + INTO + "..., 5, 6, 7, 8, 9" + ORDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string list = HEADER;
        for (std::size_t k = 0; k < c.locations.size(); ++k) {
            // Memory k gets the frequency 140 + k MHz. As no two are alike, the frequency found in
            // a slot tells which memory landed there: with Locations 7, 2 it is 140 MHz in CH NO.
            // 7 and 141 MHz in CH NO. 2.
            list += row(c.locations[k], std::to_string(140 + k) + ".000000", "", "0", "", "88.5",
                        "88.5", "");
        }
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        // Starts with text in it, so that the cases without a note also prove that the import
        // clears what the caller passed in.
        std::string notes = "unset";
        const std::vector<std::string> errors =
            files::applyChirpList(list, "list.csv", s, notes, c.placing);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        EXPECT_EQ(notes, c.note);
        program::ProgramState read;
        program::acceptImage(read, s.romImage);
        // The count makes sure that no further channel was stored beside those checked one by one
        // below.
        EXPECT_EQ(read.storedChannelCount, c.chNos.size());
        for (std::size_t k = 0; k < c.chNos.size(); ++k) {
            // Channel numbers count from 1 and slots from 0. Field 1 shows five decimals, hence
            // the ".00000".
            EXPECT_EQ(files::channelFields(read, c.chNos[k] - 1)[1],
                      std::to_string(140 + k) + ".00000")
                << "memory " << k << " into CH NO. " << c.chNos[k];
        }
    }
}

// A list saved with semicolons and decimal commas, or with tabs, and with the empty rows
// spreadsheets write, reads as the same list with commas.
TEST(ChirpList, SeparatorsAndEmptyRowsReadAsTheCommaList) {
    // Holds both decimal points and empty cells, so that a changed separator or decimal sign would
    // be noticed if it were read wrongly.
    const std::string list =
        HEADER + row("1", "146.520000", "", "0.000000", "", "88.5", "88.5", "Tone->Tone") +
        row("2", "146.940000", "-", "0.600000", "Tone", "100.0", "88.5", "Tone->Tone");
    // Twenty commas make 21 empty cells, as many as the header has; this is how a spreadsheet
    // saves an empty row.
    const std::string emptyRow(20, ',');
    // Both characters are exchanged in one pass, deciding on the character as it was. Done one
    // after the other, points turned into commas could be taken for separators and become
    // semicolons too.
    const auto remade = [](std::string text, char separator, char point) {
        for (char& c : text) c = c == ',' ? separator : c == '.' ? point : c;
        return text;
    };
    // Each line given more empty cells at its end; the header's from `headerEnd`.
    const auto widened = [](const std::string& text, const std::string& headerEnd,
                            const std::string& rowEnd) {
        std::string wide;
        // Walks the text line by line and adds the cells before each line end. The text has to end
        // in a line end, as find would otherwise give no position to go on from. The line at
        // position 0 is the header.
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find('\n', from);
            wide += text.substr(from, end - from) + (from == 0 ? headerEnd : rowEnd) + "\n";
            from = end + 1;
        }
        return wide;
    };
    TempDir dir;
    // Imports a text through a file with the command and returns the image it wrote. The same two
    // file names are used each time, so each call replaces the files of the one before.
    const auto imported = [&](const std::string& text) {
        const std::string out = dir.file("list.rom");
        const Outcome r = importList(dir.write("list.csv", text), out, "", "", "V", "5");
        EXPECT_EQ(r.status, 0) << r.err;
        rom::RomImage image{};
        EXPECT_TRUE(platform::readImageFile(out.c_str(), image).ok);
        return image;
    };
    // The plain comma list gives the image that the other spellings must match byte for byte.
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
    // Four channels that each meet a different fate: CH 1 stays, CH 2 changes, CH 3, which has
    // PRIORITY, is left out, and CH 4 has a transmit frequency and a Tx TIMER to lose.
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
    // Makes the same changes as the CHIRP list. A channel plan states the switches itself, so the
    // BUSY LOCK OUT of CH 4 has to be written as ON again for it to stay as it was.
    const std::string plan = dir.write("plan.csv", testing_support::PLAN_HEADER +
                                                       "1,1,146.52,,,,,,,,\n"
                                                       "2,2,146.94,,,,,,,,\n"
                                                       "4,4,146.94,,OFF,,,,ON,,\n");
    const std::string out = dir.file("out.rom");
    // The lines both kinds of list must give, in channel order, with the emptied channel last. CH
    // 2 has two because it sends on its receive frequency, so both fields move. CH 3 is told once
    // as emptied, without a line for the PRIORITY that goes with it.
    const auto changes = [&](const std::string& list) {
        std::string said;
        for (const char* change :
             {"CH 2  Rx FREQ  146.52000 -> 146.94000", "CH 2  Tx FREQ  146.52000 -> 146.94000",
              "CH 4  Tx FREQ  146.34000 -> OFF", "CH 4  Tx TIMER  ON -> OFF"})
            said += "romwriter: " + list + ": " + change + "\n";
        return said + "romwriter: " + list + ": CH 3 of " + base + " emptied\n";
    };
    // The line that names the written image, which --quiet leaves out along with the notes.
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
        // The options are filled in here because importList keeps quiet off. Range and step are
        // left unset, as the base image is there to supply them.
        cli::ImportOptions o;
        o.input = c.list;
        o.out = out;
        o.base = base;
        o.quiet = c.quiet;
        const Outcome r = testing_support::captured(
            [&](std::FILE*, std::FILE* err) { return cli::runImport(o, err); });
        EXPECT_EQ(r.status, 0) << r.err;
        // All of stderr is compared, so an unchanged CH 1 must not be mentioned and nothing else
        // may be added.
        EXPECT_EQ(r.err, c.said);
    }
}

// The switches and the spare flag bit come from the base image's channel in each slot; a
// channel the list leaves out is emptied and takes its priority with it.
TEST(ChirpList, SwitchesComeFromTheBaseSlot) {
    // First builds a base with one bank, three channels and chosen switches, then imports shorter
    // lists onto copies of it and looks at what each slot kept.
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    const std::string plan = HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "") +
                             row("2", "151.000000", "", "0", "", "88.5", "88.5", "") +
                             row("3", "152.000000", "", "0", "", "88.5", "88.5", "");
    std::string notes;
    ASSERT_TRUE(files::applyChirpList(plan, "list.csv", s, notes).empty());
    // Tx TIMER, INHIB, BUSY and the spare bit on CH NO. 1, priority on CH NO. 3.
    constexpr std::uint8_t SPARE_BIT = 0x20;
    rom::ChannelRecord first = rom::readRecord(s.romImage, 0);
    // Byte 11 of a record holds the flags. 0x0E sets the three bits of the switches and leaves the
    // others of the byte as the import wrote them, so the channel itself stays valid.
    first[11] = static_cast<std::uint8_t>(first[11] | 0x0E | SPARE_BIT);
    rom::writeRecord(s.romImage, 0, first);
    // The header holds the priority channel by its number, counted from 1; 0 stands for none, as
    // the check after the import shows.
    s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) = 3;
    s.romImage.bank[1] = s.romImage.bank[0];  // one bank, as DATA TRANSFER leaves it
    program::ProgramState base;
    program::acceptImage(base, s.romImage);
    // The case of CH NO. 19 below depends on the base counting as one bank, so this is made sure
    // of first.
    ASSERT_FALSE(base.twoBanks());

    // CH NO. 19 of a one-bank base holds bank 0's copy, not a channel of its own.
    program::ProgramState two = base;
    // CH NO. 1 on another frequency, CH NO. 2 no longer transmitting, CH NO. 3 left out, and CH
    // NO. 19, which the base has only as a copy.
    const std::string shorter = HEADER + row("1", "155.000000", "", "0", "", "88.5", "88.5", "") +
                                row("2", "156.000000", "off", "0", "", "88.5", "88.5", "") +
                                row("19", "157.000000", "", "0", "", "88.5", "88.5", "");
    ASSERT_TRUE(files::applyChirpList(shorter, "list.csv", two, notes).empty());
    program::ProgramState shown;
    program::acceptImage(shown, two.romImage);
    // The channel has a new frequency but stays in its slot, so fields 5 to 7 (Tx TIMER, INHIB and
    // BUSY) are still on.
    const files::ChannelFields f = files::channelFields(shown, 0);
    EXPECT_EQ(f[1], "155.00000");
    EXPECT_EQ(f[5], "ON");
    EXPECT_EQ(f[6], "ON");
    EXPECT_EQ(f[7], "ON");
    // No field shows this bit, so it is read from the record itself. CH NO. 2 beside it never had
    // the bit and must not gain it.
    EXPECT_EQ(rom::readRecord(two.romImage, 0)[11] & SPARE_BIT, SPARE_BIT);
    EXPECT_EQ(rom::readRecord(two.romImage, 1)[11] & SPARE_BIT, 0);
    EXPECT_FALSE(rom::slotStored(two.romImage, 2));
    // The priority channel was CH NO. 3. Its slot is now empty, and a header that went on naming
    // it would point at no channel.
    EXPECT_EQ(two.romImage.headerByte(rom::header::PRIORITY_CHANNEL), 0);
    // Slot 18 of the base holds the bytes of CH NO. 1, copied with the bank, so its flags were on
    // as well. They must not be taken over: a channel that is new in the second bank starts with
    // its switches and the spare bit off.
    const files::ChannelFields ch19 = files::channelFields(shown, 18);
    EXPECT_EQ(ch19[1], "157.00000");
    EXPECT_EQ(ch19[5], "OFF");
    EXPECT_EQ(ch19[7], "OFF");
    EXPECT_EQ(rom::readRecord(two.romImage, 18)[11] & SPARE_BIT, 0);

    // A slot whose memory does not transmit drops the base's timers, as the screen does.
    program::ProgramState rxOnly = base;
    ASSERT_TRUE(
        files::applyChirpList(HEADER + row("1", "155.000000", "off", "0", "", "88.5", "88.5", ""),
                              "list.csv", rxOnly, notes)
            .empty());
    program::acceptImage(shown, rxOnly.romImage);
    // The timer limits transmitting and goes with it, while BUSY stays as the base had it.
    EXPECT_EQ(files::channelFields(shown, 0)[5], "OFF");
    EXPECT_EQ(files::channelFields(shown, 0)[7], "ON");
}

// One channel as typed on the CH DATA screen: frequencies, tone rows (38 = NOTONE), switches.
struct TypedChannel {
    std::string rx;
    bool transmits = false;
    std::string tx;  // "": Enter at once, the receive frequency
    // A row of the tone choice from 0 to 38. It is also the number of times Right is pressed,
    // since the choice for the receive tone opens at row 0.
    int rxTone = 38;
    int txTone = 38;
    bool timer = false, busy = false, priority = false;
    // How many times the CH IND number is raised. It can move the numbers of channels entered
    // later too: raising CH 3 by 3 in the U 5 kHz case below also has CH 20 reported.
    int chIndUp = 0;
};

// A channel that does not transmit. sending() builds on it, so what both have in common is set
// here.
TypedChannel receiving(const std::string& rx, int rxTone = 38) {
    TypedChannel c;
    c.rx = rx;
    c.rxTone = rxTone;
    return c;
}

// An empty tx means that the channel sends on its receive frequency.
TypedChannel sending(const std::string& rx, const std::string& tx, int rxTone = 38,
                     int txTone = 38) {
    TypedChannel c = receiving(rx, rxTone);
    c.transmits = true;
    c.tx = tx;
    c.txTone = txTone;
    return c;
}

// Takes the channel by value and returns the changed copy, so it can be wrapped around sending()
// or receiving() inside a table. All three switches are set, which means that earlier ones are
// replaced, not added to.
TypedChannel with(TypedChannel c, bool timer, bool busy, bool priority, int chIndUp = 0) {
    c.timer = timer;
    c.busy = busy;
    c.priority = priority;
    c.chIndUp = chIndUp;
    return c;
}

// Turns a channel into the keys that enter it in the editor. The fields are visited in rising
// order by number: 1 CH IND, 2 and 3 receive frequency and tone, 4 and 5 the same for transmit, 6
// Tx TIMER, 8 BUSY, 10 PRIORITY, and Enter on 11 ends the entry.
std::vector<int> typed(const TypedChannel& c) {
    std::vector<int> s;
    // The field the cursor is on. The editor has to open on field 0, as all moves are counted from
    // there.
    int f = 0;
    const auto add = [&](const std::vector<int>& k) { s.insert(s.end(), k.begin(), k.end()); };
    // Moves from the current field to another by the number of fields between them, in either
    // direction, and remembers the new place. If the cursor moved in another way, the keys that
    // follow would land in the wrong fields.
    const auto go = [&](int to) {
        add(key::repeat(to > f ? key::Right : key::Left, to > f ? to - f : f - to));
        f = to;
    };
    // Opens the switch, steps to its other value and confirms. It turns a switch on just where it
    // was off, as in a channel typed for the first time.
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
    // Both tone fields are skipped if neither direction has a tone. If one has, both are entered,
    // NOTONE included, because the transmit choice is counted from the row chosen for receive.
    const bool tones = c.rxTone != 38 || c.txTone != 38;
    if (tones) {
        go(3);
        add(key::Enter);
        add(key::repeat(key::Right, c.rxTone));
        add(key::Enter);
    }
    // The transmit fields, and Tx TIMER with them, are entered for a transmitting channel only. A
    // timer asked for on a receiving channel is passed over, which manyChannels() makes use of.
    if (c.transmits) {
        go(4);
        add(key::Enter);
        add(channel_testing::entry(c.tx));
        if (tones) {
            // The transmit choice opens on the row the receive choice left.
            go(5);
            add(key::Enter);
            // The choice has 39 rows and goes round at its end. From receive row 38 to transmit
            // row 12 this gives (12 - 38 + 39) % 39 = 13 presses: one to reach row 0 and twelve
            // more. Adding 39 keeps the number from being negative.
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

// Channels to type in one range and step, and what the export of the resulting image must say.
struct ScreenCase {
    const char* name;
    settings_test::Range range;
    // The row in the step choice, whose meaning depends on the range: 1 is 5 kHz in the V cases
    // and 6.25 kHz in the U cases.
    int stepChoice;
    std::vector<TypedChannel> channels;
    // Has to hold one number for each entry of channels. The default leaves gaps and puts the
    // third channel in the second bank.
    std::vector<int> chNos = {1, 3, 20};  // where each channel is typed
    // The exact messages in order, without their prefix. Left empty, the export must say nothing.
    std::vector<std::string> exportSays = {};
};

// Twenty channels whose settings repeat at different intervals, so that many combinations of them
// meet. The expected messages follow from these remainders and have to be worked out again if one
// of them changes.
std::vector<TypedChannel> manyChannels() {
    std::vector<TypedChannel> v;
    for (int k = 0; k < 20; ++k) {
        TypedChannel c;
        c.rx = std::to_string(150 + k) + ".005";
        // Each third channel only receives. k = 9 (CH 10) is one of these and also asks for a
        // timer, so the export names timers for CH 2, 6, 14 and 18 but not for CH 10.
        c.transmits = k % 3 != 0;
        c.tx = k % 2 == 0 ? "" : std::to_string(155 + k) + ".0";
        c.rxTone = k % 4 == 0 ? 38 : k;
        // Transmitting with a receive tone and no transmit tone needs k divisible by 5 but neither
        // by 3 nor by 4. That leaves k = 5 and 10, which are CH NO. 6 and 11 in the expected
        // message.
        c.txTone = k % 5 == 0 ? 38 : 37 - k;
        c.timer = k % 4 == 1;
        c.busy = k == 19;
        c.priority = k == 19;
        // Raises the number at CH 7, and from there on the CH IND numbers no longer follow the
        // plain count, hence "CH 7-20" in the expected message.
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
    // A record put into CH NO. 1 as raw bytes, part of the export's message about it, and the
    // start of the row it gives.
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
    // Both plain records serve as CH NO. 2, which has to come out in full whatever is wrong with
    // CH NO. 1.
    const rom::ChannelRecord plain5 = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                       0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(true, c.step);
        // Written straight into the image, past the channel rules, since the screen and the
        // imports would not produce such records.
        rom::writeRecord(s.romImage, 0, c.record);
        rom::writeRecord(s.romImage, 1, c.step == rom::ChannelStep::KHZ_5 ? plain5 : plain25);
        s.romImage.headerByte(rom::header::ID) = rom::IMAGE_ID;
        // Equal banks are read as one bank in use. Without this the second bank could add channels
        // of its own to the list and upset the count of rows below.
        s.romImage.bank[1] = s.romImage.bank[0];
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), s.romImage).ok);

        const Outcome exported = exportList(base);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_NE(exported.err.find(c.said), std::string::npos) << exported.err;
        // CH NO. 2 must not be reported, in either wording; a message is due just to the channel
        // that cannot be given back.
        for (const char* plain : {"CH NO. 2: written", "CH NO. 2: left out"})
            EXPECT_EQ(exported.err.find(plain), std::string::npos) << exported.err;
        ASSERT_EQ(exported.out.rfind(HEADER, 0), 0U) << exported.out;
        const std::string rows = exported.out.substr(HEADER.size());
        // One line end for each row: two rows if CH NO. 1 is written, one if it is left out. The
        // count is what proves the row missing, as the check after it is met by an empty start
        // whatever the text is.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), c.row[0] == '\0' ? 1 : 2) << rows;
        EXPECT_EQ(rows.rfind(c.row, 0), 0U) << rows;
        // In the 5 kHz cases the row of CH NO. 1 comes first, so the second row is found behind a
        // line end. In the 2.5 kHz cases CH NO. 1 is left out and this row opens the list.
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
    // CH 2 has PRIORITY and CH 4 two switches. CH 5 to 9 carry the CH IND numbers 10 to 14 where
    // an import of a CHIRP list without a base would count on from 4.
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
    // Compared whole: a single line for everything the list cannot hold, with neighbouring
    // channels drawn together as 5-9.
    EXPECT_EQ(exported.err,
              "romwriter: " + image +
                  ": CH 4: Tx TIMER, BUSY LOCK OUT; CH 2: PRIORITY; CH IND of CH 5-9: "
                  "not in a CHIRP list (import onto this image with --base keeps "
                  "them)\n");
    const std::string again = dir.file("again.rom");
    // Neither range nor step is given, as both come from the base. The base also returns the
    // switches, the priority and the CH IND numbers that the message above names.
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
        // The range comes before the step because the steps on offer, and so the meaning of
        // stepChoice, depend on it.
        settings_test::chooseRange(t, c.range);
        settings_test::runEditor(t, settings::chooseChannelStep,
                                 settings_test::choose(c.stepChoice));
        for (std::size_t k = 0; k < c.channels.size(); ++k) {
            // Channels are typed in the order of chNos. That order matters, as a raised CH IND
            // number carries on into the channels typed after it.
            t.openEditor(c.chNos.at(k) - 1);
            t.edit({typed(c.channels[k])});
        }
        // A channel the screen turned down would simply be absent from both images, and the
        // comparison at the end would still succeed. So each one has to be stored before going on.
        for (int chNo : c.chNos) {
            ASSERT_TRUE(rom::slotStored(t.state.romImage, chNo - 1))
                << "the screen refused CH NO. " << chNo;
        }
        // Puts the edited state into the form in which it is transferred, with the channel number
        // table and the use of the banks worked in; that is the image a user would have on disk.
        const rom::RomImage image =
            rom::transferredImage(t.state.romImage, t.state.channelNumberTable, t.state.twoBanks());
        const std::string base = dir.file("base.rom");
        ASSERT_TRUE(platform::writeImageFile(base.c_str(), image).ok);

        const std::string list = dir.file("list.csv");
        const Outcome exported = exportList(base, list);
        ASSERT_EQ(exported.status, 0) << exported.err;
        // The expected messages are joined with their prefix and compared whole, so a case without
        // any requires a silent export.
        std::string said;
        for (const std::string& line : c.exportSays)
            said += "romwriter: " + base + ": " + line + "\n";
        EXPECT_EQ(exported.err, said);
        const std::string out = dir.file("again.rom");
        // No range or step is passed: the image being imported onto has to supply them, as it does
        // for what the list cannot hold.
        const Outcome imported = importList(list, out, base);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Only the line naming what was written: nothing of an exported list is left out,
        // and no channel of the base changes.
        EXPECT_EQ(imported.err.rfind("romwriter: " + out + ": ", 0), 0u) << imported.err;
        EXPECT_EQ(std::count(imported.err.begin(), imported.err.end(), '\n'), 1) << imported.err;
        rom::RomImage again{};
        ASSERT_TRUE(platform::readImageFile(out.c_str(), again).ok);
        // All bytes must agree, header and tables included. On a failure the exported list is
        // printed to show which channel is concerned.
        EXPECT_EQ(again, image) << exportList(base).out;
    }
}

}  // namespace

namespace {

// The grid frequencies a list may give a range and step, as runs "LOW - HIGH": every
// grid frequency up to 1000 MHz put through the channel rules as an import puts it.
std::vector<std::pair<long long, long long>> acceptedRuns(rom::FreqRange range,
                                                          rom::ChannelStep step, bool receive) {
    const rom::SynthesizerSettings synth = rom::synthesizerOf(range, step);
    const long long stepHz = rom::stepFacts(step).gridHz;
    // A receive frequency that is valid in the range. It fills the other half of the entry while
    // transmit frequencies are tried, so that the result hangs on the transmit side.
    const double anyRx = range == rom::RANGE_CHOICE_V ? 150.0 : 450.0;
    std::vector<std::pair<long long, long long>> runs;
    // Starts one step above 0 and includes 1000 MHz if the grid meets it. At 5 kHz that makes
    // 200,000 checks for each direction. Counting in whole hertz keeps rounding from building up
    // along the way.
    for (long long hz = stepHz; hz <= 1000000000; hz += stepHz) {
        rom::ChannelEntry e;
        e.rxFrequency = receive ? files::mhzOfHz(hz) : anyRx;
        // The entry does not transmit while receive frequencies are tried, so no transmit
        // frequency can spoil the check.
        e.transmits = !receive;
        if (!receive) e.txFrequency = files::mhzOfHz(hz);
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        // Looks at the direction being tried and ignores what the check says about the other.
        if (!(receive ? check.rxFrequency : check.txFrequency).accepted()) continue;
        // A frequency one step above the end of the last run lengthens it; after a gap a new run
        // begins. With a 5 kHz step, 5000, 10000 and 20000 Hz give the runs 5000 - 10000 and 20000
        // - 20000.
        if (!runs.empty() && runs.back().second == hz - stepHz) {
            runs.back().second = hz;
        } else {
            runs.push_back({hz, hz});
        }
    }
    return runs;
}

// "0.005 - 282.725", or for the 2.5 kHz step, whose dividers are searched per channel,
// the span without a long gap, how many in it are refused, and what is taken beyond it.
std::string acceptedText(rom::FreqRange range, rom::ChannelStep step, bool receive) {
    // At least one run is needed, as the text begins with the first one.
    const auto runs = acceptedRuns(range, step, receive);
    const long long stepHz = rom::stepFacts(step).gridHz;
    const auto mhz = [](long long hz) {
        std::string t = files::mhzText(hz);
        while (t.back() == '0') t.pop_back();
        return t;
    };
    // Runs apart by a step or two are one span with holes; a wider gap ends it.
    constexpr long long LONGEST_HOLE = 2;
    std::size_t end = 0;
    long long refused = 0;
    // Joins runs while no more than two grid frequencies are missing between them, which means
    // that their ends are at most three steps apart. With a step of 2500 Hz, 10000 and 17500 are
    // joined; 10000 and 20000, with three missing, are not.
    while (end + 1 < runs.size() &&
           runs[end + 1].first - runs[end].second <= (LONGEST_HOLE + 1) * stepHz) {
        // The number of grid frequencies missing between two runs: from 10000 to 17500 Hz at 2500
        // Hz it is 7500 / 2500 - 1 = 2.
        refused += (runs[end + 1].first - runs[end].second) / stepHz - 1;
        ++end;
    }
    std::string text = mhz(runs.front().first) + " - " + mhz(runs[end].second);
    if (refused > 0) text += " less " + std::to_string(refused);
    // What lies beyond the first wide gap is not listed run by run but counted, with the highest
    // frequency taken at its end. Both ends of a run count, hence the + 1.
    if (end + 1 < runs.size()) {
        long long more = 0;
        for (std::size_t k = end + 1; k < runs.size(); ++k)
            more += (runs[k].second - runs[k].first) / stepHz + 1;
        text += ", then " + std::to_string(more) + " up to " + mhz(runs.back().second);
    }
    return text;
}

// The README's table of the frequencies each range and step takes is the one the channel
// rules give.
TEST(ChirpList, TheReadmeTellsTheFrequenciesEachRangeAndStepTake) {
    std::string readme;
    ASSERT_TRUE(platform::readTextFile(
                    (std::string(ROMWRITER_SOURCE_DIR) + "/../README.md").c_str(), readme, 1 << 20)
                    .ok);
    std::string rows;
    // U comes before V and the steps follow the order of the radio's choice. The rows in the
    // README must be in this order too, as they are looked for as one block.
    for (rom::FreqRange range : {rom::RANGE_CHOICE_U, rom::RANGE_CHOICE_V}) {
        const rom::StepChoices& steps = rom::stepChoices(range);
        for (int k = 0; k < steps.count; ++k) {
            const rom::ChannelStep step = steps.steps.at(static_cast<std::size_t>(k));
            // One table row: range, step, receive frequencies, transmit frequencies. Spaces and
            // bars have to agree with the README exactly.
            rows += std::string("| ") + (range == rom::RANGE_CHOICE_U ? "U" : "V") + " | " +
                    std::string(rom::stepFacts(step).khzText) + " | " +
                    acceptedText(range, step, true) + " | " + acceptedText(range, step, false) +
                    " |\n";
        }
    }
    // A change in the channel rules that moves a limit fails here until the README follows. The
    // message prints the rows as the README has to contain them.
    EXPECT_NE(readme.find(rows), std::string::npos) << rows;
}

}  // namespace
