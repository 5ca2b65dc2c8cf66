// The note a signal says, held as the unsent image is (platform/signal_slots.h).
#include "platform/signal_note.h"

#include <array>

#include "platform/signal_slots.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

struct HeldNote {
    int fd = -1;
    std::size_t length = 0;
    std::array<char, NOTE_SIZE> text{};
};

SignalSlots<HeldNote> notes;

}  // namespace

void holdSignalNote(int fd, std::string_view text) {
    notes.hold([&](HeldNote& held) {
        held.fd = fd;
        held.length = text.copy(held.text.data(), held.text.size());
    });
}

void releaseSignalNote() {
    notes.release();
}

void sayHeldNoteOnSignal() {
    const HeldNote* held = notes.take();
    if (held != nullptr) writeAll(held->fd, held->text.data(), held->length);
}

}  // namespace platform
