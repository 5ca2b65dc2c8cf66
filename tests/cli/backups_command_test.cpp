// romwriter backups on a folder the program's own backups made: oldest first, what
// each holds, the same image told as such, a second name in one second after the first,
// and --last for --load.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/commands.h"
#include "platform/image_backup.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/channel_record.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using platform::BackupKind;
using testing_support::TempDir;

struct SetClock : platform::BackupClock {
    std::tm now{};
    void at(int hour, int minute, int second) {
        now = {};
        now.tm_year = 2026 - 1900;
        now.tm_mon = 11;
        now.tm_mday = 22;
        now.tm_hour = hour;
        now.tm_min = minute;
        now.tm_sec = second;
    }
    std::tm localNow() override { return now; }
};

// A marked image of the range with `channels` channels from slot 0 on, as sent.
rom::RomImage imageWith(rom::FreqRange range, int channels) {
    static program::ProgramState s;
    program::resetProgramState(s);
    program::applyFreqRange(s, range);
    for (int slot = 0; slot < channels; ++slot) {
        rom::writeRecord(s.romImage, slot * 10,
                         {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    }
    const bool twoBanks = channels > 2;
    return rom::transferredImage(s.romImage, s.channelNumberTable, twoBanks);
}

using Listing = testing_support::CommandOutput;

Listing backups(const std::string& folder, bool last) {
    return testing_support::captured([&](std::FILE* out, std::FILE* err) {
        return cli::runBackups({folder, last}, out, err);
    });
}

TEST(BackupsCommand, ListsAFolderTheProgramMadeOldestFirst) {
    TempDir dir;
    SetClock clock;
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    const auto save = [&](BackupKind kind, const rom::RomImage& image) {
        platform::BackupPath saved{};
        EXPECT_TRUE(store.save(kind, image, saved).ok);
    };
    const rom::RomImage sent = imageWith(rom::RANGE_CHOICE_U, 2);
    clock.at(10, 30, 12);  // a transfer and its read-back in the same second
    save(BackupKind::SENT, sent);
    save(BackupKind::READ, sent);
    clock.at(9, 5, 0);  // earlier, though saved later
    save(BackupKind::READ, imageWith(rom::RANGE_CHOICE_V, 1));
    clock.at(17, 15, 2);
    save(BackupKind::UNSENT, imageWith(rom::RANGE_CHOICE_U, 3));
    std::ofstream(dir.path / "20261222-180000-01-read.rom") << "short";
    std::ofstream(dir.path / "notes.txt") << "not a backup";

    const Listing list = backups(dir.path.string(), false);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.out,
              "2026-12-22 09:05:00  read    range V   1 channel   bank 1 not in use  "
              "20261222-090500-01-read.rom\n"
              "2026-12-22 10:30:12  sent    range U   2 channels  bank 1 not in use  "
              "20261222-103012-01-sent.rom\n"
              "2026-12-22 10:30:12  read    range U   2 channels  bank 1 not in use  same as "
              "the one before  20261222-103012-02-read.rom\n"
              "2026-12-22 17:15:02  unsent  range U   3 channels  bank 1 in use  "
              "20261222-171502-01-unsent.rom\n"
              "2026-12-22 18:00:00  read    not an image file: it has 5 bytes, not 512  "
              "20261222-180000-01-read.rom\n");

    // The newest file is cut short, so --load is handed the newest whole image.
    const Listing last = backups(dir.path.string(), true);
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out, (dir.path / "20261222-171502-01-unsent.rom").string() + "\n");
    EXPECT_EQ(last.err, "romwriter: " + (dir.path / "20261222-180000-01-read.rom").string() +
                            ": not an image file: it has 5 bytes, not 512; passed over\n");
}

TEST(BackupsCommand, LastWhenNoBackupIsAWholeImage) {
    TempDir dir;
    std::ofstream(dir.path / "20261222-090000-01-read.rom") << "short";
    std::ofstream(dir.path / "20261222-100000-01-sent.rom") << std::string(512, '\0');
    const Listing last = backups(dir.path.string(), true);
    EXPECT_EQ(last.status, 3);
    EXPECT_EQ(last.out, "");
    const std::string folder = dir.path.string();
    EXPECT_EQ(last.err, "romwriter: " + folder +
                            "/20261222-100000-01-sent.rom: no image mark: byte 15 is 0x00, not "
                            "0xAA; passed over\n"
                            "romwriter: " +
                            folder +
                            "/20261222-090000-01-read.rom: not an image file: it has 5 bytes, "
                            "not 512; passed over\n"
                            "romwriter: " +
                            folder + ": no backup in the folder is a whole image\n");
}

TEST(BackupsCommand, AnEmptyOrMissingFolder) {
    TempDir dir;
    const Listing empty = backups(dir.path.string(), false);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "romwriter: " + dir.path.string() + ": no backups in the folder\n");
    const Listing last = backups(dir.path.string(), true);
    EXPECT_EQ(last.status, 3) << "no path to hand to --load";
    EXPECT_EQ(last.out, "");
    // A folder named (--backup-dir, the config's backup_dir) that is not there is a
    // mistake to say, not a bench with no backups yet.
    for (const bool lastOnly : {false, true}) {
        const Listing missing = backups((dir.path / "typo").string(), lastOnly);
        EXPECT_EQ(missing.status, 3) << lastOnly;
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(missing.err, "romwriter: " + (dir.path / "typo").string() +
                                   ": the backup folder does not exist\n");
    }
    // A file where the folder should be, or above it, is told in plain words.
    const std::string file = dir.write("file.rom", "x");
    for (const std::string& named : {file, file + "/images"}) {
        const Listing notFolder = backups(named, false);
        EXPECT_EQ(notFolder.status, 3) << named;
        EXPECT_EQ(notFolder.err, "romwriter: " + named + ": not a folder\n");
    }
    // The default folder is made by the first backup: before it, nothing is kept yet.
    ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    const Listing none = backups("", false);
    const Listing noLast = backups("", true);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "romwriter: " + dir.file("data/romwriter/images") + ": no backups yet\n");
    EXPECT_EQ(noLast.status, 3);
}

// Only the program's own backups are listed: a name it could not have made (no such
// date), a symbolic link, a folder or a named pipe with a backup's name are passed over
// (the pipe never waited on); a file that cannot be read is told without its path again;
// and "same as the one before" never reaches across a backup that is no image.
TEST(BackupsCommand, PassesOverWhatTheProgramDidNotMake) {
    TempDir dir;
    const rom::RomImage image = imageWith(rom::RANGE_CHOICE_U, 2);
    std::string bytes;
    for (const rom::RomBank& bank : image.bank) bytes.append(bank.begin(), bank.end());
    dir.write("20261222-090000-01-read.rom", bytes);
    dir.write("20261222-091000-01-read.rom", "cut");
    dir.write("20261222-091500-01-read.rom", std::string(600, '\x55'));
    dir.write("20261222-092000-01-sent.rom", bytes);
    dir.write("20261222-093000-01-sent.rom", bytes);
    const bool lockHolds = ::geteuid() != 0;  // root reads whatever the mode
    std::filesystem::permissions(dir.file("20261222-093000-01-sent.rom"),
                                 std::filesystem::perms::none);
    dir.write("20261222-094000-01-read.rom", bytes);
    dir.write("99999999-999999-99-read.rom", bytes);
    dir.write("20261222-101500-read-99999999999999999999.rom", bytes);
    std::filesystem::create_symlink(dir.file("20261222-090000-01-read.rom"),
                                    dir.file("20261222-230000-01-read.rom"));
    std::filesystem::create_directory(dir.file("20261222-230000-02-read.rom"));
    ASSERT_EQ(::mkfifo(dir.file("20261222-230000-03-read.rom").c_str(), 0600), 0);

    const Listing list = backups(dir.path.string(), false);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    const std::string held = "range U   2 channels  bank 1 not in use";
    EXPECT_EQ(list.out,
              "2026-12-22 09:00:00  read    " + held + "  20261222-090000-01-read.rom\n" +
                  "2026-12-22 09:10:00  read    not an image file: it has 3 bytes, not 512  "
                  "20261222-091000-01-read.rom\n" +
                  "2026-12-22 09:15:00  read    not an image file: it has 600 bytes, not 512  "
                  "20261222-091500-01-read.rom\n" +
                  "2026-12-22 09:20:00  sent    " + held + "  20261222-092000-01-sent.rom\n" +
                  (lockHolds ? "2026-12-22 09:30:00  sent    cannot be read: Permission denied  "
                               "20261222-093000-01-sent.rom\n" +
                                   ("2026-12-22 09:40:00  read    " + held) +
                                   "  20261222-094000-01-read.rom\n"
                             : "2026-12-22 09:30:00  sent    " + held +
                                   "  same as the one before  20261222-093000-01-sent.rom\n" +
                                   "2026-12-22 09:40:00  read    " + held +
                                   "  same as the one before  20261222-094000-01-read.rom\n"));

    const Listing last = backups(dir.path.string(), true);
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out, dir.file("20261222-094000-01-read.rom") + "\n")
        << "not the link, nor the impossible date that sorts last";
}

}  // namespace
