// A backup's file name, made and read back in this one place: the local time, a number
// within that second and what happened, 20261222-101500-01-read.rom, so that ls lists
// the backups in order in any locale. Pure: values in, a name out, and back.
#pragma once

#include <cstddef>
#include <ctime>

namespace platform {

// UNSENT: what was in memory, unlike anything read, loaded or sent, when the program ended.
enum class BackupKind { READ, SENT, UNSENT };

// "read", "sent", "unsent".
const char* backupKindName(BackupKind kind);

// Two digits within one second keep the names one width, so ls sorts them by time even
// where a locale's collation skips the punctuation. A third digit (100 up) still sorts
// after every earlier second: a mass hang-up of many screens at once must not lose work.
inline constexpr int MOST_BACKUPS_IN_ONE_SECOND = 999;

// What a backup's name says.
struct BackupName {
    int year = 0, month = 0, day = 0;  // month and day from 1
    int hour = 0, minute = 0, second = 0;
    int number = 0;  // within the second; 0 for the first of an older name, which had none
    BackupKind kind = BackupKind::READ;
};

// The name for the time, number (1 to 999: two digits, three from 100) and kind, with its
// terminating NUL, written into out; the length, or 0 when it does not fit in size. Without
// snprintf, so the signal handler names its backup this way too.
std::size_t makeBackupName(const std::tm& t, int number, BackupKind kind, char* out,
                           std::size_t size);

// The values of a backup's name, or false when file is none: this form, or the older
// 20261222-101500-read.rom and 20261222-101500-read-2.rom, with a date and time that
// can be (a leap second taken).
bool parseBackupName(const char* file, BackupName& name);

}  // namespace platform
