// A file name in the backup folder read as the backups listing reads it: a name taken
// has a date and time that can be, and its values make a name that reads back to them
// (the very name, when it has the form the program writes today).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/backup_name.h"

namespace {

bool sameValues(const platform::BackupName& a, const platform::BackupName& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.number == b.number &&
           a.kind == b.kind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What a folder can hold: no NUL, no slash, at most NAME_MAX bytes.
    if (size > 255) return 0;
    const std::string file(reinterpret_cast<const char*>(data), size);
    if (file.find('\0') != std::string::npos || file.find('/') != std::string::npos) return 0;
    platform::BackupName name;
    if (!platform::parseBackupName(file.c_str(), name)) return 0;
    if (name.month < 1 || name.month > 12 || name.day < 1 || name.day > 31 || name.hour > 23 ||
        name.minute > 59 || name.second > 60 || name.number < 0 || name.number > 999) {
        std::abort();
    }
    if (name.number < 1 || name.number > platform::MOST_BACKUPS_IN_ONE_SECOND) return 0;
    std::tm t{};
    t.tm_year = name.year - 1900;
    t.tm_mon = name.month - 1;
    t.tm_mday = name.day;
    t.tm_hour = name.hour;
    t.tm_min = name.minute;
    t.tm_sec = name.second;
    char made[64];
    if (platform::makeBackupName(t, name.number, name.kind, made, sizeof made) == 0) std::abort();
    platform::BackupName back;
    if (!platform::parseBackupName(made, back) || !sameValues(back, name)) std::abort();
    // Today's form: two digits, or three from 100 on, after the time.
    const bool todaysForm = (file.size() > 18 && file[18] == '-') ||
                            (name.number >= 100 && file.size() > 19 && file[19] == '-');
    if (todaysForm && file != made) std::abort();
    return 0;
}
