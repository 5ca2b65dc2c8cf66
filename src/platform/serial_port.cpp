// The serial port the ROM writer hangs on.
//
// open() opens the device without waiting for carrier (O_NONBLOCK) and without making
// it our controlling terminal (O_NOCTTY), then claims it twice over: flock() keeps out
// programs that honour advisory locks, TIOCEXCL keeps out every later open() but
// root's. The line is set raw at 9600 baud, 8 data bits, even parity, 2 stop bits, with
// neither hardware nor software flow control, and DTR and RTS raised for writers that
// take their power or their go-ahead from them. A pseudo-terminal has no modem lines;
// ENOTTY or EINVAL from those calls only means "not a modem port".
//
// Parity is generated on what we send and checked on what we receive (INPCK), and the
// driver marks what fails the check (PARMRK): a byte with a parity or framing error
// comes as 0xFF 0x00 X, a break as 0xFF 0x00 0x00, and a real 0xFF doubled. receive()
// undoes the marks (line_marks.h) and hands a damaged byte on as DAMAGED, so that no
// pass holding one makes an image; the protocol has no checksum to catch it later.
// open() discards whatever the port received before it, so bytes that were waiting
// (a writer that sent while nobody read) are never taken for the read that starts.
//
// A name that is a symbolic link (a /dev/serial/by-id/ name) is resolved first: the
// device node it leads to is what is opened, locked and put back.
//
// send() writes one byte and waits until it has left the port, so the pause that
// follows is a pause on the wire. The wait watches the output queue (TIOCOUTQ) against
// a deadline rather than calling tcdrain(), which on a stuck USB adapter can block for
// good where neither Esc nor a time-out can end it; once the queue is empty the byte is
// in the UART, and one character time later it is out. receive() waits in poll() on the port and
// on the keyboard together, against a deadline: Esc cancels, silence times out, and the
// process sleeps meanwhile. A hang-up, EIO, ENXIO or an end of file mean the adapter
// has gone (a USB adapter pulled out). close() puts back the settings it found; so does
// a signal that ends the program while the port is open (see signal_restore.h).
//
// The terminal the program runs on is refused as a port: the writer's bytes would be
// drawn over the screen and its keys taken for the writer's. So is a pseudo-terminal's
// master side (/dev/ptmx): each open makes a new one that no writer is on. Names in the
// messages are printed as PrintableName makes them, as file names are.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/keys.h"
#include "platform/signal_restore.h"
#include "platform/sleep_clock.h"

namespace platform {

namespace {

// How long a keyboard without a descriptor may go unlooked-at while we wait.
constexpr int KEY_CHECK_MS = 50;
// How long a port may refuse to take a byte before the send gives up.
constexpr int SEND_STALL_MS = 2000;
// How long a sent byte may take to leave the output queue. At 9600 baud it needs about
// a millisecond and a USB adapter adds a few more; a byte still queued after a second
// sits behind an adapter that has stopped sending.
constexpr std::int64_t DRAIN_LIMIT_MICROS = 1000000;
// How often the queue is looked at meanwhile: short against a character time, so the
// pause after the byte starts nearly when the byte has gone.
constexpr long DRAIN_STEP_MICROS = 100;
// One character at 9600 baud: start bit, 8 data bits, parity, 2 stop bits.
constexpr long CHARACTER_MICROS = 12 * 1000000 / 9600;

// The output queue of an open port, as TIOCOUTQ tells it.
class PortQueue : public OutputQueue {
  public:
    explicit PortQueue(int fd) : fd_(fd) {}
    int queued(int& error) override {
        int count = 0;
        if (::ioctl(fd_, TIOCOUTQ, &count) == 0) return count;
        error = errno;
        // A driver that cannot tell has nothing we could wait for.
        return error == ENOTTY || error == EINVAL ? 0 : -1;
    }
    std::int64_t nowMicros() override { return monotonicMicros(); }
    void sleepMicros(long micros) override {
        timespec left{micros / 1000000, (micros % 1000000) * 1000};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

  private:
    int fd_;
};

// True when the device open on `fd` is the terminal this program runs on: its
// controlling terminal under any name (/dev/tty always is), or the terminal of its
// standard input, output or error.
bool isOwnTerminal(int fd) {
    struct stat port {};
    // Only a terminal can be the program's own; /dev/null as stdin is no terminal.
    if (::isatty(fd) == 0 || ::fstat(fd, &port) != 0 || !S_ISCHR(port.st_mode)) return false;
    if (::tcgetsid(fd) != -1) return true;
    for (int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info {};
        if (::isatty(own) != 0 && ::fstat(own, &info) == 0 && info.st_rdev == port.st_rdev) {
            return true;
        }
    }
    struct stat tty {};
    return ::stat("/dev/tty", &tty) == 0 && S_ISCHR(tty.st_mode) && tty.st_rdev == port.st_rdev;
}

bool adapterGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

// strerror's text with a small first letter, to sit inside a sentence.
void lowerReason(int error, std::array<char, 128>& out) {
    std::snprintf(out.data(), out.size(), "%s", std::strerror(error));
    out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
}

// The name of the group that owns the device, for the permission advice; empty when
// it cannot be found.
void owningGroup(const char* device, std::array<char, 64>& out) {
    out[0] = '\0';
    struct stat info {};
    if (::stat(device, &info) != 0) return;
    struct group entry {};
    struct group* found = nullptr;
    std::array<char, 4096> buffer{};
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->gr_name == nullptr) {
        return;
    }
    if (info.st_gid == 0) return;  // "join the root group" is no advice
    std::snprintf(out.data(), out.size(), "%s", found->gr_name);
}

}  // namespace

DrainOutcome waitUntilSent(OutputQueue& queue, std::int64_t limitMicros, int& error) {
    const std::int64_t deadline = queue.nowMicros() + limitMicros;
    for (;;) {
        const int queued = queue.queued(error);
        if (queued == 0) return DrainOutcome::EMPTY;
        if (queued < 0 && error != EINTR) return DrainOutcome::FAILED;
        if (queue.nowMicros() >= deadline) return DrainOutcome::STUCK;
        queue.sleepMicros(DRAIN_STEP_MICROS);
    }
}

termios writerLineSettings(const termios& original) {
    termios t = original;
    ::cfmakeraw(&t);
    // cfmakeraw leaves these alone: no flow control in either direction, all eight bits
    // kept, and a damaged byte or a break marked rather than dropped or passed as good.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ISTRIP | IGNPAR | IGNBRK | BRKINT);
    t.c_iflag |= static_cast<tcflag_t>(INPCK | PARMRK);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CMSPAR | CRTSCTS);
    // The kernel takes a separate input speed from these bits when any are set.
    t.c_cflag &= ~static_cast<tcflag_t>(CIBAUD);
    t.c_cflag |= static_cast<tcflag_t>(CS8 | PARENB | CSTOPB | CLOCAL | CREAD);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    return t;
}

Status openFailure(const char* device, int error, const char* group) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return Status::failure(Fault::NO_SUCH_DEVICE, error, "cannot open %s: no such device",
                                   device);
        case EACCES:
        case EPERM:
            if (group != nullptr && group[0] != '\0') {
                return Status::failure(
                    Fault::PERMISSION, error,
                    "permission denied on %s: add your user to the group '%s' (sudo usermod "
                    "-aG %s $USER) and log in again",
                    device, group, group);
            }
            return Status::failure(Fault::PERMISSION, error,
                                   "permission denied on %s: your user may not use it", device);
        case EBUSY:
        case EWOULDBLOCK:
            return Status::failure(Fault::PORT_IN_USE, error, "%s is in use by another program",
                                   device);
        default: {
            std::array<char, 128> reason{};
            lowerReason(error, reason);
            return Status::failure(Fault::SYSTEM, error, "cannot open %s: %s", device,
                                   reason.data());
        }
    }
}

SerialPort::SerialPort(const char* device) : shown_(device == nullptr ? "" : device) {
    const std::size_t length = device == nullptr ? 0 : std::strlen(device);
    nameTooLong_ = length >= device_.size();
    if (length > 0 && !nameTooLong_) std::memcpy(device_.data(), device, length + 1);
}

SerialPort::~SerialPort() {
    close();
}

Status SerialPort::disconnected(int error) const {
    return Status::failure(Fault::DISCONNECTED, error, "%s: the serial adapter was disconnected",
                           shown_.c_str());
}

Status SerialPort::failedWith(const char* doing, int error) const {
    if (adapterGone(error)) return disconnected(error);
    std::array<char, 128> reason{};
    lowerReason(error, reason);
    return Status::failure(Fault::SYSTEM, error, "%s: %s: %s", shown_.c_str(), doing,
                           reason.data());
}

Status SerialPort::open() {
    close();
    if (nameTooLong_) {
        return Status::failure(Fault::BAD_NAME, ENAMETOOLONG, "the serial device name is too long");
    }
    if (device_[0] == '\0') {
        return Status::failure(Fault::BAD_NAME, 0, "no serial device was given");
    }
    const char* const name = device_.data();
    // A by-id name and the like: the node it leads to, resolved once, is the port.
    std::array<char, PATH_MAX> node{};
    const char* const path = ::realpath(name, node.data()) != nullptr ? node.data() : name;

    FileDescriptor port(::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const int fd = port.get();
    if (!port.valid()) {
        const int error = errno;
        std::array<char, 64> group{};
        if (error == EACCES || error == EPERM) owningGroup(name, group);
        return openFailure(shown_.c_str(), error, group.data());
    }
    // Checked before anything is changed on it: bytes for the writer would land on the
    // technician's screen, and the port's settings would be the screen's.
    if (isOwnTerminal(fd)) {
        return Status::failure(Fault::NOT_A_PORT, 0,
                               "%s is the terminal romwriter runs on, not the ROM writer's port",
                               shown_.c_str());
    }
    // /dev/ptmx makes a new pseudo-terminal at each open: nothing is on its other side, and
    // bytes sent there would go nowhere while the passes counted as sent.
    if (unsigned int number = 0; ::ioctl(fd, TIOCGPTN, &number) == 0) {
        return Status::failure(
            Fault::NOT_A_PORT, 0,
            "%s is the master side of a new pseudo-terminal, with no ROM writer on it",
            shown_.c_str());
    }
    // Every way out below closes the descriptor again (the owner does); after tcsetattr it
    // also puts the old settings back.
    termios original{};
    bool settingsChanged = false;
    const auto giveUp = [&](Status why) {
        if (settingsChanged) ::tcsetattr(fd, TCSANOW, &original);
        ::ioctl(fd, TIOCNXCL);
        return why;
    };

    if (::tcgetattr(fd, &original) != 0) {
        const int error = errno;
        if (error == ENOTTY || error == EINVAL) {
            return giveUp(Status::failure(Fault::NOT_A_PORT, error, "%s is not a serial port",
                                          shown_.c_str()));
        }
        return giveUp(failedWith("cannot read the line settings", error));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) return giveUp(openFailure(shown_.c_str(), EBUSY, nullptr));
        return giveUp(failedWith("cannot lock the port", error));
    }
    if (::ioctl(fd, TIOCEXCL) != 0) return giveUp(failedWith("cannot hold the port", errno));

    // Before the line is set up and DTR and RTS raised: what arrives from then on is
    // the read that starts, under the settings it needs.
    if (::tcflush(fd, TCIFLUSH) != 0) {
        return giveUp(failedWith("cannot discard what the port received before", errno));
    }
    const termios wanted = writerLineSettings(original);
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0) {
        return giveUp(failedWith("cannot set the line settings", errno));
    }
    settingsChanged = true;
    // tcsetattr succeeds when any part of the settings took; the speed must have.
    termios applied{};
    if (::tcgetattr(fd, &applied) != 0) {
        return giveUp(failedWith("cannot read the line settings", errno));
    }
    if (::cfgetospeed(&applied) != B9600 ||
        (applied.c_cflag & static_cast<tcflag_t>(CSIZE)) != static_cast<tcflag_t>(CS8)) {
        return giveUp(Status::failure(Fault::NOT_A_PORT, 0,
                                      "%s does not take 9600 baud, 8 data bits", shown_.c_str()));
    }

    int lines = TIOCM_DTR | TIOCM_RTS;
    const bool modemLines = ::ioctl(fd, TIOCMBIS, &lines) == 0;
    if (!modemLines && errno != ENOTTY && errno != EINVAL) {
        return giveUp(failedWith("cannot raise DTR and RTS", errno));
    }

    fd_ = std::move(port);
    original_ = original;
    wire_ = modemLines;
    marks_.reset();
    rememberPort(fd, original);
    return Status::success();
}

Status SerialPort::send(std::uint8_t byte) {
    if (!fd_.valid()) {
        return Status::failure(Fault::NOT_OPEN, EBADF, "%s is not open", shown_.c_str());
    }
    for (;;) {
        const ssize_t written = ::write(fd_.get(), &byte, 1);
        if (written == 1) break;
        const int error = written < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (error != EAGAIN) return failedWith("cannot send", error);
        // The output queue is full: something holds the line back. Wait for room a
        // while, then say so rather than hang.
        pollfd out{fd_.get(), POLLOUT, 0};
        const int ready = ::poll(&out, 1, SEND_STALL_MS);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return failedWith("cannot send", errno);
        if (ready == 0) {
            return Status::failure(Fault::STALLED, 0, "%s: the port takes no more data",
                                   shown_.c_str());
        }
        if ((out.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return disconnected();
    }
    PortQueue queue{fd_.get()};
    int error = 0;
    switch (waitUntilSent(queue, DRAIN_LIMIT_MICROS, error)) {
        case DrainOutcome::EMPTY:
            break;
        case DrainOutcome::STUCK:
            return Status::failure(Fault::STALLED, 0, "%s: the port takes no more data",
                                   shown_.c_str());
        case DrainOutcome::FAILED:
            return failedWith("cannot send", error);
    }
    // The queue is empty once the UART or the USB adapter has taken the byte; it is on
    // the wire one character time later (its last stop bit). A pseudo-terminal (no modem
    // lines) has no wire and passes the byte on at once.
    if (wire_) queue.sleepMicros(CHARACTER_MICROS);
    return Status::success();
}

ReceiveOutcome SerialPort::receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys, Status& why) {
    using Clock = std::chrono::steady_clock;
    why = Status::success();
    if (!fd_.valid()) {
        why = Status::failure(Fault::NOT_OPEN, EBADF, "%s is not open", shown_.c_str());
        return ReceiveOutcome::FAILED;
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Set when the keyboard's descriptor woke us but no key came of it (half an escape
    // sequence, or a closed terminal): leave it out of the next wait so we do not spin.
    bool keyFdWoke = false;
    bool keyFdQuiet = false;
    for (;;) {
        bool gotKey = false;
        while (keys.keyWaiting()) {
            gotKey = true;
            if (keys.readKey() == KEY_ESC) return ReceiveOutcome::CANCELLED;
        }
        keyFdQuiet = keyFdWoke && !gotKey;
        keyFdWoke = false;

        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        int waitMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
            left.count(), 0, std::chrono::milliseconds::rep{INT_MAX}));
        std::array<pollfd, 2> fds{};
        fds[0] = {fd_.get(), POLLIN, 0};
        nfds_t count = 1;
        const int keyFd = keys.pollFd();
        if (keyFd >= 0 && !keyFdQuiet) {
            fds[1] = {keyFd, POLLIN, 0};
            count = 2;
        } else {
            waitMs = std::min(waitMs, KEY_CHECK_MS);
        }

        const int ready = ::poll(fds.data(), count, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            why = failedWith("cannot wait for data", errno);
            return ReceiveOutcome::FAILED;
        }
        if (ready == 0) {
            if (Clock::now() >= deadline) return ReceiveOutcome::TIMED_OUT;
            continue;
        }
        if (count == 2 && fds[1].revents != 0) keyFdWoke = true;

        const short portEvents = fds[0].revents;
        if ((portEvents & POLLNVAL) != 0) {
            why = failedWith("cannot wait for data", EBADF);
            return ReceiveOutcome::FAILED;
        }
        if ((portEvents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        // Read even on a hang-up: what arrived before it is still there to take.
        std::uint8_t got = 0;
        const ssize_t n = ::read(fd_.get(), &got, 1);
        if (n == 1) {
            // The rest of a mark follows at once: the driver queued it with its first byte.
            switch (marks_.take(got, byte)) {
                case MarkedByte::CLEAN:
                    return ReceiveOutcome::BYTE;
                case MarkedByte::DAMAGED:
                    return ReceiveOutcome::DAMAGED;
                case MarkedByte::NOTHING_YET:
                    continue;
            }
        }
        if (n == 0) {
            why = disconnected();
            return ReceiveOutcome::FAILED;
        }
        const int error = errno;
        if (error == EAGAIN || error == EINTR) {
            if ((portEvents & (POLLHUP | POLLERR)) == 0) continue;
            why = disconnected();
            return ReceiveOutcome::FAILED;
        }
        why = failedWith("cannot receive", error);
        return ReceiveOutcome::FAILED;
    }
}

void SerialPort::close() {
    if (!fd_.valid()) return;
    forgetPort(fd_.get());
    // Best effort: on an adapter that has gone these fail, and there is nothing to keep.
    // Every byte sent was drained or its send has failed; only what a stuck adapter still
    // holds is thrown away, as it would keep close() waiting. A queue that empties is
    // left alone, so a peer still reading (a pseudo-terminal) gets every byte.
    PortQueue queue{fd_.get()};
    int error = 0;
    if (waitUntilSent(queue, DRAIN_LIMIT_MICROS, error) != DrainOutcome::EMPTY) {
        ::tcflush(fd_.get(), TCOFLUSH);
    }
    ::tcsetattr(fd_.get(), TCSANOW, &original_);
    ::ioctl(fd_.get(), TIOCNXCL);
    fd_.close();
}

}  // namespace platform
