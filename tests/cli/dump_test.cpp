// The image dump: a whole session's image file as a person and a spreadsheet see it,
// hand-made records decoded as the CH DATA screen shows them, and the files it refuses.
#include "cli/dump.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "channels/channel_screen.h"
#include "channels/channel_store.h"
#include "cli/exit_status.h"
#include "menu/main_menu.h"
#include "platform/image_file_link.h"
#include "rom/image.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace {

using testing_support::TempDir;

using testing_support::TestProgram;
namespace key = testing_support::key;
using namespace rom;

// A private directory for the test's files, removed with everything in it.

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper only; the calling test goes on, with a
    // failure recorded.
    ASSERT_NE(f, nullptr) << path;
    // An empty vector may have a null data pointer, so the write is skipped. The file is still
    // created, with 0 bytes, which the empty file case relies on.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<std::uint8_t> fileBytes(const RomImage& rom) {
    // Bank 0 comes first, so a header offset is also the offset in the file, and any byte lies at
    // bank * 256 + offset. The tests that change single bytes of the file count on this.
    std::vector<std::uint8_t> bytes(rom.bank[0].begin(), rom.bank[0].end());
    bytes.insert(bytes.end(), rom.bank[1].begin(), rom.bank[1].end());
    return bytes;
}

struct DumpRun {
    // No dump has run yet; the -1 is replaced by the status that dumpImageFile() returns.
    int status = -1;
    std::string out, err;
};

// Without a stream from the caller, standard output is collected in memory and returned in out. A
// caller's own stream is used as it is: it stays open, the caller closes it, and out stays empty.
// Error text is collected either way.
DumpRun dump(const std::string& path, bool csv, std::FILE* out = nullptr) {
    DumpRun run;
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* outStream = out != nullptr ? out : open_memstream(&outText, &outSize);
    std::FILE* errStream = open_memstream(&errText, &errSize);
    run.status = cli::dumpImageFile(path, csv, outStream, errStream);
    // Closing the memory streams is what makes their buffers and sizes final, so it must come
    // before the two assign() calls. The buffers belong to this function and are freed below;
    // freeing a null outText does nothing.
    if (out == nullptr) std::fclose(outStream);
    std::fclose(errStream);
    if (outText != nullptr) run.out.assign(outText, outSize);
    run.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // A final newline gives no extra element, while an empty line in the middle is kept as an
    // empty string. Whether the last line ended in a newline can't be told from the result.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // Splits at every comma and knows no quoting. An empty field at the very end of the line would
    // be lost, so a row must end in a filled column, as PRIORITY with its ON or OFF does.
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    // A field of blanks alone has no first character to cut from; without this return, substr()
    // would throw on npos.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// ---------------------------------------------------------------------------------------
// A technician's session on the real main menu: V, 2.5 kHz, every setting changed from
// its default, CH NO. 1 and CH NO. 19 stored, DATA TRANSFER into an image file, END.

std::vector<int> keys(std::initializer_list<std::vector<int>> groups) {
    std::vector<int> codes;
    // Every element is a group of key codes, so single keys, typed texts and repeated keys can
    // stand side by side in one list and come out in the order written.
    for (const auto& g : groups) codes.insert(codes.end(), g.begin(), g.end());
    return codes;
}

std::vector<int> entry(const std::string& text) {
    return keys({key::text(text), key::Enter});
}

std::vector<int> sessionKeys() {
    using key::Down, key::Enter, key::Esc, key::Left, key::Right;
    // The script runs blind: each group relies on the cursor being where the group before left it.
    // One key too many or too few shifts the meaning of everything after it, so a change to a menu
    // row or its default needs a matching change here.
    return keys({
        Enter, Right, Enter,                         // FREQ RANGE V
        Right, Enter, Enter,                         // MINIMUM CH STEP 2.5
        Right, Enter, Right, Enter, Right, Enter,    // BATTERY SAVE ON, SAVE ON TIME 850
        Right, Enter, Right, Enter,                  // TIME OUT TIMER 1.0 min
        Right, Enter, Left, Enter,                   // SCAN RESUME 2.2 s
        Right, Enter, key::repeat(Right, 3), Enter,  // SCAN SPEED 100
        Right, Enter, Right, Enter, Enter,           // DW PAUSE BUSYCH, 10.0 s
        Right, Enter, Right, Enter, Enter,           // NO TONE DELAY ON, 50 ms
        Right, Enter, Right, Enter, Right, Enter,    // AUTO RESET ON, 4 s
        Right, Enter, Enter,                         // CH DATA, overview on CH NO. 1
        // CH NO. 1: Rx 150.0025 with 88.5 Hz, Tx the same frequency, PRIORITY on.
        Down, Enter, entry("150.0025"), Right, Enter, key::repeat(Right, 7), Enter, Left, Down,
        Enter, Enter, Down, Down, Down, Enter, Right, Enter, Right, Enter,
        // CH NO. 19 (bank 1): Rx 146.52, Tx 147.12 with the tone the Tx TONE field opens
        // on (the row last chosen for a receive tone), Tx TIMER on.
        Enter, key::repeat(Right, 17), Enter, Down, Enter, entry("146.52"), Down, Enter,
        entry("147.12"), Right, Enter, Enter, Left, Down, Enter, Right, Enter, Down, Down, Right,
        Enter, Esc, Esc,                           // leave CH DATA and the overview
        Right, Enter, Enter, key::text("x"), Esc,  // DATA TRANSFER: two passes, then Esc
        Right, Right, Enter,                       // END
    });
}

// Runs the whole session in its constructor and leaves the image file behind for the tests. The
// order of the members is needed: image is a path in dir, fileLink is built from image, and
// program is built from the parts of t and from fileLink. Members are destroyed in reverse order,
// so dir goes last. Tests check status before they use the file.
struct Session {
    TempDir dir;
    std::string image = dir.file("session.rom");
    TestProgram t;
    platform::ImageFileLink fileLink{image};
    program::Program program{t.state,  t.console,    t.keys,  t.speaker,
                             t.pauses, t.linkPauses, fileLink};
    int status = -1;

    Session() {
        t.keys.add(sessionKeys());
        // The program handed to the callback is ignored in favour of the member, because only the
        // member is built with the image file link. If the menu never returns a status, status
        // stays -1 and the tests stop at their first assertion.
        t.run([&](program::Program&) { status = menu::runMainMenu(program); });
    }

    // The CH DATA screen's field texts for channel index c, from the session's image.
    std::vector<std::string> screenFields(int c) {
        // The index counts from 0 across both banks: 0 is CH NO. 1, and 18 is CH NO. 19, the first
        // slot of bank 1.
        t.state.workValues.currentChannel() = static_cast<std::int16_t>(c);
        t.state.workValues.editState() = 0;
        channels::drawChannelScreen(program);
        channels::loadChannel(program);
        // The fields are read left then right, row by row, which is the column order of the CSV.
        // That lets the caller compare the result with a split CSV row directly.
        return {trim(t.text(30, 8, 4)),  trim(t.text(60, 8, 4)),  trim(t.text(30, 11, 9)),
                trim(t.text(60, 11, 8)), trim(t.text(30, 13, 9)), trim(t.text(60, 13, 8)),
                trim(t.text(30, 15, 7)), trim(t.text(60, 15, 7)), trim(t.text(30, 17, 7)),
                trim(t.text(60, 17, 7)), trim(t.text(30, 19, 7))};
    }
};

TEST(Dump, SessionImageShowsTheMenuSettingsAndTheStoredChannels) {
    Session s;
    ASSERT_EQ(s.status, 0) << s.t.screenDump();
    // Leftover keys would mean that the menu ended before the script did, so that the image might
    // lack some of the settings.
    ASSERT_EQ(s.t.keys.remaining(), 0u);

    const DumpRun run = dump(s.image, false);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> out = lines(run.out);
    const std::vector<std::string> head = {
        "IMAGE FILE       " + s.image,
        "FREQ RANGE       V",
        "MINIMUM CH STEP  2.5 [KHz]",
        "BATTERY SAVE     ON",
        "TIME OUT TIMER   1.0 [min]",
        "SCAN RESUME      2.2 [sec]",
        "SCAN SPEED       100 [msec]",
        "DW PAUSE         BUSYCH",
        "NO TONE DELAY    ON",
        "AUTO RESET       ON",
        "CH DATA          2",
        "BANK 1           in use",
        "BATTERY SAVE ON TIME      850 ms",
        "BATTERY SAVE OFF TIME     200 ms",
        "BATTERY SAVE RESUME TIME  6 s",
        "Tx TIME                   1.0 min",
        "Tx inh TIME               6 s",
        "PRI DELAY TIME            10.0 s",
        "NO TONE DELAY TIME        50 ms",
        "AUTO RESET TIME           4 s",
        "PRIORITY CHANNEL          CH 1",
        "",
        "CH NO. CH IND   Rx FREQ Rx TONE   Tx FREQ Tx TONE TIMER INHIB  BUSY CTCSS   PRI",
    };
    // Guards the indexing below, which reads the lines at head.size() and head.size() + 1. A
    // shorter dump ends the test here with its text shown.
    ASSERT_GE(out.size(), head.size() + 2) << run.out;
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(out[i], head[i]) << "line " << i;
    // Every line fits an 80-column terminal.
    for (const std::string& line : out) {
        // The first line carries the path of the temporary directory, whose length the dump can't
        // control, so it is left out of the width check.
        if (line.rfind("IMAGE FILE", 0) != 0) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    EXPECT_EQ(out[head.size()],
              "     1      1 150.00250    88.5 150.00250  NOTONE   OFF   OFF   OFF   OFF    ON");
    EXPECT_EQ(out[head.size() + 1],
              "    19     19 146.52000  NOTONE 147.12000    88.5    ON   OFF   OFF   OFF   OFF");
    // Every byte the program wrote is one the values give back: no byte shows in hex.
    EXPECT_EQ(out.size(), head.size() + 5) << run.out;
    // The legend closes the dump. With the size check above, two channel rows and three closing
    // lines follow the head, so a line for an unexplained byte would show up as a wrong count.
    EXPECT_EQ(out.back(), "BUSY = BUSY LOCK OUT, CTCSS = CTCSS BUSY LOCK OUT, PRI = PRIORITY.");
}

TEST(Dump, CsvRowsAreWhatTheChDataScreenShows) {
    Session s;
    ASSERT_EQ(s.status, 0) << s.t.screenDump();

    const DumpRun run = dump(s.image, true);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    // One header row and the two stored channels; empty slots get no row. The indexing of out
    // below depends on this count.
    ASSERT_EQ(out.size(), 3u) << run.out;
    EXPECT_EQ(out[0],
              "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
              "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY");
    EXPECT_EQ(out[1], "1,1,150.00250,88.5,150.00250,NOTONE,OFF,OFF,OFF,OFF,ON");

    // The same channels loaded on the CH DATA screen of the program that stored them.
    const struct {
        const char* name;
        int index;
        std::size_t row;
    } channels[] = {{"CH NO. 1", 0, 1}, {"CH NO. 19 in bank 1", 18, 2}};
    for (const auto& c : channels) {
        SCOPED_TRACE(c.name);
        // Two separate paths are compared here: the dump's decoding of the file, and the channel
        // screen working on the state of the program that wrote the file.
        EXPECT_EQ(csvFields(out[c.row]), s.screenFields(c.index)) << s.t.screenDump();
    }
}

// ---------------------------------------------------------------------------------------
// Hand-made images: one header, one or two records, and the CSV rows they must give.

struct ImageBuilder {
    // Starts blank, without the image mark or a range. The constructor adds both, as the dump
    // refuses a file that lacks either.
    RomImage rom = blankImage();

    // Sets the least a file needs to be accepted, in bank 0 only. As the CH IND numbers run 1..18
    // in bank 0 and 19..36 in bank 1, the banks differ from the start, and the image counts as a
    // two-bank one until oneBank() is called.
    ImageBuilder(std::uint8_t range, std::uint8_t stepByte) {
        rom.headerByte(header::ID) = IMAGE_ID;
        rom.headerByte(header::RANGE) = range;
        rom.headerByte(header::REF_DIVIDER_LOW) = stepByte;
        // The CH IND numbers a transfer writes into each bank.
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            rom.at(0, chIndOffset(e)) = static_cast<std::uint8_t>(e + 1);
            rom.at(1, chIndOffset(e)) = static_cast<std::uint8_t>(SLOTS_PER_BANK + e + 1);
        }
    }
    // The index c counts from 0 over both banks, so 0..17 lie in bank 0 and 18..35 in bank 1. It
    // returns the builder itself, so that calls can be chained.
    ImageBuilder& record(int c, const ChannelRecord& r) {
        writeRecord(rom, c, r);
        return *this;
    }
    ImageBuilder& byte(int bank, int offset, std::uint8_t value) {
        rom.at(bank, offset) = value;
        return *this;
    }
    // Bank 0 twice, as a one-bank transfer leaves the image file.
    ImageBuilder& oneBank() {
        // Call this last. It copies bank 0 as it stands, so a later byte() or record() would make
        // the banks differ again, and whatever was put in bank 1 before is lost.
        rom.bank[1] = rom.bank[0];
        return *this;
    }
};

// 150 MHz both ways with a 67.0 Hz receive tone, as the cases below expect. This holds for range V
// with step byte 0x60, the pair it is used with throughout this file.
constexpr ChannelRecord V150 = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01};

TEST(Dump, RecordsDecodeAsTheChannelLoadDecodesThem) {
    const std::string header =
        "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],"
        "Tx TONE [Hz],Tx TIMER,Tx inh TIMER,BUSY LOCK OUT,"
        "CTCSS BUSY LOCK OUT,PRIORITY";
    struct Case {
        const char* name;
        // Returns the builder by value. The chained calls give a reference to a temporary, and the
        // lambdas copy it on return, before that temporary is gone.
        std::function<ImageBuilder()> image;
        std::vector<std::string> rows;
    } cases[] = {
        {"V 5 kHz, 150 MHz both ways, 67.0 Hz receive tone",
         [] { return ImageBuilder(RANGE_V, 0x60).record(0, V150).oneBank(); },
         {"1,1,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"U 6.25 kHz, 450.0125 MHz both ways",
         [] {
             // Without oneBank() the banks differ, so bank 1 is in use. It holds no stored
             // channel, though, and so adds no row.
             return ImageBuilder(RANGE_U, 0x80)
                 .record(2,
                         {0x00, 0x00, 0xFD, 0x2A, 0x00, 0x01, 0x19, 0x42, 0xC0, 0x38, 0x00, 0x01});
         },
         {"3,3,450.01250,NOTONE,450.01250,88.5,OFF,OFF,OFF,OFF,OFF"}},
        {"every flag on, priority from header byte 10, an unknown tone code kept by value",
         [] {
             // 0x3F sets bits 0 to 5, among them the four switches, which are bits 1 to 4. The
             // priority is not in the record: header byte 10 holds the channel number 5, which
             // matches index 4. A tone code of no known tone appears as CODE and its hex value.
             ChannelRecord r = V150;
             r[8] = 0x01;
             r[11] = 0x3F;
             return ImageBuilder(RANGE_V, 0x60)
                 .record(4, r)
                 .byte(0, header::PRIORITY_CHANNEL, 5)
                 .oneBank();
         },
         {"5,5,150.00000,CODE01,150.00000,NOTONE,ON,ON,ON,ON,ON"}},
        {"no transmit frequency: OFF and NOTONE, the switches still from the flags",
         [] {
             // EMPTY_MARKER in byte 5 says that there is no transmit frequency. Byte 9 still holds
             // 0x38, the code shown as 88.5 elsewhere, and the row must say NOTONE all the same.
             // Flag 0x08 is BUSY LOCK OUT, which stays ON.
             ChannelRecord r = V150;
             r[4] = 0x00, r[5] = EMPTY_MARKER, r[6] = 0x00, r[7] = 0x00, r[9] = 0x38;
             r[11] = 0x08;
             return ImageBuilder(RANGE_V, 0x60).record(0, r).oneBank();
         },
         {"1,1,150.00000,67.0,OFF,NOTONE,OFF,OFF,ON,OFF,OFF"}},
        {"V 2.5 kHz, per-channel reference 1958",
         [] {
             // Bytes 0 and 1 are 0x1E98 = 7832, four times the reference of 1958. The two cases
             // after this one vary the same bytes.
             return ImageBuilder(RANGE_V, 0x01)
                 .record(0,
                         {0x1E, 0x98, 0xEC, 0x97, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00});
         },
         {"1,1,150.00250,NOTONE,OFF,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"V 2.5 kHz with a reference of 0: no frequency can be computed",
         [] {
             // 0x0001 is less than four, so the reference comes to 0. Dividing by it must be
             // avoided; the row says UNDEFINED and its other columns are still decoded.
             return ImageBuilder(RANGE_V, 0x01)
                 .record(0,
                         {0x00, 0x01, 0xEC, 0x97, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x7F, 0x00});
         },
         {"1,1,UNDEFINED,NOTONE,OFF,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"V 2.5 kHz, reference 1 and divider 32768: too large a frequency to count",
         [] {
             // 0x0005 gives a reference of 1. The quotient is then too large to hold, and it has
             // to end in UNDEFINED, not in a wrapped number that looks like a frequency.
             return ImageBuilder(RANGE_V, 0x01)
                 .record(0,
                         {0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00})
                 .oneBank();
         },
         {"1,1,UNDEFINED,NOTONE,OFF,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"the CH IND numbers come from the image",
         [] {
             // The slot keeps its place as CH NO. 2 while its CH IND reads 42, which shows that
             // the second column is taken from the image and not counted.
             return ImageBuilder(RANGE_V, 0x60)
                 .record(1, V150)
                 .byte(0, chIndOffset(1), 42)
                 .oneBank();
         },
         {"2,42,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"equal banks: bank 1 is not in use, its copy of the records is not listed",
         [] { return ImageBuilder(RANGE_V, 0x60).record(0, V150).oneBank(); },
         {"1,1,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"banks that differ: bank 1's channels with its own CH IND numbers",
         [] {
             // Index 18 + 17 = 35 is CH NO. 36, the last slot of bank 1. Its CH IND is changed at
             // slot 17 of bank 1 to 77, so a dump that took the number from bank 0 would print 18.
             return ImageBuilder(RANGE_V, 0x60)
                 .record(0, V150)
                 .record(18 + 17, V150)
                 .byte(1, chIndOffset(17), 77);
         },
         {"1,1,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF",
          "36,77,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF"}},
        {"no stored channel: the header row alone",
         [] { return ImageBuilder(RANGE_U, 0x80).oneBank(); },
         {}},
    };
    TempDir dir;
    const std::string path = dir.file("hand.rom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, fileBytes(c.image().rom));
        const DumpRun run = dump(path, true);
        // The assertion is fatal, so the first case whose dump fails ends the loop; a wrong row
        // further down only records a failure and the next case runs.
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> expected = {header};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(lines(run.out), expected);
    }
}

TEST(Dump, SettingsAreTheRestoredMenuTexts) {
    // Header bytes the editors never write: the menu shows what the restore makes of
    // them, and where it keeps a default the dump says so.
    struct Case {
        const char* name;
        // Offset and value pairs laid over a range U header with the 6.25 kHz step byte. Bytes not
        // named here keep what blankImage() gave them.
        std::vector<std::pair<int, std::uint8_t>> header;
        std::vector<std::string> settings;  // FREQ RANGE .. AUTO RESET
    } cases[] = {
        {"restored texts, the shifted SCAN RESUME and an OFF time-out timer",
         {{header::REF_DIVIDER_LOW, 0xE0},
          {header::SAVE_OFF_TIME, 24},
          {header::SAVE_ON_TIME, 98},
          {header::TX_TIME, 0},
          {header::SCAN_RESUME, 255},
          {header::SCAN_SPEED_AUTO_RESET, 0x3C},
          {header::DW_PAUSE, 0x21},
          {header::NO_TONE_DELAY, 6}},
         {"FREQ RANGE       U", "MINIMUM CH STEP  25 [KHz]", "BATTERY SAVE     ON",
          "TIME OUT TIMER   OFF", "SCAN RESUME      25.5 [sec]", "SCAN SPEED       100 [msec]",
          "DW PAUSE         PRICH", "NO TONE DELAY    ON", "AUTO RESET       ON"}},
        {"bytes no setting value gives: the range's defaults, each with a note",
         {{header::REF_DIVIDER_LOW, 0x40},
          {header::TX_TIME, 20},
          {header::TX_INHIBIT_TIME, 3},
          {header::SCAN_SPEED_AUTO_RESET, 0x07},
          {header::DW_PAUSE, 0x22}},
         {"FREQ RANGE       U",
          "MINIMUM CH STEP  5 [KHz]  (byte 2 0x40 is no known value; the menu shows its default)",
          "BATTERY SAVE     OFF",
          "TIME OUT TIMER   0.5 [min]  (byte 6 0x14 is no known value; the menu shows its default)",
          "SCAN RESUME      0.0 [sec]",
          "SCAN SPEED       50 [msec]  (byte 9 low nibble 0x07 is no known value; the menu shows "
          "its default)",
          "DW PAUSE         PRICH  (byte 0 0x22 is no known value; the menu shows its default)",
          "NO TONE DELAY    OFF", "AUTO RESET       OFF"}},
        // Byte 6 runs 15, 30, .., 255 (0.5 .. 8.5 min), byte 7 1..250 (2 .. 500 s); the
        // restore looks at byte 7 only when byte 6 is not 0 (OFF).
        {"the longest time-out, 8.5 min, with a Tx inh TIME byte above 250",
         {{header::TX_TIME, 255},
          {header::TX_INHIBIT_TIME, 251},
          {header::SCAN_SPEED_AUTO_RESET, 0x04},
          {header::DW_PAUSE, 0x21}},
         {"FREQ RANGE       U", "MINIMUM CH STEP  6.25 [KHz]", "BATTERY SAVE     OFF",
          "TIME OUT TIMER   8.5 [min]  (byte 7 0xFB is no known value; Tx inh TIME keeps its "
          "default)",
          "SCAN RESUME      0.0 [sec]", "SCAN SPEED       30 [msec]", "DW PAUSE         PRICH",
          "NO TONE DELAY    OFF", "AUTO RESET       OFF"}},
        {"a time-out off the grid and a Tx inh TIME byte of 0",
         {{header::TX_TIME, 0xF1},
          {header::TX_INHIBIT_TIME, 0},
          {header::SCAN_SPEED_AUTO_RESET, 0x04},
          {header::DW_PAUSE, 0x21}},
         {"FREQ RANGE       U", "MINIMUM CH STEP  6.25 [KHz]", "BATTERY SAVE     OFF",
          "TIME OUT TIMER   0.5 [min]  (byte 6 0xF1 is no known value; the menu shows its "
          "default)  (byte 7 0x00 is no known value; Tx inh TIME keeps its default)",
          "SCAN RESUME      0.0 [sec]", "SCAN SPEED       30 [msec]", "DW PAUSE         PRICH",
          "NO TONE DELAY    OFF", "AUTO RESET       OFF"}},
        {"timer OFF: byte 7 is not looked at",
         {{header::TX_TIME, 0},
          {header::TX_INHIBIT_TIME, 0},
          {header::SCAN_SPEED_AUTO_RESET, 0x04},
          {header::DW_PAUSE, 0x21}},
         {"FREQ RANGE       U", "MINIMUM CH STEP  6.25 [KHz]", "BATTERY SAVE     OFF",
          "TIME OUT TIMER   OFF", "SCAN RESUME      0.0 [sec]", "SCAN SPEED       30 [msec]",
          "DW PAUSE         PRICH", "NO TONE DELAY    OFF", "AUTO RESET       OFF"}},
    };
    TempDir dir;
    const std::string path = dir.file("settings.rom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder b(RANGE_U, 0x80);
        // Written to bank 0 only; oneBank() below brings bank 1 into line, so that the dump says
        // "not in use" for it.
        for (const auto& [offset, value] : c.header) b.byte(0, offset, value);
        writeBytes(path, fileBytes(b.oneBank().rom));
        const DumpRun run = dump(path, false);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> expected = {"IMAGE FILE       " + path};
        expected.insert(expected.end(), c.settings.begin(), c.settings.end());
        for (const char* line : {"CH DATA          0", "BANK 1           not in use"}) {
            expected.emplace_back(line);
        }
        std::vector<std::string> head = lines(run.out);
        // Only the opening lines are compared: the file name, nine settings and two counts, twelve
        // in all. Taking the smaller size keeps a short dump short, as resize() would otherwise
        // pad it with empty lines. It then fails the comparison with the text shown.
        head.resize(std::min(head.size(), expected.size()));
        EXPECT_EQ(head, expected) << run.out;
        // The two newlines in front demand an empty line before the sentence that stands in place
        // of the channel table.
        EXPECT_NE(run.out.find("\n\nNo channels stored.\n"), std::string::npos) << run.out;
    }
}

// An empty channel's CH IND is noted only where the start-up numbering and CH STORE's
// renumbering would not have left it: one past the slot before, 0 on every slot past 99.
TEST(Dump, AnEmptyChannelsChIndIsNotedOnlyWhereNoRenumberingLeftIt) {
    struct Case {
        const char* name;
        // The first slots' numbers as the case gives them. In {1, 42} followed by 43, only CH 2 is
        // noted: 42 is not one past 1, but 43 is one past 42, so the slots after it count as
        // properly numbered.
        std::vector<int> numbers;  // CH 1, CH 2, ...
        int thenFrom;              // the slots after count on from this (0 past 99)
        std::vector<std::string> notes;
    } cases[] = {
        {"CH 1 stored as 5, the empty ones renumbered after it", {5}, 6, {}},
        {"98 and 99, then 0 on every slot past 99", {98, 99}, 100, {}},
        {"0 where 99 follows 98", {98, 0}, 1, {"CH 2  CH IND              0  (an empty channel)"}},
        {"a number nobody gave", {1, 42}, 43, {"CH 2  CH IND              42  (an empty channel)"}},
    };
    TempDir dir;
    const std::string path = dir.file("numbers.rom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder b(RANGE_V, 0x60);
        // CH 1 is the one stored channel, so its own number is never noted as an empty channel's,
        // and the slots after it have a number to follow.
        b.record(0, V150);
        std::vector<int> numbers = c.numbers;
        // Fills the list up to the 18 slots of a bank. Starting at 100, n is past the highest CH
        // IND at once and every further slot gets 0; starting at 6, the slots get 6, 7 and so on
        // up to 22.
        for (int n = c.thenFrom; numbers.size() < SLOTS_PER_BANK; ++n) {
            numbers.push_back(n > HIGHEST_CH_IND ? 0 : n);
        }
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            b.byte(0, chIndOffset(e),
                   static_cast<std::uint8_t>(numbers[static_cast<std::size_t>(e)]));
        }
        writeBytes(path, fileBytes(b.oneBank().rom));
        const DumpRun run = dump(path, false);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> notes;
        // The rest of the dump is left aside here, so the test fails only on a missing, extra or
        // wrongly worded note.
        for (const std::string& line : lines(run.out)) {
            if (line.find("(an empty channel)") != std::string::npos) notes.push_back(line);
        }
        EXPECT_EQ(notes, c.notes) << run.out;
    }
}

// ---------------------------------------------------------------------------------------
// Files that are no image: one line on stderr naming the file and the reason, and the
// status of the exit status table: 3 for a file that cannot be used, 6 for no image.

TEST(Dump, RefusesWhatIsNoImageFile) {
    TempDir dir;
    const RomImage good = ImageBuilder(RANGE_V, 0x60).record(0, V150).rom;
    const auto withByte = [&](int offset, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = fileBytes(good);
        // A header offset can be used on the file's bytes directly, as bank 0 comes first. at()
        // throws on an offset outside the file instead of writing past its end.
        bytes.at(static_cast<std::size_t>(offset)) = value;
        return bytes;
    };
    struct Case {
        const char* name;
        // Called inside the loop, so each file is made just before its dump and not while the
        // table is being built.
        std::function<std::string()> make;  // returns the path to dump
        const char* reason;
        // The status for a file that can't be used at all. The cases with the right size but a
        // wrong mark or range name the other status themselves.
        int status = cli::STATUS_PORT_OR_FILE;
    } cases[] = {
        {"missing file", [&] { return dir.file("missing.rom"); }, "No such file or directory"},
        {"a directory", [&] { return dir.file(""); }, ": not a regular file but a directory"},
        // Opening a FIFO for reading waits for a writer: the dump must refuse it at once.
        {"a named pipe",
         [&] {
             ::mkfifo(dir.file("pipe.rom").c_str(), 0600);
             return dir.file("pipe.rom");
         },
         "pipe.rom: not a regular file but a named pipe"},
        {"a device", [] { return std::string("/dev/null"); },
         "/dev/null: not a regular file but a character device"},
        {"empty file",
         [&] {
             writeBytes(dir.file("empty.rom"), {});
             return dir.file("empty.rom");
         },
         "0 bytes, not 512"},
        {"one bank only (256 bytes)",
         [&] {
             std::vector<std::uint8_t> bytes = fileBytes(good);
             // Keeps bank 0 with its valid mark and range, so the size alone is the reason for
             // refusal.
             bytes.resize(256);
             writeBytes(dir.file("short.rom"), bytes);
             return dir.file("short.rom");
         },
         "256 bytes, not 512"},
        {"one byte too many",
         [&] {
             std::vector<std::uint8_t> bytes = fileBytes(good);
             // A reader that stops after 512 bytes would miss this one, so the true length has to
             // be found out.
             bytes.push_back(0);
             writeBytes(dir.file("long.rom"), bytes);
             return dir.file("long.rom");
         },
         "513 bytes, not 512"},
        {"no image mark",
         [&] {
             writeBytes(dir.file("noid.rom"), withByte(header::ID, 0x00));
             return dir.file("noid.rom");
         },
         "no image mark: byte 15 is 0x00, not 0xAA", cli::STATUS_NOT_AN_IMAGE},
        {"range byte 0: no range was chosen",
         [&] {
             writeBytes(dir.file("norange.rom"), withByte(header::RANGE, 0x00));
             return dir.file("norange.rom");
         },
         "no known frequency range: byte 14 is 0x00", cli::STATUS_NOT_AN_IMAGE},
        {"range byte of neither range",
         [&] {
             writeBytes(dir.file("badrange.rom"), withByte(header::RANGE, 0x82));
             return dir.file("badrange.rom");
         },
         "no known frequency range: byte 14 is 0x82", cli::STATUS_NOT_AN_IMAGE},
    };
    ::alarm(20);  // an open() that blocks ends the run instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        // Both formats must refuse alike and print nothing on standard output, not even the CSV
        // header row, which a spreadsheet would take for an empty list.
        for (bool csv : {false, true}) {
            const DumpRun run = dump(path, csv);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
            EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
    }
    ::alarm(0);
}

// A file name is printed with its control characters escaped, in the listing and in
// every message, so a name holding an escape sequence cannot drive the terminal.
TEST(Dump, FileNamesAreShownEscaped) {
    TempDir dir;
    // Holds an escape sequence, a bell, a newline and a two-byte UTF-8 letter. The first three
    // must be escaped, and the letter must pass unchanged.
    const std::string raw = "radio\033]0;owned\007\n\xc3\xa9.rom";
    const std::string shown = "radio\\x1b]0;owned\\x07\\x0a\xc3\xa9.rom";  // é is kept
    const std::string good = dir.file(raw);
    writeBytes(good, fileBytes(ImageBuilder(RANGE_V, 0x60).record(0, V150).rom));
    std::vector<std::uint8_t> noMark = fileBytes(ImageBuilder(RANGE_V, 0x60).rom);
    // This file reaches the check of the mark, so its message comes from another point than those
    // for the missing file and the directory.
    noMark.at(header::ID) = 0;
    const std::string bad = dir.file("bad\033[2J" + raw);
    writeBytes(bad, noMark);

    const DumpRun listed = dump(good, false);
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(lines(listed.out).at(0), "IMAGE FILE       " + dir.file(shown));
    struct Case {
        const char* name;
        std::string path;
        int status;
    } refused[] = {
        {"missing", dir.file("gone\033[2J" + raw), cli::STATUS_PORT_OR_FILE},
        {"no image mark", bad, cli::STATUS_NOT_AN_IMAGE},
        {"a directory", dir.file("") + "\033[2J", cli::STATUS_PORT_OR_FILE},
    };
    ::mkdir(refused[2].path.c_str(), 0700);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const DumpRun run = dump(c.path, false);
        EXPECT_EQ(run.status, c.status);
        // The names built from raw contain a newline, so an unescaped name would split the message
        // in two.
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.find('\033'), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\\x1b[2J"), std::string::npos) << run.err;
    }
    // The first line was compared above; this covers the whole listing, in case the name is
    // printed a second time.
    EXPECT_EQ(listed.out.find('\033'), std::string::npos);
    EXPECT_EQ(listed.out.find('\007'), std::string::npos);
}

TEST(Dump, OutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    const std::string path = dir.file("good.rom");
    writeBytes(path, fileBytes(ImageBuilder(RANGE_V, 0x60).record(0, V150).rom));
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    // The dump writes to the caller's stream, so run.out stays empty and only the status and the
    // error text can be checked. A failed write gives STATUS_PORT_OR_FILE here, where the diff
    // command gives STATUS_USAGE.
    const DumpRun run = dump(path, false, full);
    std::fclose(full);
    EXPECT_EQ(run.status, cli::STATUS_PORT_OR_FILE);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The dump tells every two images apart: a flip of any bit of any of the 512 bytes gives
// a dump unlike the image's own and unlike every other flip's, also where the radio would
// not notice (bank 1's copy of the header, the bytes of no CH IND entry, flag bits 6-7).

TEST(Dump, EveryBitOfEveryByteShows) {
    // Kept alive for the whole test, since the image file lies in the session's temporary
    // directory.
    Session session;
    ASSERT_EQ(session.status, 0) << session.t.screenDump();
    std::vector<std::uint8_t> sessionBytes;
    {
        std::FILE* f = std::fopen(session.image.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        sessionBytes.resize(512);
        ASSERT_EQ(std::fread(sessionBytes.data(), 1, 512, f), 512u);
        std::fclose(f);
    }
    ChannelRecord busy = V150;
    // Bits 1 to 4 are the four switches; bit 0, which is set in V150, is clear here.
    busy[11] = 0x1E;  // every switch on
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } images[] = {
        {"the session's: V, 2.5 kHz, two banks, every setting changed", sessionBytes},
        {"V 5 kHz, one bank, one channel",
         fileBytes(ImageBuilder(RANGE_V, 0x60).record(0, V150).oneBank().rom)},
        {"U 6.25 kHz, one bank, BATTERY SAVE on, BUSYCH, no channel",
         fileBytes(ImageBuilder(RANGE_U, 0x80)
                       .byte(0, header::SAVE_OFF_TIME, 24)
                       .byte(0, header::SAVE_ON_TIME, 98)
                       .byte(0, header::RESUME_TIME, 3)
                       .byte(0, header::DW_PAUSE, DW_PAUSE_BUSYCH)
                       .byte(0, header::PRI_DELAY, 35)
                       .oneBank()
                       .rom)},
        {"V 5 kHz, two banks, channels in both, PRIORITY on CH 20",
         fileBytes(ImageBuilder(RANGE_V, 0x60)
                       .record(3, busy)
                       .record(19, V150)
                       .byte(0, header::PRIORITY_CHANNEL, 20)
                       .rom)},
    };
    TempDir dir;
    const std::string path = dir.file("flip.rom");
    const auto dumpText = [&](const std::vector<std::uint8_t>& bytes) {
        // Each variant is written to the same path. The dump prints the path, so different names
        // would make the texts differ by themselves and the test would prove nothing.
        writeBytes(path, bytes);
        const DumpRun run = dump(path, false);
        // Error text counts too. A flip in the mark, or one that leaves no known range, is refused
        // with empty output, and only the byte value in the message tells such flips apart.
        return run.out + run.err;
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        // Starts with the unchanged image's dump, so a flip that shows nowhere is caught as well
        // as two flips that look alike. Each image is compared only with its own variants: 512 * 8
        // = 4096 flips and the original.
        std::set<std::string> seen = {dumpText(image.bytes)};
        int alike = 0;
        // Covers both banks. In a one-bank image any flip makes the banks differ and brings bank 1
        // into use, so the same bit flipped in bank 0 and in bank 1 must still give two different
        // texts.
        for (std::size_t at = 0; at < image.bytes.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::vector<std::uint8_t> flipped = image.bytes;
                flipped[at] = static_cast<std::uint8_t>(flipped[at] ^ (1u << bit));
                // insert() reports false in second when the text is already in the set. Only then
                // is alike raised, so it counts every repeat while the details are printed for the
                // first ten alone; the check after the loops shows the full number.
                if (!seen.insert(dumpText(flipped)).second && ++alike <= 10) {
                    ADD_FAILURE() << "bank " << at / 256 << " byte " << at % 256 << " bit " << bit
                                  << ": a dump seen before\n"
                                  << dumpText(flipped);
                }
            }
        }
        EXPECT_EQ(alike, 0);
    }
}
