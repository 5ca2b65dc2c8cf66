// The image-file writer: what a transfer leaves in the file, what a read gets back
// from it, and the messages for a file that is missing, the wrong size or unwritable.
#include "platform/image_file_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "link/read.h"
#include "link/transfer.h"
#include "rom/channel_record.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/settings_codes.h"
#include "rom/wire.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Runs the image-file link both through the program's transfer and read screens and byte by byte,
// then compares the file, the screen and the program state with what was meant to be there. Each
// test works in its own temporary directory, and most build a FileProgram, fill its state, queue
// keys and then run a screen. File contents are judged against fileOf, which sets the expected
// layout. Keys must be queued before the run, since the number of keys decides how many passes go
// out and how many keys are left to count afterwards.
std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is emptied first, and the stream closes on return, so the link opened
// afterwards finds exactly these bytes.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The file layout is bank 0 followed directly by bank 1, with no header or checksum between or
// around them. The size messages below put the total at 512 bytes.
std::vector<std::uint8_t> fileOf(const rom::RomImage& rom) {
    std::vector<std::uint8_t> bytes(rom.bank[0].begin(), rom.bank[0].end());
    bytes.insert(bytes.end(), rom.bank[1].begin(), rom.bank[1].end());
    return bytes;
}

// Strips spaces at both ends but keeps those inside. For "  ab " the first non-space is at 2 and
// the last at 3, so 3 - 2 + 1 = 2 characters are kept. A row of nothing but spaces gives "", which
// the tests use to mean that no message is shown.
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A program on the image-file writer, with the range chosen.
struct FileProgram {
    // The order of these three members matters: they are initialised as declared, and program is
    // built from parts of t and from link, so both must exist before it.
    TestProgram t;
    platform::ImageFileLink link;
    program::Program program{t.state, t.console, t.keys, t.speaker, t.pauses, t.linkPauses, link};

    // The range is applied before any screen runs, so sender and reader start from the same choice
    // and their restored settings can be compared.
    explicit FileProgram(const fs::path& file) : link(file.string()) {
        program::applyFreqRange(t.state, rom::RANGE_CHOICE_U);
    }
    // Takes any screen function that accepts the program. A script that runs dry ends the screen
    // by exception, and catching it here lets the test go on to look at the file, the screen and
    // the state.
    template <typename F>
    void run(F&& f) {
        try {
            f(program);
        } catch (const ScriptExhausted&) {
        }
    }
};

// Settings off their defaults, channels and CH IND numbers; two banks when asked.
void fillIn(program::ProgramState& s, bool twoBanks) {
    // A reference, not a copy: the header bytes and records below go straight into the state's own
    // image, which the transfer sends.
    rom::RomImage& rom = s.romImage;
    rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) =
        rom::withScanSpeed(rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET), 0);
    rom.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
    rom::writeRecord(rom, 2, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::writeRecord(rom, 5, {1, 0x32, 0x8E, 0, 1, 0x32, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    // Record 33 belongs to the second bank, so it is written only when that bank is in use.
    if (twoBanks) rom::writeRecord(rom, 33, {1, 0x31, 0x8E, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0, 0});
    // Gives every slot a number that is not simply its position. With 36 slots, i = 1 gives 6, i =
    // 7 gives 35 and i = 8 gives 40 % 36 + 1 = 5; as 5 and 36 share no factor, no number comes
    // twice, and a swapped or shifted entry shows up.
    for (int i = 0; i < rom::SLOT_COUNT; ++i) {
        s.channelNumberTable.at(static_cast<std::size_t>(i)) =
            static_cast<std::uint16_t>((i * 5) % rom::SLOT_COUNT + 1);
    }
    // The bank flag is set before the restore and the recount, which come last so that settings
    // and channel count are worked out from the finished image.
    s.workValues.twoBanks() = twoBanks ? 1 : 0;
    program::restoreSettings(s);
    program::recountStoredChannels(s);
}

// One key is read after each pass, so the number of keys is the number of passes. Five passes over
// two banks go 0, 1, 0, 1, 0: the last one has no partner, and the file must still hold a whole
// image.
TEST(ImageFileLink, TransferThenReadInAFreshProgram) {
    struct Case {
        const char* name;
        bool twoBanks;
        std::vector<int> keys;
    } cases[] = {
        {"one bank, two passes", false, {'x', platform::KEY_ESC}},
        {"two banks, both passes", true, {'x', platform::KEY_ESC}},
        {"two banks, five passes", true, {'1', '2', '3', '4', platform::KEY_ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "radio.img";
        FileProgram sender(file);
        fillIn(sender.t.state, c.twoBanks);
        sender.t.keys.add(c.keys);
        sender.run(writerlink::transferImage);

        rom::RomImage expected = sender.t.state.romImage;
        // With one bank in use both passes carry bank 0, so the file's second half is a copy of
        // the first, whatever the sender has in its own bank 1.
        if (!c.twoBanks) expected.bank[1] = expected.bank[0];
        EXPECT_EQ(readFile(file), fileOf(expected));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.img"}) << "no temporary left";

        // A second program with its own state reads the file, so nothing the sender left in memory
        // can make the comparison pass.
        FileProgram reader(file);
        reader.t.keys.add(key::Esc);
        reader.run(writerlink::readImage);
        const program::ProgramState& want = sender.t.state;
        const program::ProgramState& got = reader.t.state;
        EXPECT_EQ(reader.t.text(28, 20, 20), "[ END OF DATA READ ]") << reader.t.screenDump();
        EXPECT_EQ(got.romImage.bank[0], want.romImage.bank[0]);
        // Compared only for two banks: otherwise the file's second half is the copy of bank 0,
        // which the sender's bank 1 need not equal.
        if (c.twoBanks) {
            EXPECT_EQ(got.romImage.bank[1], want.romImage.bank[1]);
        }
        EXPECT_EQ(got.workValues.slot, want.workValues.slot);
        EXPECT_EQ(got.storedChannelCount, want.storedChannelCount);
        for (int k = 0; k <= 9; ++k) {
            EXPECT_EQ(rom::view(got.valueText[k]), rom::view(want.valueText[k])) << k;
        }
        // With one bank only the first bank's slots must come back; the sender filled in numbers
        // for the rest too, but they are not compared.
        const int inUse = c.twoBanks ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
        for (int i = 0; i < inUse; ++i) {
            EXPECT_EQ(got.channelNumberTable.at(static_cast<std::size_t>(i)),
                      want.channelNumberTable.at(static_cast<std::size_t>(i)))
                << i;
        }
    }
}

TEST(ImageFileLink, SendsTheFileAsTheWriterSendsPasses) {
    struct Case {
        const char* name;
        bool banksDiffer;
        int secondCommand;
    } cases[] = {{"equal banks repeat bank 0", false, 0x10},
                 {"different banks alternate", true, 0x11}};
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / "in.img";
        rom::RomImage rom = rom::blankImage();
        // The mark is set before bank 0 is copied, so both banks carry it and start out equal. The
        // byte changed at 100 is then the only difference, and it alone decides which pass comes
        // second.
        rom.at(0, 15) = rom::IMAGE_ID;
        rom.bank[1] = rom.bank[0];
        if (c.banksDiffer) rom.at(1, 100) = 0x42;
        writeFile(file, fileOf(rom));

        platform::ImageFileLink link(file.string());
        ScriptedKeyboard keys;
        ASSERT_TRUE(link.open().ok);
        std::vector<std::uint8_t> got;
        // Three passes are read because two would not show what follows the second one: the link
        // has to start again at bank 0.
        for (int i = 0; i < 3 * rom::PASS_LENGTH; ++i) {
            std::uint8_t byte = 0;
            platform::Status why;
            ASSERT_EQ(link.receive(byte, 1000, keys, why), platform::ReceiveOutcome::BYTE);
            got.push_back(byte);
        }
        // The bank number goes into encodePass along with the bytes, so the second pass must match
        // in its command as well as its data.
        const int secondBank = c.banksDiffer ? 1 : 0;
        const auto first = rom::encodePass(rom.bank[0], 0);
        const auto second =
            rom::encodePass(rom.bank[static_cast<std::size_t>(secondBank)], secondBank);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin())) << c.name;
        // Passes follow each other without a gap: at 560 bytes each, the second takes 560 to 1119
        // and the third starts at 1120.
        EXPECT_TRUE(std::equal(second.begin(), second.end(), got.begin() + 560)) << c.name;
        EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin() + 1120)) << c.name;
        // The first byte of a pass is its command, 0x10 for bank 0 and 0x11 for bank 1. Checking
        // it by number keeps the test from resting on encodePass alone.
        EXPECT_EQ(got.at(560), c.secondCommand) << c.name;
    }
}

TEST(ImageFileLink, FileProblemsAreShownAndNothingChanges) {
    struct Case {
        const char* name;
        bool transfer;
        std::vector<std::uint8_t> contents;  // empty: no file
        const char* fileName;
        const char* reason;
    } cases[] = {
        {"read of a missing file", false, {}, "absent.img", "cannot read "},
        {"read of a short file", false, std::vector<std::uint8_t>(100, 0xAA), "short.img",
         "is not an image file: it has 100 bytes, not 512"},
        {"read of a long file", false, std::vector<std::uint8_t>(513, 0xAA), "long.img",
         "is not an image file: it has 513 bytes, not 512"},
        {"read of a directory", false, {}, "adir", "adir: not a regular file but a directory"},
        {"read of a named pipe, which must not hang",
         false,
         {},
         "fifo.img",
         "fifo.img: not a regular file but a named pipe"},
        {"transfer onto a directory", true, {}, "adir", "adir: not a regular file but a directory"},
        {"transfer onto a named pipe",
         true,
         {},
         "fifo.img",
         "fifo.img: not a regular file but a named pipe"},
        {"transfer into a missing directory", true, {}, "no/such/dir/out.img", "cannot write "},
        {"a reason too long for one row",
         true,
         {},
         "a-directory-with-a-long-name-that-is-not-there/out.img",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / c.fileName;
        if (!c.contents.empty()) writeFile(file, c.contents);
        if (file.filename() == "adir") fs::create_directory(file);
        if (file.filename() == "fifo.img") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        ::alarm(20);  // an open() that blocks ends the test run instead of hanging it
        FileProgram p(file);
        p.t.state.workValues.twoBanks() = 1;
        // Taken after the bank flag is set and before the run, so any later difference comes from
        // the screen under test.
        const program::ProgramState before = p.t.state;
        // Esc is for leaving the error screen. The 'z' behind it must stay unread, which the count
        // of one remaining key checks further down.
        p.t.keys.add({key::Esc, {'z'}});
        p.run(c.transfer ? writerlink::transferImage : writerlink::readImage);

        EXPECT_EQ(p.t.text(27, 20, 27), "[ ROM WRITER LINK ERROR ]  ") << c.name;
        // A long reason runs on from row 22 to row 23, broken at a space where it has one.
        const std::string row22 = trimmed(p.t.text(1, 22, 80)),
                          row23 = trimmed(p.t.text(1, 23, 80));
        // Joins the two rows both with and without a space, because the break may fall at a space,
        // which is then dropped, or in the middle of a long name. Without the second form, a file
        // name split across the rows would not be found.
        const auto shows = [&](const std::string& part) {
            return (row22 + " " + row23).find(part) != std::string::npos ||
                   (row22 + row23).find(part) != std::string::npos;
        };
        EXPECT_TRUE(shows(c.reason)) << c.name << ": " << row22 << " | " << row23;
        EXPECT_TRUE(shows(c.fileName)) << c.name << ": " << row22 << " | " << row23;
        EXPECT_EQ(p.t.keys.remaining(), 1u) << c.name;
        // A failed read must not leave a half-loaded image in memory, so the whole image is
        // compared, not just the bank that would come first.
        if (!c.transfer) {
            EXPECT_EQ(p.t.state.romImage, before.romImage) << c.name;
        }
        EXPECT_EQ(p.t.state.workValues.slot, before.workValues.slot) << c.name;
        // A file refused for its size keeps its contents byte for byte.
        if (!c.contents.empty()) {
            EXPECT_EQ(readFile(file), c.contents) << c.name;
        }
        ::alarm(0);
        // A transfer that wrote a temporary and renamed it over the path would turn the pipe into
        // a regular file, so the kind of the entry is checked as well as the directory listing.
        const bool special = file.filename() == "adir" || file.filename() == "fifo.img";
        EXPECT_TRUE(!special || fs::is_directory(file) || fs::is_fifo(file)) << "left as it was";
        EXPECT_TRUE(!special || dir.names() == std::vector<std::string>{file.filename().string()})
            << c.name << ": no temporary left";
    }
}

// The writer sees only passes; it stores an image once two whole passes have come (a
// second bank-0 pass means one bank in use). Anything less leaves the file as it was.
// What a transfer sends: each pass given as its bank and how many of its bytes went out.
std::vector<std::uint8_t> passesOf(const rom::RomImage& rom,
                                   const std::vector<std::pair<int, int>>& passes) {
    std::vector<std::uint8_t> stream;
    for (const auto& [bank, bytes] : passes) {
        // The pass is encoded whole and then cut, so {0, 300} gives the first 300 of bank 0's 560
        // bytes, as when a transfer stops midway. The count must not exceed the pass length, or
        // the copy would run past its end.
        const auto pass = rom::encodePass(rom.bank[static_cast<std::size_t>(bank)], bank);
        stream.insert(stream.end(), pass.begin(), pass.begin() + bytes);
    }
    return stream;
}

TEST(ImageFileLink, OnlyAWholeImageIsStored) {
    rom::RomImage sent = rom::blankImage();
    sent.at(0, 15) = rom::IMAGE_ID;
    // Copying first and changing byte 100 afterwards leaves the banks different in that one byte,
    // 0x11 against 0x22, so a file with the banks swapped or one repeated cannot pass for the
    // right one.
    sent.bank[1] = sent.bank[0];
    sent.at(0, 100) = 0x11;
    sent.at(1, 100) = 0x22;
    rom::RomImage old = rom::blankImage();
    old.at(0, 15) = rom::IMAGE_ID;
    old.bank[1] = old.bank[0];
    old.at(1, 40) = 0x77;  // a two-bank image: channels 19..36 the user must not lose
    // What the file should hold after bank 0 came twice: the 0x22 of bank 1 was never sent, so
    // both halves carry 0x11.
    rom::RomImage oneBank = sent;
    oneBank.bank[1] = sent.bank[0];

    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> passes;  // bank, bytes sent of its pass
        const rom::RomImage* stored;              // nullptr: the file stays as it was
        const char* reason;                       // of finishTransfer; "" when it is fine
    } cases[] = {
        {"stopped during bank 0", {{0, 300}}, nullptr, "0 whole passes arrived, an image takes 2"},
        {"stopped once bank 0 was complete",
         {{0, 560}},
         nullptr,
         "1 whole pass arrived, an image takes 2"},
        {"stopped during bank 1",
         {{0, 560}, {1, 300}},
         nullptr,
         "1 whole pass arrived, an image takes 2"},
        {"bank 0 then bank 1", {{0, 560}, {1, 560}}, &sent, ""},
        {"bank 0, bank 1, stopped during bank 0 again", {{0, 560}, {1, 560}, {0, 300}}, &sent, ""},
        {"bank 0 twice: one bank in use", {{0, 560}, {0, 560}}, &oneBank, ""},
    };
    for (const Case& c : cases) {
        // Each case runs with and without a file in place, since "unchanged" means the old bytes
        // in one and still no file in the other.
        for (bool oldFile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oldFile ? ", over an old image" : ", no file yet"));
            TempDir dir;
            const fs::path file = dir.path / "radio.img";
            if (oldFile) writeFile(file, fileOf(old));
            platform::ImageFileLink link(file.string());
            ASSERT_TRUE(link.open().ok);
            // Every byte is accepted, even in the cases that end too early; the shortfall is
            // reported only by finishTransfer, which is why it is called before close.
            for (std::uint8_t byte : passesOf(sent, c.passes)) ASSERT_TRUE(link.send(byte).ok);
            const platform::Status finished = link.finishTransfer();
            link.close();

            // Bytes left over after a whole image are no error: 560 + 560 + 300 still finishes
            // well, with the first two passes stored.
            EXPECT_EQ(finished.ok, c.reason[0] == '\0');
            EXPECT_EQ(std::string(finished.reason.data()),
                      c.reason[0] == '\0' ? "" : std::string("image file unchanged: ") + c.reason);
            if (c.stored != nullptr) {
                EXPECT_EQ(readFile(file), fileOf(*c.stored));
            } else if (oldFile) {
                EXPECT_EQ(readFile(file), fileOf(old));
            } else {
                EXPECT_FALSE(fs::exists(file));
            }
            // One name is expected if there was a file before or an image was stored, otherwise
            // none; a leftover temporary would raise the count.
            EXPECT_EQ(dir.names().size(), oldFile || c.stored != nullptr ? 1u : 0u)
                << "no temporary left";
        }
    }
}

// On the DATA TRANSFER screen: Esc before a whole image has gone out leaves the file
// alone and says so on row 20, above the pass count, until a second Esc.
TEST(ImageFileLink, TransferStoppedTooEarlyIsShownAndTheFileKept) {
    struct Case {
        const char* name;
        bool twoBanks;
        std::vector<int> keys;  // read after each pass
        bool stored;
    } cases[] = {
        {"two banks, Esc during bank 0", true, {platform::KEY_ESC}, false},
        {"one bank, Esc during the first pass", false, {platform::KEY_ESC}, false},
        {"two banks, Esc during bank 1", true, {'x', platform::KEY_ESC}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "radio.img";
        rom::RomImage old = rom::blankImage();
        old.at(0, 15) = rom::IMAGE_ID;
        old.at(1, 40) = 0x77;
        writeFile(file, fileOf(old));

        FileProgram p(file);
        fillIn(p.t.state, c.twoBanks);
        p.t.keys.add(c.keys);
        // Two more keys follow those of the case. A stored image returns at the case's own Esc and
        // leaves both; a refused one waits at the notice, takes this Esc and leaves only the 'z'.
        p.t.keys.add({key::Esc, {'z'}});
        p.run(writerlink::transferImage);

        const std::string notice = "image file unchanged: 1 whole pass arrived, an image takes 2";
        if (c.stored) {
            EXPECT_EQ(readFile(file), fileOf(p.t.state.romImage));
            EXPECT_EQ(trimmed(p.t.text(1, 20, 80)), "");
            EXPECT_EQ(p.t.keys.remaining(), 2u) << "returned at the first Esc";
        } else {
            EXPECT_EQ(readFile(file), fileOf(old));
            EXPECT_EQ(trimmed(p.t.text(1, 20, 80)), notice) << p.t.screenDump();
            // The notice has 60 characters, so centring it in 80 columns leaves 10 on each side
            // and it starts at column 11.
            EXPECT_EQ(p.t.text(11, 20, static_cast<int>(notice.size())), notice) << "centred";
            EXPECT_EQ(trimmed(p.t.text(1, 22, 80)), "PASSES SENT      1");
            EXPECT_EQ(p.t.text(20, 25, 35), "PRESS ESC KEY TO RETURN TO MAINMENU");
            EXPECT_EQ(p.t.keys.remaining(), 1u) << "returned at the second Esc";
        }
    }
}

// The file is the one the user named: a symbolic link is written through, the mode
// stays, and a file the user may not write is refused rather than replaced.
TEST(ImageFileLink, WritesThroughLinksAndKeepsTheFileAsTheUserSetItUp) {
    TempDir dir;
    const fs::path real = dir.path / "images";
    fs::create_directory(real);
    const fs::path target = real / "radio.img";
    const fs::path link = dir.path / "current.img";
    const std::vector<std::uint8_t> before(512, 0x00);
    writeFile(target, before);
    ::chmod(target.c_str(), 0640);
    // The link's target is relative and counts from the link's own directory, so a writer that
    // resolved it from the working directory would miss the file.
    fs::create_symlink("images/radio.img", link);

    FileProgram p(link);
    fillIn(p.t.state, true);
    p.t.keys.add({'x', platform::KEY_ESC});
    p.run(writerlink::transferImage);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(target), fileOf(p.t.state.romImage));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file-type bits and keeps the permission and set-id bits. 0640 is not what
    // a newly made file would normally get, so a replacement that forgot to carry the mode over
    // would show.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The two names are the directory "images" and the link itself.
    EXPECT_EQ(dir.names().size(), 2u) << "no temporary beside the link";
    std::vector<std::string> inReal;
    for (const auto& e : fs::directory_iterator(real)) inReal.push_back(e.path().filename());
    EXPECT_EQ(inReal, std::vector<std::string>{"radio.img"}) << "no temporary beside the target";

    struct Refusal {
        const char* name;
        // The file is made only when its turn comes in the loop, and the path returned is the one
        // handed to the transfer.
        std::function<fs::path()> make;
        const char* reason;
    } refusals[] = {
        {"a link to a file that is not there",
         [&] {
             fs::create_symlink("images/missing.img", dir.path / "dangling.img");
             return dir.path / "dangling.img";
         },
         "dangling.img: a symbolic link to a file"},
        {"a read-only file",
         [&] {
             writeFile(dir.path / "locked.img", before);
             ::chmod((dir.path / "locked.img").c_str(), 0444);
             return dir.path / "locked.img";
         },
         "locked.img: Permission denied"},
    };
    // The transfer and what it shows, as the screen's reason; run as nobody when the
    // tests run as root, who may write any file.
    const auto transferInto = [](const fs::path& file) {
        FileProgram q(file);
        fillIn(q.t.state, true);
        q.t.keys.add({'x', platform::KEY_ESC, 'z'});
        q.run(writerlink::transferImage);
        // Packs the result into one string so that it can go through a pipe: 27 characters of
        // title, a '|', then rows 22 and 23 run together.
        return q.t.text(27, 20, 27) + "|" + trimmed(q.t.text(1, 22, 80)) +
               trimmed(q.t.text(1, 23, 80));
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const fs::path file = r.make();
        std::string shown;
        // Root is not held back by mode 0444, so the transfer has to run as another user. The
        // directory is first opened to everyone; otherwise the refusal could come from the
        // directory and not from the file's own mode.
        if (::geteuid() == 0) {
            ::chmod(dir.path.c_str(), 0777);
            // The child works on its own copy of memory, so what it saw on the screen comes back
            // through this pipe, which must exist before the fork.
            int pipeFds[2];
            ASSERT_EQ(::pipe(pipeFds), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipeFds[0]);
                // The group goes first: once the user id is no longer root, the process may not
                // change its group.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
                const std::string text = transferInto(file);
                const bool sent = ::write(pipeFds[1], text.data(), text.size()) ==
                                  static_cast<ssize_t>(text.size());
                ::_exit(sent ? 0 : 4);
            }
            ::close(pipeFds[1]);
            char buffer[512];
            // Reads until end of file, which comes only when no write end is open any more. That
            // is why the parent closes its own copy first; with it open, this loop would wait for
            // ever.
            for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
                shown.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(pipeFds[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            // Status 3 means the child could not change user and 4 that its text was not written
            // in full; in either case the text cannot be judged.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            shown = transferInto(file);
        }
        // The title's 27 characters and the '|' make up the 28 compared.
        EXPECT_EQ(shown.substr(0, 28), "[ ROM WRITER LINK ERROR ]  |") << shown;
        EXPECT_NE(shown.find(r.reason), std::string::npos) << shown;
        // The check follows links, so the dangling one is left out and the locked file must keep
        // both its bytes and its mode.
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readFile(file), before);
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0444u);
        }
    }
}

}  // namespace
