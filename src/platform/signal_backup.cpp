// The unsent image a signal keeps, held in two slots (platform/signal_slots.h). The
// handler keeps it by the backups' own rules (keepBackup) and tells; on any failure it says so
// and leaves no partial file.
#include "platform/signal_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/printable_name.h"
#include "platform/signal_slots.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

struct HeldImage {
    long utcOffset = 0;
    std::array<char, 2 * rom::BANK_SIZE> bytes{};
};

BackupPath folderPath{};
volatile std::sig_atomic_t haveFolder = 0;  // 1: folderPath; -1: why there is none
std::array<char, 256> noFolder{};
SignalSlots<HeldImage> unsent;

void say(const char* text) {
    writeAll(STDERR_FILENO, text, std::strlen(text));
}

}  // namespace

std::tm civilTime(std::int64_t epochSeconds, long utcOffsetSeconds) {
    constexpr std::int64_t DAY = 86400;
    const std::int64_t local = epochSeconds + utcOffsetSeconds;
    const std::int64_t days = local >= 0 ? local / DAY : (local - (DAY - 1)) / DAY;
    const std::int64_t seconds = local - days * DAY;
    // Days to a date in the proleptic Gregorian calendar, with years starting in March
    // so the leap day comes last (H. Hinnant's days_from_civil, inverted).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    std::tm t{};
    t.tm_year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0) - 1900);
    t.tm_mon = static_cast<int>(month - 1);
    t.tm_mday = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    t.tm_hour = static_cast<int>(seconds / 3600);
    t.tm_min = static_cast<int>(seconds / 60 % 60);
    t.tm_sec = static_cast<int>(seconds % 60);
    return t;
}

void setSignalBackupFolder(const BackupFolder& folder) {
    haveFolder = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!folder.found.ok) {
        noFolder = folder.found.reason;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        haveFolder = -1;
        return;
    }
    folderPath = folder.path;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    haveFolder = 1;
}

void holdUnsentImage(const std::tm& now, const rom::RomImage& image) {
    unsent.hold([&](HeldImage& held) {
        held.utcOffset = now.tm_gmtoff;
        for (std::size_t b = 0; b < image.bank.size(); ++b) {
            std::memcpy(held.bytes.data() + b * image.bank[b].size(), image.bank[b].data(),
                        image.bank[b].size());
        }
    });
}

void releaseUnsentImage() {
    unsent.release();
}

void keepUnsentImageOnSignal() {
    if (!unsent.held() || haveFolder == 0) return;
    const HeldImage& held = *unsent.take();
    if (haveFolder < 0) {
        say(UNSENT_NOT_KEPT);
        say(noFolder.data());
        say("\n");
        return;
    }
    const char* folder = folderPath.data();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::tm stamp = civilTime(now.tv_sec, held.utcOffset);
    static BackupPath saved{};
    const int made = makeBackupFolders(folder);
    const int error = made != 0 ? made
                                : keepBackup(folder, stamp, BackupKind::UNSENT, held.bytes.data(),
                                             held.bytes.size(), saved);
    if (error == 0) {
        say(UNSENT_KEPT);
        say(PrintableName(saved.data()).c_str());
        say("\n");
        return;
    }
    // In the words END uses for the same failure.
    static Status why{};
    why = backupFailure(made != 0 ? BackupStep::MAKE_FOLDER : BackupStep::KEEP, folder, error);
    say(UNSENT_NOT_KEPT);
    say(why.reason.data());
    say("\n");
}

}  // namespace platform
