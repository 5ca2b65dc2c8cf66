// CHIRP's generic CSV: every Duplex and tone mode read and written, each refusal pointed at
// its cell (the lists CHIRP saved and edited among them), the memories placed by their
// Locations, and the switches a list cannot hold kept from the base. What the commands say
// of a list is in tests/cli/chirp_commands_test.cpp.
#include "files/chirp_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/chirp_rows.h"
#include "files/image_listing.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/channel_step.h"
#include "rom/range.h"
#include "support/command_text.h"

namespace {

using chirp_testing::fixture;
using chirp_testing::HEADER;
using chirp_testing::row;
using testing_support::freshState;
using testing_support::joined;

// Each way a memory's Duplex and tones can be written comes in as the CH DATA screen would
// show it, and goes out in the one form this program writes for those values (V, 5 kHz).
TEST(ChirpList, EachDuplexAndToneCaseBothWays) {
    // Each case is a full circle: the memory is imported, the stored channel is read as the screen
    // shows it, the image is exported, and the export is imported again. The shifts can be
    // followed by hand: 146.94 with + 0.6 transmits on 147.54, and 147.12 with - 0.6 on 146.52.
    // With TSQL the tone of cToneFreq serves both directions, so the 88.5 in rToneFreq is lost and
    // comes back as 123.0.
    struct Case {
        const char* name;
        std::string memory;
        // As the dump shows slot 0: Rx FREQ, Rx TONE, Tx FREQ, Tx TONE.
        const char* shown[4];
        // The row the export gives, which may differ from the one read, since the image holds
        // frequencies and tones but not how they were written. From 150, a split to 155 goes out
        // as + 5 and one to 160 as + 10, while - 10.005 goes out as split 139.995: a shift goes up
        // to 10 MHz inclusive. A tone the channel lacks is written as 88.5.
        std::string written;
        // What the export says about CHIRP versions that ignore CrossMode. Only a receive tone on
        // a channel that transmits needs it; without transmit the same tone goes out as TSQL and
        // the text must be empty.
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
        // Built anew for each case, as an import takes the switches a list cannot hold from the
        // image already there, and a shared state would carry one case into the next.
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        std::string notes;
        const std::vector<std::string> errors =
            files::applyChirpList(HEADER + c.memory, "list.csv", s, notes);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        EXPECT_EQ(notes, c.notes);
        // The image is loaded into a second state, so the values compared come from the stored
        // bytes and not from anything the import left in the first one.
        program::ProgramState read;
        program::acceptImage(read, s.romImage);
        const files::ChannelFields f = files::channelFields(read, 0);
        // The first field is not compared. Fields 1 to 4 are receive frequency, receive tone,
        // transmit frequency and transmit tone, in the order of the case's four texts.
        EXPECT_EQ(f[1], c.shown[0]);
        EXPECT_EQ(f[2], c.shown[1]);
        EXPECT_EQ(f[3], c.shown[2]);
        EXPECT_EQ(f[4], c.shown[3]);

        const files::ChirpListText list = files::chirpListOfImage(s.romImage);
        // Compared character for character, header included, so a change in the number of decimals
        // or in an unused column fails here too.
        EXPECT_EQ(list.text, HEADER + c.written);
        EXPECT_TRUE(list.warnings.empty()) << joined(list.warnings);
        EXPECT_EQ(list.olderChirp, c.olderChirp);
        // The export goes into another fresh state. If it lost anything the image holds, the two
        // images would differ in the last check, even where the shown fields agree.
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
    // Columns count characters from 1 and point at the start of the cell. In a row that begins
    // 1,,150.000000,,0,Tone,69.3 the frequency starts at 4, the offset at 16, Tone at 18 and its
    // frequency at 23. The tone advice names the nearest: 69.3 is 2.3 from 67.0 and 2.6 from 71.9,
    // so 67.0 is given, while 69.45 is 2.45 from both and both are named.
    struct Case {
        const char* name;
        std::string text;
        // Only the start of the message. It has to reach far enough to fix the line, the column
        // and the reason; what follows in the real message is free to change without failing the
        // test.
        const char* error;
        // Most cases are read by their Locations. The others name a placing because the limit and
        // the wording depend on it: Location 36 is CH NO. 36 by default but CH NO. 37 when
        // counting from 0, and with FILL the 37th memory is refused whatever its number.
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
        // A copy taken before the import, to prove that a refused list leaves the image as it was.
        const rom::RomImage before = s.romImage;
        std::string notes;
        const std::vector<std::string> errors =
            files::applyChirpList(c.text, "list.csv", s, notes, c.placing);
        // Exactly one, so a single bad cell must not bring a second message with it. A split
        // without its transmit frequency, for instance, is told once, not also as an offset of 0.
        ASSERT_EQ(errors.size(), 1U) << joined(errors);
        // Searching backwards from position 0 can match only there, so this tests that the message
        // begins with the expected text. The message is printed when it does not.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0U) << errors[0];
        // Nothing is stored, not even the good rows that stand before the refused one.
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
    for (const char* at :
         {"list.csv:2:4:", "list.csv:2:23:", "list.csv:2:55:", "list.csv:4:4:", "list.csv:4:19:"}) {
        EXPECT_NE(all.find(at), std::string::npos) << at << "\n" << all;
        // Cuts the text down to the place just found, so the next place is searched for only after
        // it. The loop thus proves the order of the messages, not just their presence.
        all = all.substr(all.find(at));
    }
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
    // The lists are joined and compared as one text, which checks number, order and full wording
    // together. The placing matters: read with the default, a Location 0 would be refused as well
    // and add a message this test does not expect.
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

// Location L is CH NO. L, whatever the lowest Location; with --locations-from 0 it is
// CH NO. L + 1 for the whole file, said once. With --fill the memories fill CH NO. 1, 2,
// ... in file order, and Locations that number them otherwise are said, so a gap does not
// close without a word.
TEST(ChirpList, MemoriesLandAtTheirLocationsOrFillWithFill) {
    // The notes are put together from these parts, so the wording is stated once and a case shows
    // only its numbers. The empty FROM_1 stands for the default placing, where nothing needs to be
    // said.
    const std::string FROM_0 = "--locations-from 0: Location L is CH NO. L + 1";
    const std::string FROM_1 = "";
    const std::string INTO = " go into CH NO. ";
    const std::string ORDER = " (the channels fill in file order)";
    constexpr files::ChirpPlacing AT = files::ChirpPlacing::LOCATIONS,
                                  AT_0 = files::ChirpPlacing::LOCATIONS_FROM_0,
                                  FILL = files::ChirpPlacing::FILL;
    // With FILL, a list numbered 0, 1, 2 gives no note though each memory moves up by one, as it
    // has no gap and merely counts from 0. The list 5, 6 has no gap either but is told, since its
    // numbers suggest other channels. A Location given twice is refused by the other placings but
    // not here, where the numbers do not decide the place.
    const struct Case {
        const char* name;
        std::vector<std::string> locations;
        files::ChirpPlacing placing;
        std::vector<int> chNos;  // of the memories in file order
        // The whole note, compared exactly. A long list is cut to a part that shows the
        // difference: 1, 3, 5 and so on differs at once and is shown from its start, while 0 to 5
        // followed by 10 differs only at the seventh memory, so the note begins two memories
        // before it, with 4 and 5.
        std::string note;
    } cases[] = {
        {"from 1, as export writes", {"1", "2", "3"}, AT, {1, 2, 3}, FROM_1},
        {"gaps stay", {"1", "3", "20"}, AT, {1, 3, 20}, FROM_1},
        {"a first Location of 2 is no numbering", {"2", "3"}, AT, {2, 3}, FROM_1},
        {"out of order", {"7", "2"}, AT, {7, 2}, FROM_1},
        // Leading zeros are no digits of their own: CHIRP reads 0000000001 as 1 too.
        {"leading zeros past the digits read",
         {"0000000001", "00000000000036"},
         AT,
         {1, 36},
         FROM_1},
        {"leading zeros with --locations-from 0",
         {"00000000000", "00000000001"},
         AT_0,
         {1, 2},
         FROM_0},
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
        // Memory k gets 140 + k MHz, a frequency no other memory in the list has. The frequency
        // found in a slot therefore tells which memory went there.
        for (std::size_t k = 0; k < c.locations.size(); ++k) {
            list += row(c.locations[k], std::to_string(140 + k) + ".000000", "", "0", "", "88.5",
                        "88.5", "");
        }
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        // Starts as a text no import gives, so the cases with an empty note prove that the import
        // clears the string and does not just leave it alone.
        std::string notes = "unset";
        const std::vector<std::string> errors =
            files::applyChirpList(list, "list.csv", s, notes, c.placing);
        ASSERT_TRUE(errors.empty()) << joined(errors);
        EXPECT_EQ(notes, c.note);
        program::ProgramState read;
        program::acceptImage(read, s.romImage);
        // The number of channels must match too. The loop below looks only at the expected slots
        // and would not notice a memory stored a second time elsewhere.
        EXPECT_EQ(read.storedChannelCount, c.chNos.size());
        for (std::size_t k = 0; k < c.chNos.size(); ++k) {
            // CH NO. counts from 1 and slots from 0, hence the subtraction. For Locations 1, 3, 20
            // the third memory has k = 2, so slot 19 must show 142.00000.
            EXPECT_EQ(files::channelFields(read, c.chNos[k] - 1)[1],
                      std::to_string(140 + k) + ".00000")
                << "memory " << k << " into CH NO. " << c.chNos[k];
        }
    }
}

// The switches and the spare flag bit come from the base image's channel in each slot; a
// channel the list leaves out is emptied and takes its priority with it.
TEST(ChirpList, SwitchesComeFromTheBaseSlot) {
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
    // The base is made by an import as well, with three plain channels. The switches are then set
    // by hand in the image, as no list can bring them in.
    const std::string plan = HEADER + row("1", "150.000000", "", "0", "", "88.5", "88.5", "") +
                             row("2", "151.000000", "", "0", "", "88.5", "88.5", "") +
                             row("3", "152.000000", "", "0", "", "88.5", "88.5", "");
    std::string notes;
    ASSERT_TRUE(files::applyChirpList(plan, "list.csv", s, notes).empty());
    // Tx TIMER, INHIB, BUSY and the spare bit on CH NO. 1, priority on CH NO. 3.
    constexpr std::uint8_t SPARE_BIT = 0x20;
    rom::ChannelRecord first = rom::readRecord(s.romImage, 0);
    // The bits are added with OR, so what the import stored in the rest of this byte stays. The
    // three switch bits are 0x0E; the spare bit lies outside them and has no field on the screen.
    first[11] = static_cast<std::uint8_t>(first[11] | 0x0E | SPARE_BIT);
    rom::writeRecord(s.romImage, 0, first);
    // This byte holds the channel number counted from 1, not the slot; 0 means no priority
    // channel, as the check further down expects.
    s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) = 3;
    s.romImage.bank[1] = s.romImage.bank[0];  // one bank, as DATA TRANSFER leaves it
    program::ProgramState base;
    program::acceptImage(base, s.romImage);
    // The case of CH NO. 19 below depends on this. In a base with two banks that slot would be a
    // channel of its own, and its switches would rightly be kept.
    ASSERT_FALSE(base.twoBanks());

    // CH NO. 19 of a one-bank base holds bank 0's copy, not a channel of its own.
    program::ProgramState two = base;
    // CH NO. 1 and 2 get new frequencies, CH NO. 3 is left out, and CH NO. 19 is new. One import
    // thus shows a slot that keeps its switches, one that had none, one that is emptied and one in
    // the other bank.
    const std::string shorter = HEADER + row("1", "155.000000", "", "0", "", "88.5", "88.5", "") +
                                row("2", "156.000000", "off", "0", "", "88.5", "88.5", "") +
                                row("19", "157.000000", "", "0", "", "88.5", "88.5", "");
    ASSERT_TRUE(files::applyChirpList(shorter, "list.csv", two, notes).empty());
    program::ProgramState shown;
    program::acceptImage(shown, two.romImage);
    // The frequency is the new list's while the three switches are still those of the base, so the
    // import has merged the two and not replaced the channel as a whole.
    const files::ChannelFields f = files::channelFields(shown, 0);
    EXPECT_EQ(f[1], "155.00000");
    EXPECT_EQ(f[5], "ON");
    EXPECT_EQ(f[6], "ON");
    EXPECT_EQ(f[7], "ON");
    // Read from the record itself, as the listing has no field for the spare bit. CH NO. 2 is the
    // counterpart: its base channel did not have the bit, so it must not take it from its
    // neighbour.
    EXPECT_EQ(rom::readRecord(two.romImage, 0)[11] & SPARE_BIT, SPARE_BIT);
    EXPECT_EQ(rom::readRecord(two.romImage, 1)[11] & SPARE_BIT, 0);
    // Slot 2 is CH NO. 3, which the list leaves out. It also was the priority channel, so the
    // header byte has to go back to 0; otherwise it would name an empty channel.
    EXPECT_FALSE(rom::slotStored(two.romImage, 2));
    EXPECT_EQ(two.romImage.headerByte(rom::header::PRIORITY_CHANNEL), 0);
    // Slot 18 is the first of bank 1, which in the base was a copy of bank 0, so its record had
    // the same switches and spare bit as CH NO. 1. They must be off here: taking them over would
    // give a new channel settings that belong to another one.
    const files::ChannelFields ch19 = files::channelFields(shown, 18);
    EXPECT_EQ(ch19[1], "157.00000");
    EXPECT_EQ(ch19[5], "OFF");
    EXPECT_EQ(ch19[7], "OFF");
    EXPECT_EQ(rom::readRecord(two.romImage, 18)[11] & SPARE_BIT, 0);

    // A slot whose memory does not transmit drops the base's timers, as the screen does.
    program::ProgramState rxOnly = base;
    // Starts again from the untouched base, where CH NO. 1 still has its timers and BUSY set, and
    // changes that channel to receive only.
    ASSERT_TRUE(
        files::applyChirpList(HEADER + row("1", "155.000000", "off", "0", "", "88.5", "88.5", ""),
                              "list.csv", rxOnly, notes)
            .empty());
    program::acceptImage(shown, rxOnly.romImage);
    // The transmit timer goes with the transmit frequency, but BUSY stays on. Only what needs a
    // transmitter is dropped, not the base's switches altogether.
    EXPECT_EQ(files::channelFields(shown, 0)[5], "OFF");
    EXPECT_EQ(files::channelFields(shown, 0)[7], "ON");
}

// The grid frequencies a list may give a range and step, as runs "LOW - HIGH": every
// grid frequency up to 1000 MHz put through the channel rules as an import puts it.
std::vector<std::pair<long long, long long>> acceptedRuns(rom::FreqRange range,
                                                          rom::ChannelStep step, bool receive) {
    // The synthesizer settings depend on range and step alone, so they are found once and used for
    // each frequency of the grid.
    const rom::SynthesizerSettings synth = rom::synthesizerOf(range, step);
    const long long stepHz = rom::stepFacts(step).gridHz;
    // The channel rules judge a whole channel, so a transmit frequency needs a receive frequency
    // beside it. This one is fixed for the range, and its own verdict is not looked at.
    const double anyRx = range == rom::RANGE_CHOICE_V ? 150.0 : 450.0;
    std::vector<std::pair<long long, long long>> runs;
    // Counts in whole Hz, so the grid is exact at the far end too; adding a step to a double some
    // hundred thousand times would drift. It starts at one step because 0 is no frequency. With a
    // 5 kHz grid this makes 200,000 checks.
    for (long long hz = stepHz; hz <= 1000000000; hz += stepHz) {
        rom::ChannelEntry e;
        e.rxFrequency = receive ? files::mhzOfHz(hz) : anyRx;
        // When receive frequencies are tried the entry does not transmit, so no transmit frequency
        // can influence the result.
        e.transmits = !receive;
        if (!receive) e.txFrequency = files::mhzOfHz(hz);
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        // Only the verdict on the side being asked for counts, whatever the rules say of the other
        // one.
        if (!(receive ? check.rxFrequency : check.txFrequency).accepted()) continue;
        // A frequency exactly one step above the last run extends it; any other begins a new run.
        // On a 5 kHz grid 150.000 and 150.005 become one run, and if 150.010 is refused, 150.015
        // starts the next. The runs come out ascending and at least two steps apart.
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
    // Needs at least one accepted frequency, as the text begins with the first run's low end.
    const auto runs = acceptedRuns(range, step, receive);
    const long long stepHz = rom::stepFacts(step).gridHz;
    const auto mhz = [](long long hz) {
        // Drops the zeros at the end, so 282.725000 becomes 282.725, the form the table uses.
        std::string t = files::mhzText(hz);
        while (t.back() == '0') t.pop_back();
        return t;
    };
    // Runs apart by a step or two are one span with holes; a wider gap ends it.
    constexpr long long LONGEST_HOLE = 2;
    std::size_t end = 0;
    long long refused = 0;
    // Moves on while the next run is near enough, so that end is the last run of the main span.
    // Two refused grid points in a row are three steps between accepted ones: on a 5 kHz grid
    // 150.000 and 150.015 stay in one span, and 150.000 and 150.020 do not.
    while (end + 1 < runs.size() &&
           runs[end + 1].first - runs[end].second <= (LONGEST_HOLE + 1) * stepHz) {
        // The distance in steps counts the accepted end point too, hence the 1 less: 15 kHz on a 5
        // kHz grid is three steps with two refused frequencies between.
        refused += (runs[end + 1].first - runs[end].second) / stepHz - 1;
        ++end;
    }
    std::string text = mhz(runs.front().first) + " - " + mhz(runs[end].second);
    if (refused > 0) text += " less " + std::to_string(refused);
    // Whatever lies past the first long gap is summed up rather than listed. Each run counts both
    // its ends, so a run of a single frequency has equal ends and adds 1. The text closes with the
    // highest frequency taken.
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
    for (rom::FreqRange range : {rom::RANGE_CHOICE_U, rom::RANGE_CHOICE_V}) {
        // The loop goes up to count and not to the size of the array, since the number of steps
        // may differ between the ranges.
        const rom::StepChoices& steps = rom::stepChoices(range);
        for (int k = 0; k < steps.count; ++k) {
            const rom::ChannelStep step = steps.steps.at(static_cast<std::size_t>(k));
            // One table line for each range and step: the receive span first, then the transmit
            // span. The U rows come before the V rows, and the steps follow the order of the
            // program's own choices.
            rows += std::string("| ") + (range == rom::RANGE_CHOICE_U ? "U" : "V") + " | " +
                    std::string(rom::stepFacts(step).khzText) + " | " +
                    acceptedText(range, step, true) + " | " + acceptedText(range, step, false) +
                    " |\n";
        }
    }
    // The rows are searched for as one block, so their order, spacing and line ends have to match
    // the README as well as the numbers. On a failure the block the rules give is printed, ready
    // to compare with the table. A change to the channel rules that moves a limit fails here until
    // the README tells the same.
    EXPECT_NE(readme.find(rows), std::string::npos) << rows;
}

}  // namespace
