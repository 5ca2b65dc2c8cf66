// Backup names made and read back: what the listing takes (this form and the older
// ones), what it does not (impossible dates, numbers that are not strictly digits, near
// misses), and every made name reading back to the values it was made from.
#include "platform/backup_name.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::BackupKind;
using platform::BackupName;

// Checks backup names in both directions: one table of file names goes through parseBackupName,
// and one of times, numbers and kinds goes through makeBackupName and then back through the
// parser. This helper builds the times for the second table; std::tm counts years from 1900 and
// months from 0, so 2026, 1 becomes 126, 0. It neither checks nor normalises what it is given.
std::tm timeOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(BackupName, ReadsTheNamesOfEveryVersionAndNothingElse) {
    // Three forms are read: number before kind, no number (read as 0), and number after kind,
    // which starts at 2. A number before the kind has two digits up to 99 and three without
    // padding above, so 07 and 100 pass while 1, 001 and 099 do not. The date is checked against
    // the calendar: 2024 has a 29 February, but 2100, divisible by 100 and not by 400, has none.
    // Second 60 is allowed, 61 is not.
    const struct Case {
        const char* file;
        bool backup;
        BackupName name;  // when backup
    } cases[] = {
        {"20261222-101500-01-read.rom", true, {2026, 12, 22, 10, 15, 0, 1, BackupKind::READ}},
        {"20261222-101500-99-sent.rom", true, {2026, 12, 22, 10, 15, 0, 99, BackupKind::SENT}},
        {"20261222-101500-100-read.rom", true, {2026, 12, 22, 10, 15, 0, 100, BackupKind::READ}},
        {"20261222-101500-999-unsent.rom",
         true,
         {2026, 12, 22, 10, 15, 0, 999, BackupKind::UNSENT}},
        {"20240229-235960-07-unsent.rom",
         true,
         {2024, 2, 29, 23, 59, 60, 7, BackupKind::UNSENT}},  // a leap day and a leap second
        {"20261222-101500-read.rom", true, {2026, 12, 22, 10, 15, 0, 0, BackupKind::READ}},
        {"20261222-101500-sent-2.rom", true, {2026, 12, 22, 10, 15, 0, 2, BackupKind::SENT}},
        {"20261222-101500-read-999.rom", true, {2026, 12, 22, 10, 15, 0, 999, BackupKind::READ}},
        // Impossible dates and times.
        {"99999999-999999-99-read.rom", false, {}},
        {"20261322-101500-01-read.rom", false, {}},
        {"20261200-101500-01-read.rom", false, {}},
        {"20250229-101500-01-read.rom", false, {}},
        {"21000229-101500-01-read.rom", false, {}},
        {"20260431-101500-01-read.rom", false, {}},
        {"20261222-241500-01-read.rom", false, {}},
        {"20261222-106000-01-read.rom", false, {}},
        {"20261222-101561-01-read.rom", false, {}},
        {"00001222-101500-01-read.rom", false, {}},
        // Numbers: strictly digits, in range, as the program writes them.
        {"20261222-101500-00-read.rom", false, {}},
        {"20261222-101500-1-read.rom", false, {}},
        {"20261222-101500-001-read.rom", false, {}},
        {"20261222-101500-099-read.rom", false, {}},
        {"20261222-101500-1000-read.rom", false, {}},
        {"20261222-101500-10a-read.rom", false, {}},
        {"20261222-101500-+1-read.rom", false, {}},
        {"20261222-101500-read-1.rom", false, {}},
        {"20261222-101500-read-02.rom", false, {}},
        {"20261222-101500-read-1000.rom", false, {}},
        {"20261222-101500-read-99999999999999999999.rom", false, {}},
        {"20261222-101500-read--2.rom", false, {}},
        {"20261222-101500-read-+2.rom", false, {}},
        {"20261222-101500-read-.rom", false, {}},
        {"20261222-101500-01-read-2.rom", false, {}},
        // Near misses.
        {"20261222-101500-01-written.rom", false, {}},
        {"20261222-101500-01-READ.rom", false, {}},
        {"20261222-101500-01-read.rom.tmp", false, {}},
        {"20261222-101500-01-read.ROM", false, {}},
        {"20261222_101500-01-read.rom", false, {}},
        {"2026122a-101500-01-read.rom", false, {}},
        {".backup.romwriter-123-0", false, {}},
        {"-01-read.rom", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that no field can be left from the name before.
        BackupName name;
        // Stops the test on a mismatch, since the fields below mean something only after a name
        // was accepted.
        ASSERT_EQ(platform::parseBackupName(c.file, name), c.backup) << c.file;
        if (!c.backup) continue;
        const BackupName& w = c.name;
        // One array comparison covers all seven numbers. The outer parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        EXPECT_EQ(
            (std::array<int, 7>{name.year, name.month, name.day, name.hour, name.minute,
                                name.second, name.number}),
            (std::array<int, 7>{w.year, w.month, w.day, w.hour, w.minute, w.second, w.number}))
            << c.file;
        EXPECT_EQ(name.kind, w.kind) << c.file;
    }
}

TEST(BackupName, EveryMadeNameReadsBackToItsValues) {
    const struct Case {
        std::tm t;
        int number;
        BackupKind kind;
        const char* file;
    } cases[] = {
        {timeOf(2026, 1, 2, 3, 4, 5), 1, BackupKind::READ, "20260102-030405-01-read.rom"},
        {timeOf(2026, 12, 31, 23, 59, 59), 42, BackupKind::SENT, "20261231-235959-42-sent.rom"},
        {timeOf(2028, 2, 29, 0, 0, 0), 99, BackupKind::UNSENT, "20280229-000000-99-unsent.rom"},
        {timeOf(2028, 2, 29, 0, 0, 0), 100, BackupKind::READ, "20280229-000000-100-read.rom"},
        {timeOf(2028, 2, 29, 0, 0, 0), 999, BackupKind::SENT, "20280229-000000-999-sent.rom"},
    };
    for (const Case& c : cases) {
        // Ample room: the longest name in the table's form, with three digits and "unsent", takes
        // 30 characters and a NUL.
        char text[64];
        // The return value is the length without the NUL. It is asserted first because the text is
        // used only if the name was made.
        ASSERT_EQ(platform::makeBackupName(c.t, c.number, c.kind, text, sizeof text),
                  std::string(c.file).size());
        EXPECT_STREQ(text, c.file);
        BackupName name;
        ASSERT_TRUE(platform::parseBackupName(text, name)) << text;
        // The parsed name holds calendar values and the std::tm holds offsets, so year and month
        // are shifted before they are compared: 2026 to 126, January from 1 to 0.
        EXPECT_EQ((std::array<int, 7>{name.year - 1900, name.month - 1, name.day, name.hour,
                                      name.minute, name.second, name.number}),
                  (std::array<int, 7>{c.t.tm_year, c.t.tm_mon, c.t.tm_mday, c.t.tm_hour, c.t.tm_min,
                                      c.t.tm_sec, c.number}))
            << text;
        EXPECT_EQ(name.kind, c.kind) << text;
    }
    char small[27];  // one short of the name and its NUL
    // A buffer too small gives 0, not a shortened name: this one needs 27 characters and the NUL,
    // 28 bytes in all.
    EXPECT_EQ(platform::makeBackupName(timeOf(2026, 1, 2, 3, 4, 5), 1, BackupKind::READ, small,
                                       sizeof small),
              0u);
}

}  // namespace
