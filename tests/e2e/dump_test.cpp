// romwriter --dump run as a technician runs it: the listing and the CSV on stdout,
// a refused file as one line on stderr and the status of the exit status table.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "rom/image.h"

namespace {

using namespace rom;

using e2e::CommandRun;

// Gives each test a new folder under /tmp, builds small image files in it and runs the program on
// them. The tests compare status, standard output and standard error separately. Subcommands,
// after the end of the unnamed namespace, derives from this class to reuse the same images.
class DumpCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/romwriter-e2e-dump-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Only builds the path and creates nothing; the cases of a missing file depend on that.
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

    CommandRun run(const std::string& args) const { return e2e::runCommand(args); }

    // A one-bank V image at 5 kHz with CH NO. 1 on 150 MHz both ways, 67.0 Hz receive
    // tone and PRIORITY on, its bytes as DATA TRANSFER leaves them in an image file.
    std::string writeImage(const std::string& name, std::uint8_t idByte = IMAGE_ID) const {
        RomBank bank{};
        // Every slot is first marked empty and without tones. The record of slot 0 is copied in
        // afterwards and replaces its markers; in the other order channel 1 would be marked empty
        // again.
        for (int p = 0; p < SLOTS_PER_BANK; ++p) {
            bank[recordByteOffset(p, 1)] = EMPTY_MARKER;
            bank[recordByteOffset(p, 5)] = EMPTY_MARKER;
            bank[recordByteOffset(p, 8)] = NO_TONE_CODE;
            bank[recordByteOffset(p, 9)] = NO_TONE_CODE;
        }
        for (int e = 0; e < SLOTS_PER_BANK; ++e)
            bank[chIndOffset(e)] = static_cast<std::uint8_t>(e + 1);
        // The last byte is the image mark: a caller passing 0x00 for it gets a file that differs
        // from a good image in nothing else.
        const std::uint8_t header[16] = {0x21, 0x27, 0x60, 0, 0, 0, 0x0F,    0x03,
                                         0x18, 0x06, 1,    0, 0, 0, RANGE_V, idByte};
        for (int i = 0; i < 16; ++i) bank[i] = header[i];
        const std::uint8_t record[12] = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00,
                                         0xEA, 0x30, 0xFC, 0xC0, 0x7F, 0x01};
        for (int j = 0; j < 12; ++j) bank[recordByteOffset(0, j)] = record[j];
        const std::string path = file(name);
        std::ofstream out(path, std::ios::binary);
        // The file always holds two banks, so the same bank, header included, is written twice
        // although only one is in use.
        for (int copy = 0; copy < 2; ++copy) {
            out.write(reinterpret_cast<const char*>(bank.data()), BANK_SIZE);
        }
        return path;
    }

  private:
    std::string dir_;
};

TEST_F(DumpCommand, ListsTheSettingsAndChannels) {
    const std::string path = writeImage("radio.rom");
    const CommandRun r = run("--dump '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The newlines at both ends make each entry match a whole line, so extra text or a shifted
    // column fails.
    for (const char* line : {"\nFREQ RANGE       V\n", "\nMINIMUM CH STEP  5 [KHz]\n",
                             "\nTIME OUT TIMER   0.5 [min]\n", "\nCH DATA          1\n",
                             "\n     1      1 150.00000    67.0 150.00000  NOTONE   OFF   OFF"
                             "   OFF   OFF    ON\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST_F(DumpCommand, CsvIsAHeaderAndOneRowPerChannel) {
    const std::string path = writeImage("radio.rom");
    // This test joins option and path with an equals sign, where the one above uses a space, so
    // both forms are covered.
    const CommandRun r = run("--dump='" + path + "' --csv");
    EXPECT_EQ(r.status, 0) << r.err;
    // The output is compared whole, which also proves that the empty slots give no rows.
    EXPECT_EQ(r.out,
              "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
              "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n"
              "1,1,150.00000,67.0,150.00000,NOTONE,OFF,OFF,OFF,OFF,ON\n");
}

TEST_F(DumpCommand, RefusedFilesGiveOneLineOnStderrAndTheirStatus) {
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
        int status;
    } cases[] = {
        {"no image mark", writeImage("foreign.rom", 0x00), "no image mark", 6},
        {"missing", file("missing.rom"), "No such file or directory", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* csv : {"", " --csv"}) {
            const CommandRun r = run("--dump '" + c.path + "'" + csv);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.out, "");
            // The first newline is also the last character, so there is exactly one line. For
            // empty text both sides would be npos; the two checks below rule that out.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        }
    }
}

}  // namespace

// The dump and diff subcommands, on the images of DumpCommand.
class Subcommands : public DumpCommand {
  protected:
    // The image of writeImage with one byte changed, in both banks.
    std::string changedImage(const std::string& name, int offset, std::uint8_t value) const {
        const std::string path = writeImage(name);
        // Opening for both reading and writing keeps the contents; with out alone the file would
        // be cut to nothing before the byte is written.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        for (int bank = 0; bank < 2; ++bank) {
            f.seekp(bank * BANK_SIZE + offset);
            f.put(static_cast<char>(value));
        }
        return path;
    }
};

TEST_F(Subcommands, DumpIsTheSameAsTheOption) {
    const std::string path = writeImage("radio.rom");
    for (const char* csv : {"", " --csv"}) {
        SCOPED_TRACE(csv);
        const CommandRun option = run("--dump '" + path + "'" + csv);
        const CommandRun command = run("dump '" + path + "'" + csv);
        EXPECT_EQ(command.status, 0) << command.err;
        EXPECT_EQ(command.out, option.out);
    }
}

TEST_F(Subcommands, DiffPrintsTheDifferencesWithDiffsStatuses) {
    const std::string a = writeImage("a.rom");
    // The statuses are those of diff: 0 for no difference, 1 for differences, 2 for trouble. The
    // unmarked and the missing file therefore both give 2 here, where dump gives 6 and 3. In the
    // second case byte 8 of slot 0 becomes 0x38, which turns 67.0 into 88.5.
    struct Case {
        const char* name;
        std::string b;
        int status;
        std::string out;
    } cases[] = {
        {"the same", writeImage("same.rom"), 0, ""},
        {"the receive tone", changedImage("tone.rom", recordByteOffset(0, 8), 0x38), 1,
         "CH 1  Rx TONE  67.0 -> 88.5\n"},
        {"no image mark", writeImage("foreign.rom", 0x00), 2, ""},
        {"missing", file("missing.rom"), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun r = run("diff '" + a + "' '" + c.b + "'");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        if (c.status == 2) {
            EXPECT_EQ(r.err.rfind("romwriter: ", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}
