// Making and reading a backup's name. The older names (before the number came first)
// are still read, so a folder kept across versions lists whole.
#include "platform/backup_name.h"

#include <cstring>

#include "platform/plain_text.h"

namespace platform {

namespace {

constexpr const char* SUFFIX = ".rom";
constexpr std::size_t SUFFIX_LENGTH = 4;
constexpr int MOST_IN_AN_OLDER_SECOND = 999;  // the older names counted -2 to -999
constexpr BackupKind KINDS[] = {BackupKind::READ, BackupKind::SENT, BackupKind::UNSENT};

// The count digits at s as a number, or -1 when one of them is no digit.
int digits(const char* s, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : DAYS[month - 1];
}

bool possible(const BackupName& n) {
    return n.year >= 1 && n.month >= 1 && n.month <= 12 && n.day >= 1 &&
           n.day <= daysIn(n.year, n.month) && n.hour <= 23 && n.minute <= 59 && n.second <= 60;
}

// The kind whose name is exactly the length characters at s.
bool kindOf(const char* s, std::size_t length, BackupKind& kind) {
    for (BackupKind k : KINDS) {
        const char* name = backupKindName(k);
        if (std::strlen(name) == length && std::memcmp(s, name, length) == 0) {
            kind = k;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* backupKindName(BackupKind kind) {
    switch (kind) {
        case BackupKind::READ:
            return "read";
        case BackupKind::SENT:
            return "sent";
        case BackupKind::UNSENT:
            break;
    }
    return "unsent";
}

std::size_t makeBackupName(const std::tm& t, int number, BackupKind kind, char* out,
                           std::size_t size) {
    PlainText name(out, size);
    name.number(t.tm_year + 1900, 4).number(t.tm_mon + 1, 2).number(t.tm_mday, 2).text("-");
    name.number(t.tm_hour, 2).number(t.tm_min, 2).number(t.tm_sec, 2).text("-");
    name.number(number, 2).text("-").text(backupKindName(kind)).text(SUFFIX);
    return name.whole() ? name.length() : 0;
}

bool parseBackupName(const char* file, BackupName& name) {
    const std::size_t length = std::strlen(file);
    // YYYYMMDD-HHMMSS- then at least a kind and the suffix.
    if (length < 16 + SUFFIX_LENGTH || std::strcmp(file + length - SUFFIX_LENGTH, SUFFIX) != 0) {
        return false;
    }
    if (file[8] != '-' || file[15] != '-') return false;
    BackupName n;
    n.year = digits(file, 4);
    n.month = digits(file + 4, 2);
    n.day = digits(file + 6, 2);
    n.hour = digits(file + 9, 2);
    n.minute = digits(file + 11, 2);
    n.second = digits(file + 13, 2);
    if (n.year < 0 || n.month < 0 || n.day < 0 || n.hour < 0 || n.minute < 0 || n.second < 0 ||
        !possible(n)) {
        return false;
    }
    const char* rest = file + 16;
    std::size_t restLength = length - 16 - SUFFIX_LENGTH;
    // Two digits, or three from 100 on (each number has one name, as numberTaken asks).
    const std::size_t width = restLength > 3 && rest[2] == '-'   ? 2
                              : restLength > 4 && rest[3] == '-' ? 3
                                                                 : 0;
    const int number = width > 0 ? digits(rest, width) : -1;
    if (width == 3 && number >= 100) {
        n.number = number;
        rest += 4;
        restLength -= 4;
    } else if (width == 2 && number >= 1) {
        n.number = number;
        rest += 3;
        restLength -= 3;
    } else if (const char* dash = static_cast<const char*>(std::memchr(rest, '-', restLength))) {
        // The older names: the first of a second had no number, then -2 to -999 after the
        // kind, written without leading zeros.
        const std::size_t count = restLength - static_cast<std::size_t>(dash + 1 - rest);
        const int older = count >= 1 && count <= 3 && dash[1] != '0' ? digits(dash + 1, count) : -1;
        if (older < 2 || older > MOST_IN_AN_OLDER_SECOND) return false;
        n.number = older;
        restLength = static_cast<std::size_t>(dash - rest);
    }
    if (!kindOf(rest, restLength, n.kind)) return false;
    name = n;
    return true;
}

}  // namespace platform
