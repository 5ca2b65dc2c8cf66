// romwriter backups on a folder the program's own backups made: oldest first, what
// each holds, the same image told as such, a second name in one second after the first,
// and --last for --load.
#include <gtest/gtest.h>
#include <stdio.h>

#include <ctime>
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
        return app::runBackups({folder, last}, out, err);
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
              "2026-12-22 18:00:00  read    is not an image file: it has 5 bytes, not 512  "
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
                            "/20261222-100000-01-sent.rom: not an image (no image mark); passed "
                            "over\n"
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
    const Listing missing = backups((dir.path / "none").string(), true);
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err, "romwriter: " + (dir.path / "none").string() + ": no backups yet\n");
}

}  // namespace
