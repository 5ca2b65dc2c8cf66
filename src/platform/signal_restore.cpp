// Giving the terminal and the serial port back when a signal ends the program.
//
// Every signal that ends the program goes through one handler that uses only
// async-signal-safe calls: tcflush() and tcsetattr() on the port, write() of the
// terminal's reset sequences (worked out by curses when the terminal was taken over)
// and tcsetattr() on the terminal, then the signal again with its default action, so the
// program ends as killed by it (status 128 + signal for the shell, a core for a crash).
//
// We restore from the handler rather than unwinding through the normal exit (a
// self-pipe) because the program may be anywhere when the signal comes: in tcdrain or
// a write to a stuck adapter, in a pause, in the read's poll, inside curses. Unwinding
// would need every one of those waits to watch the pipe and every caller to pass the
// news up; the handler needs nothing from the code it interrupted, and it is the only
// safe choice for the crash signals anyway. What it restores sits in static storage,
// registered when the terminal is taken over or the port opened, and the descriptor is
// published last (and withdrawn first), so the handler never sees half a registration.
// The port's lock goes with the process, its exclusive hold with its last descriptor.
// Asked to end (SIGTERM, SIGHUP, SIGINT), the handler then keeps the image the program
// made ready between keys, if it holds unsent changes (platform/signal_backup.h), and
// says the note the program made ready (platform/signal_note.h: a batch's tally).
#include "platform/signal_restore.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/signal_backup.h"
#include "platform/signal_note.h"

namespace platform {

namespace {

struct SavedTerminal {
    volatile std::sig_atomic_t fd = -1;
    termios modes{};
    char reset[256]{};
    std::size_t resetLength = 0;
};

struct SavedPort {
    volatile std::sig_atomic_t fd = -1;
    termios settings{};
};

SavedTerminal savedTerminal;
SavedPort savedPort;

void restoreOnSignal(int sig) {
    const int errnoBefore = errno;
    const int port = savedPort.fd;
    if (port >= 0) {
        // What is still queued would only hold up the close at exit on a stuck adapter.
        ::tcflush(port, TCOFLUSH);
        ::tcsetattr(port, TCSANOW, &savedPort.settings);
    }
    const int terminal = savedTerminal.fd;
    if (terminal >= 0) {
        savedTerminal.fd = -1;
        const char* text = savedTerminal.reset;
        std::size_t left = savedTerminal.resetLength;
        while (left > 0) {
            const ssize_t n = ::write(terminal, text, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text += n;
            left -= static_cast<std::size_t>(n);
        }
        ::tcsetattr(terminal, TCSANOW, &savedTerminal.modes);
    }
    // A technician's work is kept when the program is asked to end, not after a crash,
    // whose state may be anything.
    if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT) {
        keepUnsentImageOnSignal();
        sayHeldNoteOnSignal();
    }
    errno = errnoBefore;
    // SA_RESETHAND has put the default action back; the signal is blocked while we are
    // here, so it takes effect as the handler returns (a crash repeats its fault).
    ::raise(sig);
}

}  // namespace

void rememberTerminal(int fd, const termios& saved, const char* reset) {
    savedTerminal.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    savedTerminal.modes = saved;
    const std::size_t length = reset == nullptr ? 0 : std::strlen(reset);
    savedTerminal.resetLength =
        length < sizeof savedTerminal.reset ? length : sizeof savedTerminal.reset - 1;
    std::memcpy(savedTerminal.reset, reset == nullptr ? "" : reset, savedTerminal.resetLength);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    savedTerminal.fd = fd;
}

void forgetTerminal() {
    savedTerminal.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void rememberPort(int fd, const termios& saved) {
    savedPort.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    savedPort.settings = saved;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    savedPort.fd = fd;
}

void forgetPort(int fd) {
    if (savedPort.fd != fd) return;
    savedPort.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void installSignalRestore() {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = restoreOnSignal;
        // One restore at a time: the other signals wait until the first has ended us.
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
}

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace platform
