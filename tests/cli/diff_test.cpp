// romwriter diff A B: one line per value that differs, in the dump's terms, and diff(1)'s
// statuses: 0 the same, 1 different, 2 any trouble (with a "romwriter: " line).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "rom/image.h"
#include "rom/settings_codes.h"
#include "support/command_text.h"

namespace {

using namespace rom;

// Gives each test a new temporary directory and a known one-bank image, radio(), to alter. A
// comparison of values changes a header byte or a record in bank 0, copies bank 0 over bank 1
// again, writes the two images with write() and passes both paths to diff(), which returns the
// command's status and both output texts. The repeated copy matters: banks that differ mean that
// bank 1 is in use, so a change made in bank 0 alone would bring in differences the test did not
// intend.
class Diff : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() puts the unique name in place of the X characters, so this must be a writable
        // array and not a pointer to a string literal.
        char pattern[] = "/tmp/romwriter-diff-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // GoogleTest calls this after a failed fatal assertion in the test body too, so the directory
    // goes away whether the test passes or not.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string write(const std::string& name, const RomImage& rom) const {
        const std::string path = dir_ + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // The banks follow each other with nothing between them, bank 0 first, which is the
        // 512-byte layout an image file must have.
        for (const RomBank& bank : rom.bank) std::fwrite(bank.data(), 1, bank.size(), f);
        std::fclose(f);
        return path;
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

    using Run = testing_support::CommandOutput;
    static Run diff(const std::string& a, const std::string& b) {
        return testing_support::captured([&](std::FILE* out, std::FILE* err) {
            return cli::runDiff({a, b}, out, err);
        });
    }

    // V 5 kHz, BATTERY SAVE on at 800/200 ms and 6 s, CH NO. 1 on 150 MHz both ways with
    // a 67.0 Hz receive tone; one bank.
    static RomImage radio() {
        RomImage rom = blankImage();
        const std::uint8_t header[16] = {0x21, 0x27, 0x60, 24, 98, 3, 0x0F,    0x03,
                                         0x18, 0x06, 0,    0,  0,  0, RANGE_V, IMAGE_ID};
        for (int k = 0; k < 16; ++k) rom.headerByte(k) = header[k];
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            rom.at(0, chIndOffset(e)) = static_cast<std::uint8_t>(e + 1);
        }
        writeRecord(rom, 0,
                    {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01});
        // The copy comes last so that bank 1 receives the finished header, CH IND numbers and
        // record. A byte set in bank 0 after it would make the banks differ.
        rom.bank[1] = rom.bank[0];
        return rom;
    }

  private:
    std::string dir_;
};

TEST_F(Diff, EachDifferenceOnItsOwnLine) {
    RomImage changed = radio();
    changed.headerByte(header::SAVE_ON_TIME) = timeCode(900);
    ChannelRecord r = readRecord(changed, 0);
    r[3] = 0x8F;   // Rx 150.005 MHz
    r[8] = 0x38;   // Rx TONE 88.5 Hz
    // 0x01 and 0xC8 differ in bits 0, 3, 6 and 7. Bit 3 is told by name as BUSY LOCK OUT; the
    // others have no named value, so the expected output ends with the raw byte as well.
    r[11] = 0xC8;  // BUSY LOCK OUT on, Rx and Tx no longer equal, and bits 6-7 set
    writeRecord(changed, 0, r);
    changed.bank[1] = changed.bank[0];

    const Run run = diff(write("a.rom", radio()), write("b.rom", changed));
    EXPECT_EQ(run.status, cli::STATUS_DIFFERENT);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "BATTERY SAVE ON TIME  800 ms -> 900 ms\n"
              "CH 1  Rx FREQ  150.00000 -> 150.00500\n"
              "CH 1  Rx TONE  67.0 -> 88.5\n"
              "CH 1  BUSY LOCK OUT  OFF -> ON\n"
              "CH 1  RECORD BYTE 11  0x01 -> 0xC8\n");
}

TEST_F(Diff, ValuesOneImageLacksAndImagesOfAnotherRange) {
    RomImage busy = radio();
    busy.headerByte(header::DW_PAUSE) = DW_PAUSE_BUSYCH;
    // The byte counts tenths of a second: 100 gives 10.0 s. The radio() side pauses on PRICH and
    // has no such value, hence the "(none)".
    busy.headerByte(header::PRI_DELAY) = 100;
    busy.bank[1] = busy.bank[0];
    RomImage u = radio();
    // Across ranges the expected output lists raw bytes, from both banks, so the one changed
    // header byte appears twice: once in bank 0 and once in the copy.
    u.headerByte(header::RANGE) = RANGE_U;
    u.bank[1] = u.bank[0];
    struct Case {
        const char* name;
        RomImage b;
        std::string out;
    } cases[] = {
        {"a priority delay only with BUSYCH", busy,
         "DW PAUSE  PRICH -> BUSYCH\nPRI DELAY TIME  (none) -> 10.0 s\n"},
        {"another range", u,
         "FREQ RANGE  V -> U  (images of different ranges: the bytes that differ follow)\n"
         "BANK 0 BYTE 14  0x80 -> 0x81\n"
         "BANK 1 BYTE 14  0x80 -> 0x81\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = diff(write("a.rom", radio()), write("b.rom", c.b));
        EXPECT_EQ(run.status, cli::STATUS_DIFFERENT);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(Diff, StatusesAreThoseOfDiff) {
    RomImage noMark = radio();
    // Clearing the mark in bank 0 is enough for the file to be refused, so no copy to bank 1 is
    // made here.
    noMark.headerByte(header::ID) = 0;
    const std::string a = write("a.rom", radio());
    struct Case {
        const char* name;
        std::string a, b;
        int status;
        const char* reason;  // in the one line on stderr; nullptr: no message
    } cases[] = {
        {"the same image in two files", a, write("copy.rom", radio()), cli::STATUS_OK, nullptr},
        {"a file compared with itself", a, a, cli::STATUS_OK, nullptr},
        {"the second file missing", a, file("missing.rom"), cli::STATUS_USAGE,
         "missing.rom: No such file or directory"},
        {"the first file no image", write("nomark.rom", noMark), a, cli::STATUS_USAGE,
         "no image mark"},
        {"a directory", file(""), a, cli::STATUS_USAGE, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = diff(c.a, c.b);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        if (c.reason == nullptr) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.err.rfind("romwriter: ", 0), 0u) << run.err;
            // The first newline must also be the last character, which means exactly one line.
            // Empty text would pass this comparison, as both sides would be npos, but it fails the
            // prefix check above.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
    }
}

TEST_F(Diff, OutputThatCannotBeWrittenIsTrouble) {
    RomImage changed = radio();
    // The images have to differ, or there would be no output whose writing could fail.
    changed.headerByte(header::SCAN_RESUME) = 22;
    changed.bank[1] = changed.bank[0];
    const std::string a = write("a.rom", radio()), b = write("b.rom", changed);
    // Opening /dev/full succeeds and writing to it fails for lack of space. As stdio buffers, a
    // short text may fail only when flushed, so the command has to find this out before it returns
    // its status.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    char* errText = nullptr;
    std::size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    EXPECT_EQ(cli::runDiff({a, b}, full, err), cli::STATUS_USAGE);
    std::fclose(full);
    // The buffer and size of open_memstream() are valid only after a flush or close, so the text
    // is read after this line and freed last.
    std::fclose(err);
    EXPECT_NE(std::string(errText, errSize).find("cannot write"), std::string::npos);
    std::free(errText);
}

}  // namespace
