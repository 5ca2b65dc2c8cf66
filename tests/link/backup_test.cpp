// The backups DATA READ and DATA TRANSFER make, through a recording store: one per
// accepted read and per transfer, of the right kind and image, the row that says where
// it went, and a store that fails costing neither the read nor the transfer; and the
// image they keep, after which only a new edit is unsent work again.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "link/backup_line.h"
#include "link/read.h"
#include "link/transfer.h"
#include "platform/image_backup.h"
#include "platform/image_file_link.h"
#include "program/unsent_image.h"
#include "rom/channel_record.h"
#include "rom/settings_codes.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"
#include "settings/settings_items.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace {

using namespace testing_support;
using namespace writerlink;
using platform::BackupKind;

// Row 24 sits just above the key prompt, which stands on row 25. Every test reads the backup
// message from here.
constexpr int ROW = 24;
constexpr const char* PROMPT = "PRESS ESC KEY TO RETURN TO MAINMENU";

// The row, without the blanks that centre it.
std::string backupRow(const TestProgram& t) {
    const std::string row = t.text(1, ROW, 80);
    const std::size_t from = row.find_first_not_of(' ');
    // A blank row gives "", which the tests take as no message at all. Without this return, substr
    // would be called with npos and throw.
    if (from == std::string::npos) return "";
    return row.substr(from, row.find_last_not_of(' ') - from + 1);
}

// A range-U program with a channel in each bank; twoBanks as asked.
void prepareToSend(TestProgram& t, bool twoBanks) {
    program::applyFreqRange(t.state, rom::RANGE_CHOICE_U);
    rom::writeRecord(t.state.romImage, 0, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::writeRecord(t.state.romImage, 20, {1, 0x31, 0x8E, 0, 1, 0x31, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    t.state.workValues.twoBanks() = twoBanks ? 1 : 0;
    // The pointer decides whether backups are made: null turns them off, so a test of that case
    // must clear it after this call.
    t.program.backup = &t.backup;
}

// What the writer holds (two banks, range U, marked) and its stream as it sends it.
rom::RomImage writerImage(std::uint8_t range = rom::RANGE_U) {
    // Built in a state of its own, so the tested program starts without these channels and can
    // only get them through the link. Any range other than RANGE_U gives range V. The records go
    // in before prepareForTransfer, so the returned image is complete as sent.
    program::ProgramState s;
    program::resetProgramState(s);
    program::applyFreqRange(s, range == rom::RANGE_U ? rom::RANGE_CHOICE_U : rom::RANGE_CHOICE_V);
    rom::writeRecord(s.romImage, 3, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::writeRecord(s.romImage, 25, {1, 0x31, 0x8E, 0, 1, 0x31, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::prepareForTransfer(s.romImage, s.channelNumberTable, true);
    return s.romImage;
}

std::deque<std::uint8_t> streamOf(const rom::RomImage& image) {
    const rom::PassBytes passes[2] = {rom::encodePass(image.bank[0], 0),
                                      rom::encodePass(image.bank[1], 1)};
    std::deque<std::uint8_t> bytes;
    // The two encoded passes alternate until the stream is full: byte PASS_LENGTH is the first of
    // bank 1's pass, and byte 2 * PASS_LENGTH starts bank 0's pass again.
    for (int at = 0; at < rom::RX_STREAM_LENGTH; ++at) {
        bytes.push_back(passes[(at / rom::PASS_LENGTH) % 2].at(
            static_cast<std::size_t>(at % rom::PASS_LENGTH)));
    }
    return bytes;
}

// A program set to range U with the recording store attached, ready to read. The range matters: a
// range V image is refused by it.
struct Reader : TestProgram {
    Reader() {
        program::applyFreqRange(state, rom::RANGE_CHOICE_U);
        link.watchKeys = false;
        program.backup = &backup;
    }
};

TEST(ReadBackup, AnAcceptedReadIsSavedOnceAsRead) {
    const rom::RomImage writer = writerImage();
    Reader t;
    t.link.toReceive = streamOf(writer);
    // The finished read waits on its prompt, so the key that leaves it is queued before the run
    // starts.
    t.keys.add(key::Esc);
    t.run(readImage);

    ASSERT_EQ(t.backup.saves.size(), 1u);
    EXPECT_EQ(t.backup.saves[0].kind, BackupKind::READ);
    EXPECT_EQ(t.backup.saves[0].image, writer) << "the image as the writer sent it";
    // The whole name can be compared, time included, because the recording store gives a fixed
    // one.
    EXPECT_EQ(backupRow(t),
              "SAVED /home/tech/.local/share/romwriter/images/20261222-101500-read.rom");
    // A saved backup is shown in plain colours over the full row; the failure message has them
    // swapped, over its own text only.
    EXPECT_TRUE(t.coloured(1, ROW, 80, platform::LIGHT_GREY, platform::BLACK));
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]");
    EXPECT_EQ(t.text(22, 25, 35), PROMPT);
}

TEST(ReadBackup, AFailingStoreIsAWarningAndTheImageIsStillLoaded) {
    const rom::RomImage writer = writerImage();
    Reader t;
    t.backup.fail = true;
    t.backup.folder = "/media/usb/backups";
    t.link.toReceive = streamOf(writer);
    t.keys.add(key::Esc);
    t.run(readImage);

    // The recording store counts the attempt even when it is told to fail, so this shows that
    // saving was tried once and not repeated.
    ASSERT_EQ(t.backup.saves.size(), 1u);
    EXPECT_EQ(backupRow(t),
              "BACKUP NOT SAVED: cannot write /media/usb/backups: No space left on device");
    const std::string row = backupRow(t);
    // find_first_not_of counts from 0 and screen columns from 1: three leading blanks give offset
    // 3 and column 4.
    const int column = static_cast<int>(t.text(1, ROW, 80).find_first_not_of(' ')) + 1;
    EXPECT_TRUE(t.coloured(column, ROW, static_cast<int>(row.size()), platform::BLACK,
                           platform::LIGHT_GREY))
        << "the warning stands out";
    EXPECT_EQ(t.state.romImage, writer);
    // The two channels are records 3 and 25 of writerImage, one in each bank, so the count shows
    // that both banks were loaded.
    EXPECT_EQ(t.state.storedChannelCount, 2);
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]");
}

TEST(ReadBackup, NothingIsSavedForAReadThatIsRefused) {
    rom::RomImage notOurs = writerImage();
    notOurs.headerByte(rom::header::ID) = 0x55;
    notOurs.bank[1] = notOurs.bank[0];
    std::deque<std::uint8_t> shortStream = streamOf(writerImage());
    shortStream.resize(1000);
    const struct Case {
        const char* name;
        std::deque<std::uint8_t> stream;
    } cases[] = {
        {"not an image of this program", streamOf(notOurs)},
        {"an image of the other range", streamOf(writerImage(rom::RANGE_V))},
        {"a writer that stops short", shortStream},
    };
    for (const Case& c : cases) {
        Reader t;
        t.program.readTimeoutSeconds = 1;
        t.link.toReceive = c.stream;
        t.keys.add(key::Esc);
        t.run(readImage);
        EXPECT_TRUE(t.backup.saves.empty()) << c.name;
        EXPECT_EQ(backupRow(t), "") << c.name;
        EXPECT_TRUE(program::hasUnsentChanges(t.state)) << c.name << ": the work is still unsent";
    }
}

TEST(TransferBackup, SavedOnceWhenEveryBankInUseHasGoneOut) {
    const struct Case {
        const char* name;
        bool twoBanks;
        int passes;  // sent before Esc
        std::size_t saves;
    } cases[] = {
        {"one bank, one pass", false, 1, 1},         {"one bank, three passes", false, 3, 1},
        {"two banks, only bank 0 sent", true, 1, 0}, {"two banks, each sent once", true, 2, 1},
        {"two banks, five passes", true, 5, 1},
    };
    for (const Case& c : cases) {
        TestProgram t;
        prepareToSend(t, c.twoBanks);
        t.keys.add(key::repeat({'x'}, c.passes - 1));
        t.keys.add(key::Esc);
        t.run(transferImage);

        ASSERT_EQ(t.link.sent.size(), static_cast<std::size_t>(c.passes * rom::PASS_LENGTH))
            << c.name;
        ASSERT_EQ(t.backup.saves.size(), c.saves) << c.name;
        // Sent whole, the image is what the writer holds; until then it is still unsent.
        EXPECT_EQ(program::hasUnsentChanges(t.state), c.saves == 0) << c.name;
        if (c.saves == 0) {
            EXPECT_EQ(backupRow(t), "") << c.name;
            continue;
        }
        EXPECT_EQ(t.backup.saves[0].kind, BackupKind::SENT) << c.name;
        // The saved image is the one the passes carried, marks and copied header included.
        const rom::RomImage& saved = t.backup.saves[0].image;
        if (!c.twoBanks) {
            EXPECT_EQ(saved.bank[1], saved.bank[0]) << c.name << ": as a writer holds it";
        }
        for (int pass = 0; pass < c.passes; ++pass) {
            const int bank = c.twoBanks ? pass % 2 : 0;
            const rom::PassBytes expected = rom::encodePass(saved.bank.at(bank), bank);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                                   t.link.sent.begin() + pass * rom::PASS_LENGTH))
                << c.name << " pass " << pass;
        }
        EXPECT_EQ(backupRow(t),
                  "SAVED /home/tech/.local/share/romwriter/images/20261222-101500-sent.rom")
            << c.name;
    }
}

TEST(TransferBackup, AFailingStoreIsAWarningAndThePassesGoOn) {
    TestProgram t;
    prepareToSend(t, false);
    // With one bank the save is tried after the first pass, so two passes are still to come when
    // it fails. They must go out without a second attempt.
    t.backup.fail = true;
    t.backup.folder = "/media/usb/backups";
    t.keys.add({{'x'}, {'x'}, key::Esc});
    t.run(transferImage);

    EXPECT_EQ(t.link.sent.size(), static_cast<std::size_t>(3 * rom::PASS_LENGTH));
    EXPECT_EQ(t.backup.saves.size(), 1u);
    EXPECT_EQ(backupRow(t),
              "BACKUP NOT SAVED: cannot write /media/usb/backups: No space left on device");
    EXPECT_NE(t.text(1, 22, 80).find("PASSES SENT      3"), std::string::npos);
}

// One pass of a one-bank image into the image-file writer, which waits for a second: the
// screen points to the backup for the whole image only when there is one.
TEST(TransferBackup, TheImageNotTakenPointsToTheBackupOnlyWhenItWasSaved) {
    constexpr const char* POINTER =
        "the backup below has the image: one pass sends a one-bank image whole";
    for (const bool backupFails : {false, true}) {
        SCOPED_TRACE(backupFails ? "BACKUP NOT SAVED" : "saved");
        TestProgram t;
        prepareToSend(t, false);
        t.backup.fail = backupFails;
        TempDir dir;
        platform::ImageFileLink writer(dir.file("writer.rom"));
        program::Program p{t.state,      t.console, t.keys, t.speaker, t.pauses,
                           t.linkPauses, writer,    10,     &t.backup};
        t.keys.add(key::Esc);
        try {
            transferImage(p);
        } catch (const ScriptExhausted&) {
        }
        ASSERT_NE(t.text(1, 20, 80).find("image file unchanged"), std::string::npos)
            << t.screenDump();
        EXPECT_EQ(backupRow(t).rfind(backupFails ? "BACKUP NOT SAVED: " : "SAVED ", 0), 0u)
            << t.screenDump();
        EXPECT_EQ(t.screenDump().find(POINTER) != std::string::npos, !backupFails)
            << t.screenDump();
    }
}

TEST(TransferBackup, ThePortFailureScreenStillSaysWhereTheBackupWent) {
    TestProgram t;
    prepareToSend(t, true);
    // Both banks go out whole, which makes the backup, and the port then fails 100 bytes into the
    // third pass. The error screen must leave the backup row standing.
    t.link.failAfterSends = 2 * rom::PASS_LENGTH + 100;
    t.keys.add({{'x'}, {'x'}, key::Esc});
    t.run(transferImage);

    EXPECT_EQ(t.backup.saves.size(), 1u);
    EXPECT_EQ(t.text(27, 20, 25), "[ ROM WRITER LINK ERROR ]");
    EXPECT_EQ(backupRow(t),
              "SAVED /home/tech/.local/share/romwriter/images/20261222-101500-sent.rom");
}

// A read, a transfer or --load keeps the image as it stands; an edit after it is work
// that END and a signal must keep again (both ask hasUnsentChanges), and one undone is not.
TEST(UnsentChanges, AnEditAfterAReadATransferOrALoadIsUnsentAgain) {
    enum class Kept { READ, TRANSFER, LOAD };
    enum class Edit { NONE, SCAN_SPEED, SCAN_SPEED_AND_BACK, CH_IND };
    const struct Case {
        const char* name;
        Kept kept;
        Edit edit;
        bool unsent;
        bool oneBank = false;  // what was read or loaded
    } cases[] = {
        {"a read, nothing changed since", Kept::READ, Edit::NONE, false},
        // Bank 1 of memory keeps its own bytes; the image kept holds bank 0 twice.
        {"a one-bank read, nothing changed since", Kept::READ, Edit::NONE, false, true},
        {"a one-bank read, then SCAN SPEED changed", Kept::READ, Edit::SCAN_SPEED, true, true},
        {"a read, then SCAN SPEED changed", Kept::READ, Edit::SCAN_SPEED, true},
        // CH IND lives in the table until a transfer writes it into the image.
        {"a read, then a CH IND changed", Kept::READ, Edit::CH_IND, true},
        {"a transfer, nothing changed since", Kept::TRANSFER, Edit::NONE, false},
        {"a transfer, then SCAN SPEED changed", Kept::TRANSFER, Edit::SCAN_SPEED, true},
        {"a transfer, then SCAN SPEED changed and changed back", Kept::TRANSFER,
         Edit::SCAN_SPEED_AND_BACK, false},
        {"a load, nothing changed since", Kept::LOAD, Edit::NONE, false},
        {"a load, then SCAN SPEED changed", Kept::LOAD, Edit::SCAN_SPEED, true},
        {"a one-bank load, nothing changed since", Kept::LOAD, Edit::NONE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader t;
        rom::RomImage image = writerImage();
        if (c.oneBank) image.bank[1] = image.bank[0];
        if (c.kept == Kept::READ) {
            t.link.toReceive = streamOf(image);
            if (c.oneBank) {
                // A writer holding one bank sends bank 0 every time.
                const rom::PassBytes pass = rom::encodePass(image.bank[0], 0);
                for (std::size_t at = 0; at < t.link.toReceive.size(); ++at) {
                    t.link.toReceive.at(at) = pass.at(at % pass.size());
                }
            }
            t.keys.add(key::Esc);
            t.run(readImage);
            ASSERT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << t.screenDump();
        } else if (c.kept == Kept::TRANSFER) {
            prepareToSend(t, true);
            t.keys.add({{'x'}, key::Esc});
            t.run(transferImage);
        } else {
            // As --load starts the screens.
            program::acceptImage(t.state, image);
            program::markImageKept(t.state);
        }
        ASSERT_FALSE(program::hasUnsentChanges(t.state)) << "kept as it stands";
        // The selector opens on its first value: Right `choice` times, then Enter.
        const auto chooseScanSpeed = [&t](int choice) {
            t.keys.add(key::repeat(key::Right, choice));
            t.keys.add(key::Enter);
            t.run(settings::chooseScanSpeed);
        };
        const int before =
            rom::scanSpeedChoiceOf(t.state.romImage.headerByte(rom::header::SCAN_SPEED_AUTO_RESET));
        if (c.edit == Edit::SCAN_SPEED || c.edit == Edit::SCAN_SPEED_AND_BACK) {
            chooseScanSpeed(before == 0 ? 1 : 0);
        }
        if (c.edit == Edit::SCAN_SPEED_AND_BACK) chooseScanSpeed(before);
        if (c.edit == Edit::CH_IND) t.state.channelNumberTable.at(3) = 77;
        EXPECT_EQ(program::hasUnsentChanges(t.state), c.unsent);
    }
}

TEST(BackupLine, ALongPathLosesItsStartAndKeepsTheName) {
    TestProgram t;
    // The folder alone is 125 characters, so no message naming it in full fits the 80 columns.
    t.backup.folder = "/srv/" + std::string(120, 'd');
    t.program.backup = &t.backup;
    t.run([](program::Program& p) { saveBackup(p, BackupKind::READ, p.state.romImage); });
    const std::string row = t.text(1, ROW, 80);
    EXPECT_EQ(row.substr(0, 9), "SAVED ...");
    // The file name with its slash is 25 characters and must end exactly at column 80. Offset 55
    // in the string is column 56 on the screen.
    EXPECT_EQ(row.substr(80 - 25), "/20261222-101500-read.rom");
    EXPECT_EQ(t.text(1, ROW + 1, 80), std::string(80, ' ')) << "nothing spills over";

    t.backup.fail = true;
    t.run([](program::Program& p) { saveBackup(p, BackupKind::READ, p.state.romImage); });
    EXPECT_EQ(t.text(1, ROW, 21), "BACKUP NOT SAVED: ...");
    // The reason also takes the last 25 columns, 56 to 80: the cut falls in the path, never in the
    // reason.
    EXPECT_EQ(t.text(80 - 24, ROW, 25), ": No space left on device");
}

// A folder that cannot be one (a link to nothing; a file, as --backup-dir FILE gives it) is
// named once, with why, so the row keeps all of it.
TEST(BackupLine, AFolderThatCannotBeOneIsNamedOnceWithinTheRow) {
    testing_support::TempDir dir;
    std::filesystem::create_directory_symlink(dir.path / "removed", dir.path / "dl");
    dir.write("df", "a file\n");
    const struct Case {
        const char* name;
        const char* folder;  // in dir
        std::string reason;
    } cases[] = {
        {"a link to nothing", "dl", "a symbolic link to nothing that exists"},
        {"a file", "df", "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.file(c.folder);
        platform::SystemBackupClock clock;
        platform::FolderBackup store(platform::namedBackupFolder(folder.c_str()), clock);
        TestProgram t;
        t.program.backup = &store;
        t.run([](program::Program& p) { saveBackup(p, BackupKind::READ, p.state.romImage); });
        const std::string row = backupRow(t);
        const std::string expected = "BACKUP NOT SAVED: " + folder + ": " + c.reason;
        if (expected.size() <= 80) {
            EXPECT_EQ(row, expected);
        } else {  // a long temporary folder: the end still says it all, the path only once
            const std::string end = std::string("/") + c.folder + ": " + c.reason;
            EXPECT_EQ(row.substr(row.size() - end.size()), end);
            EXPECT_EQ(row.find(c.folder), row.rfind(c.folder));
        }
        EXPECT_EQ(t.text(1, ROW + 1, 80), std::string(80, ' ')) << "nothing spills over";
    }
}

TEST(BackupLine, BackupsOffShowNothing) {
    TestProgram t;
    prepareToSend(t, false);
    // Cleared after prepareToSend, which sets it. The one bank does go out, so a backup would be
    // due if they were on.
    t.program.backup = nullptr;
    t.keys.add(key::Esc);
    t.run(transferImage);
    EXPECT_EQ(backupRow(t), "");
}

}  // namespace
