// What a signal that ends the program must put back: the terminal's modes and screen,
// and the serial port's settings, kept where a signal handler can reach them.
#pragma once

#include <signal.h>
#include <termios.h>

namespace platform {

// The terminal on descriptor `fd` had `saved` before the program took it over; `reset`
// (copied, cut at 255 bytes) gives its screen back: attributes, cursor, keypad, the
// normal screen.
void rememberTerminal(int fd, const termios& saved, const char* reset);
void forgetTerminal();

// The serial port on `fd` had `saved` when it was opened.
void rememberPort(int fd, const termios& saved);
void forgetPort(int fd);

// Makes SIGTERM, SIGHUP, SIGINT, SIGQUIT and the crash signals put back what is
// remembered and then end the program as the signal would have.
void installSignalRestore();

// While one lives, SIGINT, SIGTERM and SIGHUP wait, and take effect when it ends: what must
// happen together (a chip's log row, its line and the tally) is never cut in two by them.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

}  // namespace platform
