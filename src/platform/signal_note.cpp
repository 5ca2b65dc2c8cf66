// The note a signal says. Two slots, as for the unsent image: the program fills the one
// the handler cannot see, then publishes it, so whatever the handler finds is whole.
#include "platform/signal_note.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/whole_file.h"

namespace platform {

namespace {

struct HeldNote {
    int fd = -1;
    std::size_t length = 0;
    std::array<char, NOTE_SIZE> text{};
};

HeldNote slots[2];
volatile std::sig_atomic_t published = -1;  // the slot to say, -1: none

}  // namespace

void holdSignalNote(int fd, std::string_view text) {
    const int slot = published == 0 ? 1 : 0;
    HeldNote& held = slots[slot];
    held.fd = fd;
    held.length = text.copy(held.text.data(), held.text.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    published = slot;
}

void releaseSignalNote() {
    published = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void sayHeldNoteOnSignal() {
    const int slot = published;
    if (slot < 0) return;
    published = -1;
    const HeldNote& held = slots[slot];
    writeAll(held.fd, held.text.data(), held.length);
}

}  // namespace platform
