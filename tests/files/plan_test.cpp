// The channel plan read onto a program: what spreadsheets write is read, every wrong value
// is named by line and column in file order, a row left as dumped keeps its channel's
// bytes, and the plan of an image put onto that image gives it back byte for byte. What the
// import command says and exits with is in tests/cli/csv_import_test.cpp.
#include "files/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/channel_list.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_step.h"
#include "rom/image.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"

namespace {

using testing_support::freshState;
using testing_support::joined;

const std::string& HEADER = testing_support::PLAN_HEADER;

// The state is taken by value, so what the import writes is lost and the caller's copy stays as it
// was: this serves the tests that look at the errors alone. Without a second argument the plan
// goes onto a fresh V state with the 5 kHz step.
std::vector<std::string> apply(const std::string& text,
                               program::ProgramState s = freshState(true,
                                                                    rom::ChannelStep::KHZ_5)) {
    return files::applyChannelPlan(text, "plan.csv", s);
}

// The text with every comma made the separator given.
std::string separatedBy(char separator, std::string text) {
    // Quotes are not looked at, so a comma inside a quoted field would be changed too. The cases
    // pass just the header through here and write their rows by hand, where a comma left over is a
    // decimal comma.
    for (char& c : text) c = c == ',' ? separator : c;
    return text;
}

TEST(CsvImport, SpreadsheetDialectsReadAlike) {
    // The cases below spell this one channel in other ways: 150 for 150.00000, 88.50 for 88.5, an
    // empty cell for NOTONE or OFF, an empty Tx FREQ for the receive frequency.
    const std::string plain = HEADER + "1,1,150.00000,88.5,150.00000,NOTONE,ON,OFF,OFF,OFF,ON\n";
    program::ProgramState expected = freshState(true, rom::ChannelStep::KHZ_5);
    // If the reference plan were refused, the comparisons below would say nothing about the
    // dialects, so the test stops here.
    ASSERT_TRUE(files::applyChannelPlan(plain, "plan.csv", expected).empty());
    struct Case {
        const char* name;
        // The complete file with its header, because several dialects differ in or before the
        // header line: quoted names, a byte-order mark, blank or empty rows, another separator.
        std::string text;
    } cases[] = {
        {"quoted fields",
         "\"CH NO.\",\"CH IND\",\"Rx FREQ [MHz]\",\"Rx TONE [Hz]\",\"Tx FREQ "
         "[MHz]\",\"Tx TONE [Hz]\",\"Tx TIMER\",\"Tx inh TIMER\",\"BUSY LOCK "
         "OUT\",\"CTCSS BUSY LOCK OUT\",\"PRIORITY\"\n"
         "\"1\",\"1\",\"150.00000\",\"88.5\",\"150.00000\",\"NOTONE\",\"ON\","
         "\"OFF\",\"OFF\",\"OFF\",\"ON\"\n"},
        {"CRLF and a byte-order mark",
         "\xEF\xBB\xBF" + HEADER.substr(0, HEADER.size() - 1) +
             "\r\n1,1,150.00000,88.5,150.00000,NOTONE,ON,OFF,OFF,OFF,ON\r\n"},
        {"extra spaces, lower case, no last line end, a blank line",
         HEADER + "\n 1 , 1 , 150 ,88.50, \"150.0 \",notone, on ,off,OFF,Off,On"},
        {"empty tone and switch cells", HEADER + "1,1,150,88.5,150,,ON,,,,ON\n"},
        {"empty Tx FREQ is the receive frequency",
         HEADER + "1,1,150,88.5,,NOTONE,ON,OFF,OFF,OFF,ON\n"},
        {"empty rows as spreadsheets write them, before and after a channel",
         ",,,,,,,,,,\n" + HEADER +
             ",,,,,,,,,,\r\n1,1,150,88.5,,NOTONE,ON,OFF,OFF,OFF,ON\n , ,,,,,,,,,\n"},
        {"semicolons and decimal commas",
         separatedBy(';', HEADER) +
             ";;;;;;;;;;\n1;1;150,00000;88,5;150;NOTONE;ON;OFF;OFF;OFF;ON\n"},
        {"a blank line of spaces and a tab before the header",
         " \t \r\n" + HEADER + "1,1,150.00000,88.5,150.00000,NOTONE,ON,OFF,OFF,OFF,ON\n"},
        {"tabs and decimal commas",
         separatedBy('\t', HEADER) + "1\t1\t150,0\t\"88,5\"\t150\t\tON\t\t\t\tON\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case: a channel entered by the case before would otherwise hide
        // that this text entered none.
        program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_5);
        const std::vector<std::string> errors = files::applyChannelPlan(c.text, "plan.csv", s);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        // The whole image is compared, not just the channel's record, so a dialect that touched
        // another slot or a header byte would fail as well.
        EXPECT_EQ(s.romImage, expected.romImage);
    }
}

TEST(CsvImport, EachErrorNamesLineColumnAndField) {
    struct Case {
        const char* name;
        std::string text;
        // The complete message, compared for equality. A null pointer marks a plan that must be
        // accepted, as the case of an empty Tx FREQ beside a receive frequency of 150.0 does.
        const char* error;
        bool vRange = true;     // else U, both with the 5 kHz step
        std::string base = "";  // a plan made into the base first
    } cases[] = {
        {"no header", "1,1,150.0,NOTONE,,NOTONE,OFF,OFF,OFF,OFF,OFF\n",
         "plan.csv:1:1: the first row must be the header "
         "\"CH NO.,CH IND,Rx FREQ [MHz],...,PRIORITY\" as dump --csv prints it"},
        {"a column named twice",
         "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
         "ch no.,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n1,1,150.0,,,,,,,,\n",
         "plan.csv:1:78: the header names 'ch no.' twice, first at column 1"},
        {"a tone of 0.0", HEADER + "1,1,150.0,0.0,,,,,,,\n",
         "plan.csv:2:11: Rx TONE [Hz]: not a tone in Hz (or NOTONE)"},
        {"a wrong column count", HEADER + "1,1,150.0,NOTONE,,NOTONE,OFF,OFF,OFF,OFF\n",
         "plan.csv:2:1: 10 fields where the header has 11"},
        {"a row of one field", HEADER + "1\n", "plan.csv:2:1: 1 field where the header has 11"},
        {"an open quote", HEADER + "1,1,\"150.0,NOTONE\n",
         "plan.csv:3:1: a quoted field is not closed"},
        {"CH NO. out of range", HEADER + "37,1,150.0,,,,,,,,\n",
         "plan.csv:2:1: CH NO.: not a channel number 1..36"},
        {"CH NO. 0", HEADER + "0,1,150.0,,,,,,,,\n",
         "plan.csv:2:1: CH NO.: not a channel number 1..36"},
        {"CH NO. twice", HEADER + "3,3,150.0,,,,,,,,\n3,3,150.0,,,,,,,,\n",
         "plan.csv:3:1: CH NO.: CH NO. 3 is on line 2 already"},
        {"CH IND not a number", HEADER + "1,x,150.0,,,,,,,,\n",
         "plan.csv:2:3: CH IND: not a number"},
        {"CH IND past 99", HEADER + "1,100,150.0,,,,,,,,\n", "plan.csv:2:3: CH IND: not in 0..99"},
        {"CH IND below an earlier channel's", HEADER + "1,50,150.0,,,,,,,,\n2,10,150.0,,,,,,,,\n",
         "plan.csv:3:3: CH IND: below the CH IND of CH NO. 1"},
        {"off the grid", HEADER + "1,1,150.0025,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: not on the 5 kHz grid; 150.0 or 150.005 would do"},
        {"above the limit", HEADER + "1,1,1000.005,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: above 1000 MHz"},
        {"the limit itself is no frequency above it, nor too long for the box",
         HEADER + "1,1,1000.00000,,OFF,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: the synthesizer cannot make it in this range"},
        {"not a number", HEADER + "1,1,15O.0,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: not a frequency in MHz"},
        {"a decimal comma where the comma separates", HEADER + "1,1,\"150,0\",,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: not a frequency in MHz"},
        {"no receive frequency", HEADER + "1,1,,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: no frequency"},
        {"the synthesizer cannot", HEADER + "1,1,282.73,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: the synthesizer cannot make it in this range"},
        {"an empty Tx FREQ takes an accepted receive frequency", HEADER + "1,1,150.0,,,,,,,,\n",
         nullptr},
        {"an empty Tx FREQ takes the receive frequency's fault", HEADER + "1,1,680.0,,,,,,,,\n",
         "plan.csv:2:12: Tx FREQ [MHz]: the synthesizer cannot make it in this range (the receive "
         "frequency, as Tx FREQ is empty)",
         false},
        {"a Tx FREQ given is refused as itself", HEADER + "1,1,450.0,,680.0,,,,,,\n",
         "plan.csv:2:12: Tx FREQ [MHz]: the synthesizer cannot make it in this range", false},
        // The base's receive-only channel shows OFF, not 0: a 0 is no transmit frequency there.
        {"Tx FREQ 0 over a receive-only channel of the base", HEADER + "1,1,150.0,,0,,,,,,\n",
         "plan.csv:2:12: Tx FREQ [MHz]: not a frequency", true, HEADER + "1,1,150.0,,OFF,,,,,,\n"},
        {"transmit off the grid", HEADER + "1,1,150.0,,150.0025,,,,,,\n",
         "plan.csv:2:12: Tx FREQ [MHz]: not on the 5 kHz grid; 150.0 or 150.005 would do"},
        {"no such tone", HEADER + "1,1,150.0,123.4,,,,,,,\n",
         "plan.csv:2:11: Rx TONE [Hz]: no tone of 123.4 Hz in this radio; 123.0 would do"},
        {"a tone named as written", HEADER + "1,1,150.0,,,100.05,,,,,\n",
         "plan.csv:2:13: Tx TONE [Hz]: no tone of 100.05 Hz in this radio; 100.0 would do"},
        {"a tone without transmit", HEADER + "1,1,150.0,,OFF,88.5,,,,,\n",
         "plan.csv:2:16: Tx TONE [Hz]: needs a transmit frequency"},
        {"Tx inh TIMER alone", HEADER + "1,1,150.0,,,,OFF,ON,,,\n",
         "plan.csv:2:18: Tx inh TIMER: needs Tx TIMER ON"},
        {"a switch neither ON nor OFF", HEADER + "1,1,150.0,,,,,,yes,,\n",
         "plan.csv:2:16: BUSY LOCK OUT: ON or OFF expected"},
        {"two priority channels", HEADER + "1,1,150.0,,,,,,,,ON\n2,2,150.0,,,,,,,,ON\n",
         "plan.csv:3:18: PRIORITY: already ON on line 2; one channel has priority"},
        {"UNDEFINED is no new value", HEADER + "1,1,UNDEFINED,,,,,,,,\n",
         "plan.csv:2:5: Rx FREQ [MHz]: UNDEFINED stands only for the base image's channel in this "
         "slot, unchanged"},
        {"a tone code is no new value", HEADER + "1,1,150.0,CODE5A,,,,,,,\n",
         "plan.csv:2:11: Rx TONE [Hz]: a tone code stands only for the base image's channel "
         "in this slot, unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramState s = freshState(c.vRange, rom::ChannelStep::KHZ_5);
        // Some refusals depend on what the slot already holds, so the base plan is imported first
        // and must itself be free of errors.
        if (!c.base.empty()) {
            ASSERT_TRUE(files::applyChannelPlan(c.base, "base.csv", s).empty());
            // The base goes through its bytes: a new state accepts the image, so the plan under
            // test meets a base as read from an image and not the state that the first import
            // worked on.
            program::ProgramState read;
            program::acceptImage(read, s.romImage);
            s = read;
        }
        const std::vector<std::string> errors = apply(c.text, s);
        // This has to come before the checks below, which demand exactly one error and would
        // compare it with a null pointer.
        if (c.error == nullptr) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        // Exactly one error: a fault must not bring others after it. With 680.0 in the U range and
        // Tx FREQ empty, the one message stands at the Tx FREQ column, and nothing is said about
        // the receive frequency. The assertion also guards the index below.
        ASSERT_EQ(errors.size(), 1U) << all;
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST(CsvImport, EveryErrorIsReportedInFileOrder) {
    const std::vector<std::string> errors =
        apply(HEADER + "1,1,150.0025,123.4,,,,,,,\n40,1,150.0,,,,,,,,\n2,1,150.0,,,,,,maybe,,\n");
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    ASSERT_EQ(errors.size(), 4U) << all;
    EXPECT_NE(errors[0].find(":2:5:"), std::string::npos);
    EXPECT_NE(errors[1].find(":2:14:"), std::string::npos);
    EXPECT_NE(errors[2].find(":3:1:"), std::string::npos);
    EXPECT_NE(errors[3].find(":4:16:"), std::string::npos);
}

// Plans for every range and offered step, with and without bank 1, made into images;
// then each image's dump imported onto it, and the plan imported again from scratch.
TEST(CsvImport, DumpOfAnImageImportedOntoItGivesItBack) {
    struct Case {
        const char* name;
        const char* range;
        // Kept as text and turned into a number below. 2.5, 5 and 6.25 are all exact in binary, so
        // the conversion does not round them.
        const char* step;
        // CH NO. 18 is the last channel of bank 0 and 19 the first of bank 1, so the first plan
        // reaches the end of bank 0 and still uses one bank.
        std::string plan;
    } cases[] = {
        {"V 2.5 kHz, one bank", "V", "2.5",
         HEADER + "1,1,150.0025,88.5,,NOTONE,ON,ON,OFF,OFF,OFF\n"
                  "2,4,146.0075,67.0,OFF,NOTONE,OFF,OFF,ON,ON,ON\n"
                  "18,30,166.3425,NOTONE,150.0,250.3,ON,OFF,OFF,OFF,OFF\n"},
        {"V 5 kHz, two banks", "V", "5",
         HEADER + "1,0,150.0,,,,OFF,OFF,OFF,OFF,OFF\n19,40,160.005,103.5,155.0,103.5,ON,OFF,ON,"
                  "OFF,ON\n36,99,282.725,,282.725,,OFF,OFF,OFF,ON,OFF\n"},
        {"V 6.25 kHz, two banks", "V", "6.25",
         HEADER + "5,5,145.0125,,,,,,,,\n20,20,145.00625,71.9,OFF,,,,,,ON\n"},
        {"U 5 kHz, one bank", "U", "5", HEADER + "3,7,450.005,,460.0,82.5,ON,ON,ON,ON,ON\n"},
        {"U 6.25 kHz, two banks", "U", "6.25",
         HEADER + "1,1,450.0125,,,,,,,,\n2,2,864.14375,,OFF,,,,,,\n30,60,470.00625,,,,,,,,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rom::ChannelStep step = rom::stepOfKhz(std::stod(c.step)).value();
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        program::ProgramState made = freshState(c.range == std::string("V"), step);
        const std::vector<std::string> madeErrors =
            files::applyChannelPlan(c.plan, "plan.csv", made);
        ASSERT_TRUE(madeErrors.empty()) << joined(madeErrors);
        // A copy to measure against: everything from here on starts from these bytes and not from
        // the state that made them.
        const rom::RomImage image = made.romImage;
        // The step chosen is the one its divider bytes say, as DATA READ reads it back.
        program::ProgramState read;
        // The new state is given the bytes and nothing else, so its step can come only from them.
        program::acceptImage(read, image);
        EXPECT_EQ(read.stepIndex, step);

        // The plan dump --csv prints of the image, onto the image.
        const std::string dumped = files::planText(files::channelListOfImage(image));
        program::ProgramState onto;
        program::acceptImage(onto, image);
        const std::vector<std::string> backErrors =
            files::applyChannelPlan(dumped, "dumped.csv", onto);
        ASSERT_TRUE(backErrors.empty()) << joined(backErrors);
        // Equality of the whole image covers the bytes a plan has no column for, as well as the
        // channels.
        EXPECT_EQ(onto.romImage, image);
        // The expected bank use is read off the plan's text. The line end before the number ties
        // the match to CH NO.: in "18,30,166.3425" the 30 is a CH IND and does not count. A new
        // case that uses bank 1 without CH NO. 19, 20 or 30 needs its number added here.
        EXPECT_EQ(rom::bank1InUse(image), c.plan.find("\n19,") != std::string::npos ||
                                              c.plan.find("\n20,") != std::string::npos ||
                                              c.plan.find("\n30,") != std::string::npos);
    }
}

// A channel the screens cannot enter (a 2.5 kHz record whose reference reads 0, a tone
// code no row has, the spare flag) comes back as it was when its row is left as dumped.
TEST(CsvImport, AChannelLeftAsDumpedKeepsItsBytes) {
    program::ProgramState s = freshState(true, rom::ChannelStep::KHZ_2_5);
    // 0x5A is the tone code that the dump shows as CODE5A, and the last byte, 0x21, has the spare
    // flag 0x20 set beside 0x01.
    rom::ChannelRecord odd = {0x00, 0x00, 0x75, 0x30, 0x27, 0x60,
                              0xEA, 0x30, 0x5A, 0xC0, 0x7F, 0x21};
    // Slots count from 0, so this is CH NO. 3.
    rom::writeRecord(s.romImage, 2, odd);
    // The record was written straight into the image, not entered by an import, so the rest of a
    // one-bank image is completed by hand: first the mark, then the copy in bank 1.
    s.romImage.headerByte(rom::header::ID) = rom::IMAGE_ID;
    // This comes after the record and the mark, so that bank 1 repeats both. Copied earlier, it
    // would differ from bank 0 and no longer be the copy that one bank in use means.
    s.romImage.bank[1] = s.romImage.bank[0];
    const std::string csv = files::planText(files::channelListOfImage(s.romImage));
    // Both words must be in the dump, or the import below would not meet the values it refuses
    // from anyone but the base's own channel.
    ASSERT_NE(csv.find("UNDEFINED"), std::string::npos) << csv;
    ASSERT_NE(csv.find("CODE5A"), std::string::npos) << csv;

    program::ProgramState onto;
    // The base must hold the odd channel: UNDEFINED and CODE5A are accepted only as that slot's
    // channel left unchanged, and onto a fresh state they are errors.
    program::acceptImage(onto, s.romImage);
    const std::vector<std::string> errors = files::applyChannelPlan(csv, "plan.csv", onto);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    EXPECT_EQ(rom::readRecord(onto.romImage, 2), odd);
}

// With one bank in use, bank 1 holds bank 0 again: CH 19's bytes there are CH 1's. A row
// for CH 19 showing what CH 1 shows is entered, never taken for CH 1's record, its spare
// flag bit included.
TEST(CsvImport, ChannelNineteenOntoAOneBankBaseIsNotChannelOne) {
    // The row without CH NO. and CH IND, so that CH 1 and CH 19 can be given the very same values.
    const std::string row = "150.00000,NOTONE,150.00000,NOTONE,ON,ON,ON,ON,OFF\n";
    program::ProgramState made = freshState(true, rom::ChannelStep::KHZ_5);
    ASSERT_TRUE(files::applyChannelPlan(HEADER + "1,1," + row, "one.csv", made).empty());
    rom::RomImage oneBank = made.romImage;
    // The case rests on this: only with one bank in use are CH 19's bytes a copy of CH 1's and not
    // a channel.
    ASSERT_FALSE(rom::bank1InUse(oneBank));
    // Record byte 11 holds the switches; 0x20 is the spare flag no screen sets.
    for (int bank = 0; bank < rom::BANK_COUNT; ++bank)
        oneBank.at(bank, rom::recordByteOffset(0, 11)) |= 0x20;

    const std::string plan = HEADER + "1,1," + row + "19,19," + row;
    program::ProgramState onto;
    program::acceptImage(onto, oneBank);
    const std::vector<std::string> errors = files::applyChannelPlan(plan, "plan.csv", onto);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    // The same plan onto a state with no channels shows what CH 19 gets when it is simply entered,
    // without the spare flag.
    program::ProgramState fresh = freshState(true, rom::ChannelStep::KHZ_5);
    ASSERT_TRUE(files::applyChannelPlan(plan, "plan.csv", fresh).empty());
    // Had CH 19 been matched with the bytes in its slot, 0x20 would have been kept and the two
    // records would differ. CH 1, whose row does show the base's channel, has to keep the flag.
    EXPECT_EQ(rom::readRecord(onto.romImage, 18), rom::readRecord(fresh.romImage, 18));
    EXPECT_EQ(rom::readRecord(onto.romImage, 0), rom::readRecord(oneBank, 0))
        << "CH 1 is kept as it was";
}

}  // namespace
