// The backup folder on the disk: where it is by default, names that sort by time and
// say the kind, never a file written over, the folder made on first use, and failures
// that come back as a reason.
#include "platform/image_backup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backup_listing.h"
#include "platform/image_file.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

namespace fs = std::filesystem;
using platform::BackupKind;

// Saves images through FolderBackup into a temporary folder and checks the names, the contents and
// what is left there, after good saves as well as refused and killed ones. Time comes from this
// clock, which stands still until set() is called, so a test can put many saves into one second
// and know each name in advance. Tests that need a process to die, hit a file size limit or
// compete with others do it in forked children and judge them by their wait status.
struct SetClock : platform::BackupClock {
    std::tm now{};
    void set(int year, int month, int day, int hour, int minute, int second) {
        now = {};
        now.tm_year = year - 1900;
        now.tm_mon = month - 1;
        now.tm_mday = day;
        now.tm_hour = hour;
        now.tm_min = minute;
        now.tm_sec = second;
    }
    std::tm localNow() override { return now; }
};

// Every byte of every bank has the same value, so two images with different fills differ
// throughout and a mix-up between saves shows on reading back.
rom::RomImage imageWith(std::uint8_t fill) {
    rom::RomImage image;
    for (auto& bank : image.bank) bank.fill(fill);
    return image;
}

// Hidden files are listed too, so a temporary left behind shows up in the counts. The sort is
// needed because a directory is read in no particular order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A refused save is reported with its reason but does not stop the caller, which goes on with
// whatever path it got.
std::string saveIn(platform::FolderBackup& store, BackupKind kind, const rom::RomImage& image) {
    platform::BackupPath saved{};
    const platform::Status status = store.save(kind, image, saved);
    EXPECT_TRUE(status.ok) << status.reason.data();
    return saved.data();
}

// The folder is the user's data folder's (user_folders_test); without one, the way out.
TEST(BackupFolder, DefaultIsBelowTheDataFolderOrSaysWhatToGive) {
    const platform::BackupFolder found =
        platform::defaultBackupFolder({nullptr, nullptr, "/home/tech"});
    EXPECT_TRUE(found.found.ok);
    EXPECT_STREQ(found.path.data(), "/home/tech/.local/share/romwriter/images");
    // Both values given here are relative paths. Neither is used, and the reason names the
    // variable, its value and the option that helps.
    const platform::BackupFolder none = platform::defaultBackupFolder({nullptr, "data", "tech"});
    EXPECT_FALSE(none.found.ok);
    EXPECT_STREQ(none.found.reason.data(),
                 "no folder for backups: HOME (tech) is not an absolute path (use --backup-dir)");
}

TEST(FolderBackup, NamesSayTheTimeAndKindAndSortByTime) {
    TempDir dir;
    SetClock clock;
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    const struct Save {
        // The times rise from row to row across a change from 9 to 10 hours and a change of year,
        // where a field without its leading zero would sort wrongly.
        int year, month, day, hour, minute, second;
        BackupKind kind;
        const char* name;
    } saves[] = {
        {2026, 1, 2, 3, 4, 5, BackupKind::READ, "20260102-030405-01-read.rom"},
        {2026, 1, 2, 9, 59, 59, BackupKind::SENT, "20260102-095959-01-sent.rom"},
        {2026, 1, 2, 10, 0, 0, BackupKind::READ, "20260102-100000-01-read.rom"},
        {2026, 12, 31, 23, 59, 59, BackupKind::SENT, "20261231-235959-01-sent.rom"},
        {2027, 1, 1, 0, 0, 0, BackupKind::READ, "20270101-000000-01-read.rom"},
    };
    std::vector<std::string> inOrder;
    for (const Save& s : saves) {
        clock.set(s.year, s.month, s.day, s.hour, s.minute, s.second);
        // The minute serves as fill, so each image differs from the one saved before it.
        const rom::RomImage image = imageWith(static_cast<std::uint8_t>(s.minute));
        EXPECT_EQ(saveIn(store, s.kind, image), (dir.path / s.name).string());
        rom::RomImage back;
        EXPECT_TRUE(platform::readImageFile((dir.path / s.name).c_str(), back).ok) << s.name;
        EXPECT_EQ(back, image) << s.name;
        inOrder.push_back(s.name);
    }
    EXPECT_EQ(namesIn(dir.path), inOrder) << "sorted by name is sorted by time";
}

// The path a save gives back (and the row shows) has one slash before the name, however
// the folder was given.
TEST(FolderBackup, TheSavedPathHasOneSlashBeforeTheName) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    // The clock stands still, so all three spellings of the folder must lead to this same path.
    const std::string expected = dir.file("20261222-101500-01-read.rom");
    for (const std::string& given :
         {dir.path.string(), dir.path.string() + "/", dir.path.string() + "//"}) {
        SCOPED_TRACE(given);
        platform::FolderBackup store(platform::namedBackupFolder(given.c_str()), clock);
        EXPECT_EQ(saveIn(store, BackupKind::READ, imageWith(1)), expected);
        // Frees the name for the next round; with the file still there, the same second would give
        // number 02.
        fs::remove(expected);
    }
}

TEST(FolderBackup, ANameTakenIsNeverWrittenOverAndLaterOnesSortAfter) {
    TempDir dir;
    SetClock clock;
    // Set once for the whole test, so only the number can tell the saves apart.
    clock.set(2026, 12, 22, 10, 15, 0);
    // The technician's own file that happens to have the name comes first.
    {
        // The inner scope closes the file, so its five bytes are on the disk before the first save
        // looks for a free name.
        std::ofstream own(dir.path / "20261222-101500-01-read.rom");
        own << "notes";
    }
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    // The number is shared by all kinds: the sent image after 02-read gets 03, not 01. It stands
    // before the kind in the name, so sorting by name keeps the order of saving.
    const struct Save {
        BackupKind kind;
        std::uint8_t fill;
        const char* name;
    } saves[] = {
        {BackupKind::READ, 1, "20261222-101500-02-read.rom"},
        {BackupKind::SENT, 2, "20261222-101500-03-sent.rom"},
        {BackupKind::UNSENT, 3, "20261222-101500-04-unsent.rom"},
        {BackupKind::READ, 4, "20261222-101500-05-read.rom"},
    };
    std::vector<std::string> inOrder{"20261222-101500-01-read.rom"};
    for (const Save& s : saves) {
        EXPECT_EQ(saveIn(store, s.kind, imageWith(s.fill)), (dir.path / s.name).string());
        rom::RomImage back;
        ASSERT_TRUE(platform::readImageFile((dir.path / s.name).c_str(), back).ok) << s.name;
        EXPECT_EQ(back, imageWith(s.fill)) << s.name;
        inOrder.push_back(s.name);
    }
    // Still the five bytes of "notes": the technician's file was passed over, not replaced.
    EXPECT_EQ(fs::file_size(dir.path / "20261222-101500-01-read.rom"), 5u);
    EXPECT_EQ(namesIn(dir.path), inOrder) << "in the order they were made; no temporary file";
}

// A hang-up that ends many screens at once, all in one second: every image is kept, the
// numbers take a third digit past 99, and the listing reads them all, in number order.
// Only when every number of the second is taken is a save refused, and then it says so.
TEST(FolderBackup, ManyProgramsSavingInOneSecondAreAllKeptAndListed) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    // 130 saves in all, enough to go past 99 into three digits and still far below the limit of
    // one second.
    constexpr int PROGRAMS = 13, SAVES_EACH = 10;
    std::vector<pid_t> children;
    for (int p = 0; p < PROGRAMS; ++p) {
        // Real processes, each with its own copy of store and clock, so the files in the folder
        // are all they have to keep their numbers apart.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool all = true;
            for (int k = 0; k < SAVES_EACH; ++k) {
                platform::BackupPath saved{};
                // The save stands on the left of &&, so it still runs after an earlier one has
                // failed.
                all = store.save(BackupKind::UNSENT, imageWith(static_cast<std::uint8_t>(p)), saved)
                          .ok &&
                      all;
            }
            ::_exit(all ? 0 : 1);
        }
        // Only the parent gets here; a child leaves through _exit, reporting by its exit status,
        // and does not go on into the rest of the test.
        children.push_back(child);
    }
    // All children must have ended before the folder is listed, or saves still under way would be
    // missing from the count.
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was refused";
    }
    platform::BackupListing listing;
    ASSERT_EQ(listing.open(dir.path.c_str()), 0);
    const std::vector<platform::ListedBackup>& listed = listing.backups();
    ASSERT_EQ(listed.size(), std::size_t{PROGRAMS * SAVES_EACH}) << "no temporary left either";
    // Only the sizes are compared. By plain name 100 sorts between 10 and 11, whereas the listing
    // goes by number.
    EXPECT_EQ(namesIn(dir.path).size(), listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) {
        // Numbers run from 1 to 130 without a gap or a repeat, so no two processes shared one and
        // none was wasted.
        EXPECT_EQ(listed[k].name.number, static_cast<int>(k) + 1) << listed[k].file;
        rom::RomImage back;
        EXPECT_EQ(listing.read(listed[k], back).outcome, platform::BackupRead::WHOLE);
    }
    EXPECT_EQ(listed.at(99).file, "20261222-101500-100-unsent.rom");

    // The rest of the second's numbers taken: the next save is refused and leaves nothing.
    for (int number = PROGRAMS * SAVES_EACH + 1; number <= platform::MOST_BACKUPS_IN_ONE_SECOND;
         ++number) {
        char name[64];
        ASSERT_GT(platform::makeBackupName(clock.now, number, BackupKind::SENT, name, sizeof name),
                  0u);
        // The content is no image; the existing name alone makes the number taken. This adds 131
        // to 999, 869 files.
        std::ofstream(dir.path / name) << "taken";
    }
    platform::BackupPath saved{};
    const platform::Status refused = store.save(BackupKind::READ, imageWith(1), saved);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, platform::Fault::NAMES_USED);
    EXPECT_EQ(std::string(refused.reason.data()),
              "cannot make a backup in " + dir.path.string() + ": 999 files of the same second");
    // Exactly the 130 images and the 869 fillers, so the refused save left no temporary.
    EXPECT_EQ(namesIn(dir.path).size(), std::size_t{platform::MOST_BACKUPS_IN_ONE_SECOND});
}

TEST(FolderBackup, TheFolderIsMadeWithItsParentsOnFirstSave) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    const fs::path folder = dir.path / "share" / "romwriter" / "images";
    platform::FolderBackup store(platform::namedBackupFolder(folder.c_str()), clock);
    // Building the store must not touch the disk; the folders come with the first save.
    EXPECT_FALSE(fs::exists(dir.path / "share")) << "nothing made before a backup is";

    saveIn(store, BackupKind::SENT, imageWith(7));
    EXPECT_TRUE(fs::exists(folder / "20261222-101500-01-sent.rom"));
    // Each level that was missing is made for its owner alone, not just the last one. The mask
    // 07777 drops the file type and keeps the permission and special bits.
    for (const fs::path& made : {dir.path / "share", dir.path / "share" / "romwriter", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
    struct stat parent {};
    ASSERT_EQ(::stat(dir.path.c_str(), &parent), 0);
    EXPECT_EQ(parent.st_mode & 07777, 0700u) << "mkdtemp's own mode, untouched";
}

TEST(FolderBackup, AFolderThatCannotBeUsedIsAFailureWithItsReason) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    { std::ofstream file(dir.path / "plain"); }
    // The target is never created, so the link exists but leads nowhere.
    fs::create_directory_symlink(dir.path / "removed", dir.path / "gone");
    const fs::path locked = dir.path / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root may write in spite of the mode, so the two rows that depend on the lock are skipped
    // when access() says that writing is allowed.
    const bool lockHolds = ::access(locked.c_str(), W_OK) != 0;  // not for root

    const struct Case {
        const char* name;
        fs::path folder;
        std::string reason;  // part of the reason
        bool meaningful = true;
    } cases[] = {
        {"a file where a folder should be", dir.path / "plain" / "images",
         (dir.path / "plain").string() + ": not a folder"},
        {"a folder that may not be written", locked, "Permission denied", lockHolds},
        {"a folder inside one that may not be written", locked / "images", "Permission denied",
         lockHolds},
        {"a symbolic link to a folder that is gone", dir.path / "gone" / "images",
         (dir.path / "gone").string() + ": a symbolic link to nothing that exists"},
        {"the folder itself a symbolic link to nothing", dir.path / "gone",
         (dir.path / "gone").string() + ": a symbolic link to nothing that exists"},
    };
    for (const Case& c : cases) {
        if (!c.meaningful) continue;
        platform::FolderBackup store(platform::namedBackupFolder(c.folder.c_str()), clock);
        platform::BackupPath saved{};
        const platform::Status status = store.save(BackupKind::READ, imageWith(1), saved);
        EXPECT_FALSE(status.ok) << c.name;
        // Only part of the reason is looked for, since the message has more around it.
        EXPECT_NE(std::string(status.reason.data()).find(c.reason), std::string::npos)
            << c.name << ": " << status.reason.data();
    }
    EXPECT_TRUE(namesIn(locked).empty());

    // Without any variable there is no folder to save in; the store can still be built, and the
    // failure comes from save().
    platform::FolderBackup nowhere(platform::defaultBackupFolder({}), clock);
    platform::BackupPath saved{};
    EXPECT_FALSE(nowhere.save(BackupKind::SENT, imageWith(1), saved).ok);
}

// The program killed while it writes a backup (here by SIGXFSZ at the first byte, which
// ends it as SIGKILL would, with no clean-up) leaves no name of a backup behind: only
// its temporary, which nothing lists. Then, and beside a temporary of the same process
// number, the next save works and leaves only the backup.
TEST(FolderBackup, AKillWhileWritingLeavesNoBackupName) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With a size limit of zero the first byte written to a file raises SIGXFSZ. The limits
        // are set in the child because they hold for its whole process and would stop the parent's
        // later writes too.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::setrlimit(RLIMIT_CORE, &none);
        // The default action must be in force for the signal to kill: an ignored signal stays
        // ignored across fork, and the write would then merely fail.
        std::signal(SIGXFSZ, SIG_DFL);
        platform::BackupPath saved{};
        store.save(BackupKind::READ, imageWith(1), saved);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that got through its save would exit normally and fail here, so the rest runs only
    // after a real kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    const std::vector<std::string> left = namesIn(dir.path);
    ASSERT_EQ(left.size(), 1u);
    platform::BackupName name;
    EXPECT_FALSE(platform::parseBackupName(left[0].c_str(), name)) << left[0];

    // Built from this process's own number, since the next save is made by the parent and not by
    // the child.
    const std::string stale = ".backup.romwriter-" + std::to_string(::getpid()) + "-0";
    std::ofstream(dir.path / stale) << "left by an earlier run of the same number";
    const std::string kept = saveIn(store, BackupKind::READ, imageWith(2));
    // Number 01 is still free: the killed save had claimed no backup name.
    EXPECT_EQ(kept, (dir.path / "20261222-101500-01-read.rom").string());
    // The three are the killed child's temporary, the stale one made above and the new backup.
    EXPECT_EQ(namesIn(dir.path).size(), 3u) << "the new backup beside the old temporaries only";
    // The 41 bytes of the text written above: the save neither reused nor emptied the stale
    // temporary.
    EXPECT_EQ(fs::file_size(dir.path / stale), 41u);
    rom::RomImage back;
    ASSERT_TRUE(platform::readImageFile(kept.c_str(), back).ok);
    EXPECT_EQ(back, imageWith(2));
}

// A write the disk refuses (here past the file size limit, EFBIG): the save says why, and
// neither a backup's name nor the temporary is left.
TEST(FolderBackup, AWriteThatFailsLeavesNothingBehind) {
    TempDir dir;
    SetClock clock;
    clock.set(2026, 12, 22, 10, 15, 0);
    platform::FolderBackup store(platform::namedBackupFolder(dir.path.c_str()), clock);
    // Put together before the fork, so the child can compare with it and the parent can print it.
    const std::string said = "cannot write in " + dir.path.string() + ": File too large";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        // Ignoring the signal turns the kill into a failed write, EFBIG, which the save can report
        // and clean up after.
        std::signal(SIGXFSZ, SIG_IGN);
        platform::BackupPath saved{};
        const platform::Status status = store.save(BackupKind::UNSENT, imageWith(1), saved);
        ::_exit(!status.ok && said == status.reason.data() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 only if the save failed and gave exactly the expected reason.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused, saying " << said;
    EXPECT_TRUE(namesIn(dir.path).empty());
}

}  // namespace
