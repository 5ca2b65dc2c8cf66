// The unsent image a signal keeps. Two slots: the program fills the one the handler
// cannot see, then publishes it, so whatever the handler finds is whole. The handler
// claims a name by the backups' own rules (claimBackupName), writes 512 bytes, syncs
// and tells; on any failure it says so and leaves no partial file.
#include "platform/signal_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/whole_file.h"

namespace platform {

namespace {

struct HeldImage {
    std::tm stamp{};
    std::array<char, 512> bytes{};
};

BackupPath folderPath{};
volatile std::sig_atomic_t haveFolder = 0;  // 1: folderPath; -1: why there is none
std::array<char, 256> noFolder{};
HeldImage slots[2];
volatile std::sig_atomic_t published = -1;  // the slot to keep, -1: none

void say(const char* text) {
    writeAll(STDERR_FILENO, text, std::strlen(text));
}

}  // namespace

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
    const int slot = published == 0 ? 1 : 0;
    HeldImage& held = slots[slot];
    held.stamp = now;
    for (std::size_t b = 0; b < image.bank.size(); ++b) {
        std::memcpy(held.bytes.data() + b * image.bank[b].size(), image.bank[b].data(),
                    image.bank[b].size());
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    published = slot;
}

void releaseUnsentImage() {
    published = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void keepUnsentImageOnSignal() {
    const int slot = published;
    if (slot < 0 || haveFolder == 0) return;
    published = -1;
    if (haveFolder < 0) {
        say("romwriter: unsent changes could not be kept: ");
        say(noFolder.data());
        say("\n");
        return;
    }
    const HeldImage& held = slots[slot];
    const char* folder = folderPath.data();
    static BackupPath saved{};
    int fd = makeBackupFolders(folder) == 0
                 ? claimBackupName(folder, held.stamp, BackupKind::UNSENT, saved)
                 : -1;
    if (fd >= 0) {
        const bool written = writeAll(fd, held.bytes.data(), held.bytes.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (written) {
            say("romwriter: unsent changes kept in ");
            say(saved.data());
            say("\n");
            return;
        }
        ::unlink(saved.data());
    }
    say("romwriter: unsent changes could not be kept in ");
    say(folder);
    say("\n");
}

}  // namespace platform
