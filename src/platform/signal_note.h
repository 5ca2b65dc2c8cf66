// Words a signal that ends the program must still say (a batch's tally and its log): made
// ready by the program each time they change, written by the signal handler once the port
// has its settings back, with async-signal-safe calls only.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The text to write on `fd` should SIGINT, SIGTERM or SIGHUP end the program now; replaces
// the one held before and is never seen half-written by the handler. Cut at NOTE_SIZE.
inline constexpr std::size_t NOTE_SIZE = 20000;
void holdSignalNote(int fd, std::string_view text);
// Nothing to say any more: the program says it itself.
void releaseSignalNote();

// For the signal handler: writes the held note, if any. Async-signal-safe.
void sayHeldNoteOnSignal();

}  // namespace platform
