// The serial port layer: its line settings as built, and the port itself driven on a
// pseudo-terminal (the slave as the device, the test on the master as the writer).
#include "platform/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/line_marks.h"
#include "support/test_program.h"

namespace {

using platform::ReceiveOutcome;
using platform::SerialPort;
using platform::Status;
using Clock = std::chrono::steady_clock;

// Copying into a string makes the comparisons go by text and not by pointer. It also lets a caller
// pass a temporary, as in reasonOf(port.open()), since the copy is made before the Status is gone.
std::string reasonOf(const Status& s) {
    return s.reason.data();
}

// The cast drops the fraction: 49.9 ms counts as 49, so a lower bound of 50 fails on any wait that
// ended even slightly early.
long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// ---- the line settings ---------------------------------------------------------------

TEST(WriterLineSettings, EvenParityTwoStopBitsRawAt9600WhateverThePortHad) {
    // The two starting points catch opposite mistakes. From all clear, a flag that is never
    // switched on shows; from all set, one that is never switched off shows.
    termios zeroed{};
    termios everything{};
    std::memset(&everything, 0xFF, sizeof everything);
    struct Start {
        const char* name;
        termios original;
    } starts[] = {{"all flags clear", zeroed}, {"all flags set", everything}};

    // The member pointer picks which of the termios flag words a row looks at. The masked bits
    // must equal the expected value as a whole, so a row that joins two flags and expects 0 needs
    // both of them clear.
    struct Flag {
        const char* name;
        tcflag_t termios::*field;
        tcflag_t mask;
        tcflag_t expected;
    } flags[] = {
        {"8 data bits", &termios::c_cflag, CSIZE, CS8},
        {"parity on", &termios::c_cflag, PARENB, PARENB},
        {"parity even", &termios::c_cflag, PARODD, 0},
        {"no mark/space parity", &termios::c_cflag, CMSPAR, 0},
        {"2 stop bits", &termios::c_cflag, CSTOPB, CSTOPB},
        {"ignore carrier", &termios::c_cflag, CLOCAL, CLOCAL},
        {"receiver on", &termios::c_cflag, CREAD, CREAD},
        {"no hardware flow control", &termios::c_cflag, CRTSCTS, 0},
        {"no separate input speed", &termios::c_cflag, CIBAUD, 0},
        {"no XON/XOFF on output", &termios::c_iflag, IXON, 0},
        {"no XON/XOFF on input", &termios::c_iflag, IXOFF, 0},
        {"no restart on any byte", &termios::c_iflag, IXANY, 0},
        {"parity checked on input", &termios::c_iflag, INPCK, INPCK},
        {"a damaged byte marked", &termios::c_iflag, PARMRK, PARMRK},
        {"a damaged byte not dropped", &termios::c_iflag, IGNPAR, 0},
        {"a break marked, not dropped or a signal", &termios::c_iflag, IGNBRK | BRKINT, 0},
        {"eighth bit kept", &termios::c_iflag, ISTRIP, 0},
        {"CR kept", &termios::c_iflag, ICRNL | IGNCR, 0},
        {"LF kept", &termios::c_iflag, INLCR, 0},
        {"output unprocessed", &termios::c_oflag, OPOST, 0},
        {"not line by line", &termios::c_lflag, ICANON, 0},
        {"no echo", &termios::c_lflag, ECHO, 0},
        {"no signals from bytes", &termios::c_lflag, ISIG | IEXTEN, 0},
    };

    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const termios t = platform::writerLineSettings(start.original);
        // The member access binds tighter than the &, so this reads as (t.*f.field) & f.mask.
        for (const Flag& f : flags) EXPECT_EQ(t.*f.field & f.mask, f.expected) << f.name;
        // With every bit set at the start, the old speed bits must be replaced and not merely
        // added to.
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
        EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
        EXPECT_EQ(t.c_cc[VMIN], 1) << "a read returns as soon as one byte is there";
        // With VMIN at 1, a VTIME of 0 means that no timer between bytes holds back a read.
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

// ---- the marks of damaged bytes in what the port receives -----------------------------

TEST(LineMarks, MarkedBytesInDamagedBytesOut) {
    using platform::MarkedByte;
    // The defaulted comparison lets whole vectors be compared, so a missing, extra or misplaced
    // byte fails as well as a wrong one.
    struct Got {
        MarkedByte kind;
        std::uint8_t byte;
        bool operator==(const Got&) const = default;
    };
    struct Case {
        const char* name;
        // These are bytes as the driver hands them over with PARMRK set: 0xFF 0x00 X for a damaged
        // X, and 0xFF 0xFF for a real 0xFF.
        std::vector<std::uint8_t> raw;
        std::vector<Got> expected;
    } cases[] = {
        {"clean bytes as they are",
         {0x10, 0x00, 0x5F},
         {{MarkedByte::CLEAN, 0x10}, {MarkedByte::CLEAN, 0x00}, {MarkedByte::CLEAN, 0x5F}}},
        {"a parity error",
         {0x40, 0xFF, 0x00, 0x4A, 0x5A},
         {{MarkedByte::CLEAN, 0x40}, {MarkedByte::DAMAGED, 0x4A}, {MarkedByte::CLEAN, 0x5A}}},
        {"a break", {0xFF, 0x00, 0x00}, {{MarkedByte::DAMAGED, 0x00}}},
        {"a real 0xFF, doubled",
         {0xFF, 0xFF, 0x10},
         {{MarkedByte::CLEAN, 0xFF}, {MarkedByte::CLEAN, 0x10}}},
        {"a damaged 0xFF",
         {0xFF, 0x00, 0xFF, 0x10},
         {{MarkedByte::DAMAGED, 0xFF}, {MarkedByte::CLEAN, 0x10}}},
        {"two marks in a row",
         {0xFF, 0x00, 0x41, 0xFF, 0x00, 0x52},
         {{MarkedByte::DAMAGED, 0x41}, {MarkedByte::DAMAGED, 0x52}}},
        {"a lone 0xFF before a byte is no byte to trust",
         {0xFF, 0x41},
         {{MarkedByte::DAMAGED, 0x41}}},
    };
    for (const Case& c : cases) {
        // A mark can be half read between two calls, so each row gets its own object and starts
        // with nothing pending.
        platform::LineMarks marks;
        std::vector<Got> got;
        for (std::uint8_t raw : c.raw) {
            // No row expects 0xEE, so a call that reports a byte without storing it is noticed.
            std::uint8_t byte = 0xEE;
            const MarkedByte kind = marks.take(raw, byte);
            // The bytes of a mark before its last give nothing to record. In the parity row 0x40
            // is clean, 0xFF and 0x00 give nothing yet, 0x4A comes out damaged and 0x5A clean:
            // five bytes in, three out.
            if (kind != MarkedByte::NOTHING_YET) got.push_back({kind, byte});
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
    platform::LineMarks halfWay;
    std::uint8_t byte = 0;
    EXPECT_EQ(halfWay.take(0xFF, byte), MarkedByte::NOTHING_YET);
    // Without the reset, the 0x10 would complete the pending mark and come out damaged, as 0x41
    // does in the last row above.
    halfWay.reset();
    EXPECT_EQ(halfWay.take(0x10, byte), MarkedByte::CLEAN) << "a port opened again starts afresh";
}

// ---- what a person reads when the port will not open ----------------------------------

// A caller decides on the kind and the errno, so each failure carries both beside its words.
TEST(OpenFailure, NamesTheDeviceAndTheReason) {
    using platform::Fault;
    struct Case {
        const char* name;
        int error;
        // An empty group and a null one both mean that the group is not known, and both lead to
        // the shorter advice.
        const char* group;
        Fault kind;
        // The system's own phrase ends the sentence, so its first letter is expected in lower
        // case.
        const char* expected;
    } cases[] = {
        {"missing device", ENOENT, "", Fault::NO_SUCH_DEVICE,
         "cannot open /dev/ttyUSB7: no such device"},
        {"adapter unplugged", ENXIO, "", Fault::NO_SUCH_DEVICE,
         "cannot open /dev/ttyUSB7: no such device"},
        {"permission, group known", EACCES, "dialout", Fault::PERMISSION,
         "permission denied on /dev/ttyUSB7: add your user to the group 'dialout' (sudo usermod "
         "-aG dialout $USER) and log in again"},
        {"permission, group unknown", EACCES, "", Fault::PERMISSION,
         "permission denied on /dev/ttyUSB7: your user may not use it"},
        {"permission, no group given", EPERM, nullptr, Fault::PERMISSION,
         "permission denied on /dev/ttyUSB7: your user may not use it"},
        {"held by another program", EBUSY, "", Fault::PORT_IN_USE,
         "/dev/ttyUSB7 is in use by another program"},
        {"anything else, in the system's words", EISDIR, "", Fault::SYSTEM,
         "cannot open /dev/ttyUSB7: is a directory"},
    };
    for (const Case& c : cases) {
        const Status s = platform::openFailure("/dev/ttyUSB7", c.error, c.group);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_EQ(s.kind, c.kind) << c.name;
        // ENOENT and ENXIO share a kind and a text, as EACCES and EPERM share a kind, but the
        // caller still gets the errno it passed in.
        EXPECT_EQ(s.error, c.error) << c.name;
        EXPECT_EQ(reasonOf(s), c.expected) << c.name;
    }
}

// ---- waiting for a sent byte to leave ----------------------------------------------

// An output queue that reads as scripted, on a clock that only the waits move.
class ScriptedQueue : public platform::OutputQueue {
  public:
    // The script needs at least one reading, because queued() falls back on the last one when the
    // script has run out.
    explicit ScriptedQueue(std::vector<int> readings, int error = 0)
        : readings_(std::move(readings)), error_(error) {}
    int queued(int& error) override {
        // The last reading is repeated for ever, so {1} is a queue that never empties and {1, -1,
        // 0} stays empty once it has become so.
        const int r = next_ < readings_.size() ? readings_[next_++] : readings_.back();
        // One error serves every negative reading of the script, and the caller's variable is left
        // alone on the others.
        if (r < 0) error = error_;
        return r;
    }
    std::int64_t nowMicros() override { return now_; }
    // This is the one place where the clock moves. A wait that looked again without sleeping would
    // never reach its limit on a stuck queue.
    void sleepMicros(long micros) override { now_ += micros; }
    std::int64_t now_ = 0;

  private:
    std::vector<int> readings_;
    std::size_t next_ = 0;
    int error_;
};

TEST(WaitUntilSent, EndsWhenTheQueueEmptiesAndGivesUpOnAStuckOne) {
    // One second in microseconds. It passes on the scripted clock alone, so the stuck row costs no
    // real time.
    constexpr std::int64_t LIMIT = 1000000;
    struct Case {
        const char* name;
        std::vector<int> readings;
        int error;
        platform::DrainOutcome expected;
    } cases[] = {
        {"already gone", {0}, 0, platform::DrainOutcome::EMPTY},
        {"leaves after a while", {1, 1, 1, 0}, 0, platform::DrainOutcome::EMPTY},
        {"an interrupted look is repeated", {1, -1, 0}, EINTR, platform::DrainOutcome::EMPTY},
        {"an adapter that never sends it", {1}, 0, platform::DrainOutcome::STUCK},
        {"the adapter pulled out", {1, -1}, EIO, platform::DrainOutcome::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedQueue queue(c.readings, c.error);
        int error = 0;
        EXPECT_EQ(platform::waitUntilSent(queue, LIMIT, error), c.expected);
        // The error is compared for a failed wait only; the outcomes EMPTY and STUCK make no
        // promise about it here.
        if (c.expected == platform::DrainOutcome::FAILED) {
            EXPECT_EQ(error, c.error);
        }
        // The upper bound limits the step between looks: the wait may overrun its limit by less
        // than a millisecond.
        if (c.expected == platform::DrainOutcome::STUCK) {
            EXPECT_GE(queue.now_, LIMIT);
            EXPECT_LT(queue.now_, LIMIT + 1000) << "given up at the limit, not long after";
        } else {
            // The row {1, 1, 1, 0} finds the byte still there three times, so the sleeps between
            // those looks must add up to less than 1000 microseconds.
            EXPECT_LT(queue.now_, 1000) << "no longer than the byte takes";
        }
    }
}

// ---- the port on a pseudo-terminal ----------------------------------------------------

// A pseudo-terminal pair: the slave path is the port's device, the master plays the writer.
struct PtyPair {
    int master = -1;
    std::string slave;

    // A constructor cannot use ASSERT, so a failure is recorded and the slave name stays empty,
    // which the fixture's SetUp() checks. The destructor still closes a master that was opened
    // before a later step failed.
    PtyPair() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return;
        }
        slave = ptsname(master);
    }
    ~PtyPair() { closeMaster(); }
    // Setting the descriptor to -1 makes a second call harmless. A test may hang up by itself, and
    // the destructor then does not close a number that has meanwhile been given to another file.
    void closeMaster() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on after the
    // call.
    void write(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until `count` bytes came or nothing more arrives within `quietMs`.
    std::vector<std::uint8_t> read(std::size_t count, int quietMs = 1000) const {
        std::vector<std::uint8_t> got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            // Zero means the quiet time passed and a negative value means an error; both end the
            // reading with what has come so far. The quiet time starts anew after each piece.
            if (::poll(&p, 1, quietMs) <= 0) break;
            std::uint8_t buffer[512];
            // No more than the bytes still missing is taken, so any surplus stays in the terminal
            // for a later read() to find.
            const ssize_t n = ::read(master, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
};

// A keyboard behind a pipe, as the terminal is behind stdin: the wait can watch it.
class PipeKeyboard : public platform::Keyboard {
  public:
    PipeKeyboard() {
        if (::pipe(fds_) != 0) ADD_FAILURE() << "no pipe";
    }
    ~PipeKeyboard() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    // The byte goes through a pipe, so a test may type from another thread while the port is
    // waiting.
    void type(std::uint8_t code) const { ASSERT_EQ(::write(fds_[1], &code, 1), 1); }
    // This blocks while the pipe is empty, so keyWaiting() is the way to ask first. A failed read
    // gives -1, which no key code can be.
    int readKey() override {
        std::uint8_t code = 0;
        return ::read(fds_[0], &code, 1) == 1 ? code : -1;
    }
    bool keyWaiting() override {
        // A time-out of 0 makes this a look and not a wait.
        pollfd p{fds_[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    int pollFd() const override { return fds_[0]; }

  private:
    int fds_[2] = {-1, -1};
};

// Each test starts with the port already open on a fresh pseudo-terminal. When SetUp() fails with
// an ASSERT, the body of the test is not run.
class SerialPortOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(pty.slave.empty());
        const Status s = port.open();
        ASSERT_TRUE(s.ok) << reasonOf(s);
    }

    PtyPair pty;
    // The port is given a pointer into pty.slave, so the pair must stay declared before it:
    // members are made in that order and destroyed in the reverse one.
    SerialPort port{pty.slave.c_str()};
    PipeKeyboard keys;
    Status why;
};

std::vector<std::uint8_t> everyByteValue() {
    std::vector<std::uint8_t> bytes;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The bytes wait in the terminal's buffer until all are sent. Were output still processed, 0x0A
// would leave as 0x0D 0x0A, which shifts the bytes after it and leaves a surplus one for the
// second read.
TEST_F(SerialPortOnPty, SendsEveryByteValueAsItIs) {
    for (std::uint8_t b : everyByteValue()) ASSERT_TRUE(port.send(b).ok) << int{b};
    EXPECT_EQ(pty.read(256), everyByteValue());
    EXPECT_TRUE(pty.read(1, 20).empty()) << "no CR added after a line feed";
}

TEST_F(SerialPortOnPty, ReceivesEveryByteValueAsItIs) {
    // 0x03, 0x04, 0x0D, 0x11, 0x13, 0x7F and 0xFF would each be eaten or changed by a
    // line left cooked.
    pty.write(everyByteValue());
    std::vector<std::uint8_t> got;
    // The terminal doubles the 0xFF while PARMRK is set, so 257 raw bytes lie waiting and
    // receive() must turn the last two back into one.
    for (int i = 0; i < 256; ++i) {
        std::uint8_t b = 0;
        const ReceiveOutcome r = port.receive(b, 1000, keys, why);
        ASSERT_EQ(r, ReceiveOutcome::BYTE) << "byte " << i << ": " << reasonOf(why);
        got.push_back(b);
    }
    EXPECT_EQ(got, everyByteValue());
}

TEST_F(SerialPortOnPty, TimesOutWhenTheWriterStaysSilent) {
    std::uint8_t b = 0;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port.receive(b, 50, keys, why), ReceiveOutcome::TIMED_OUT);
    const long took = msSince(start);
    // The wait must not end early, while the upper bound is wide so that a busy machine does not
    // fail the test.
    EXPECT_GE(took, 50);
    EXPECT_LT(took, 1000);
    // Silence is an outcome of its own and not a failure, so no fault is reported with it.
    EXPECT_TRUE(why.ok);
}

TEST_F(SerialPortOnPty, EscTypedDuringTheWaitCancelsItAtOnce) {
    // The pause gives receive() time to be waiting already when the key comes, so the test covers
    // a wait that is interrupted and not only a key found at the start.
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        keys.type(platform::KEY_ESC);
    });
    std::uint8_t b = 0;
    const Clock::time_point start = Clock::now();
    const ReceiveOutcome r = port.receive(b, 5000, keys, why);
    // The thread is joined before anything is checked, as it uses the fixture's keyboard and must
    // not outlive the test.
    typist.join();
    EXPECT_EQ(r, ReceiveOutcome::CANCELLED);
    EXPECT_LT(msSince(start), 1000) << "the wait must watch the keyboard, not only the port";
}

TEST_F(SerialPortOnPty, EscWorksWithAKeyboardThatHasNoDescriptor) {
    testing_support::ScriptedKeyboard scripted;
    // The 'a' must be passed over without ending the wait, and the ESC behind it must still be
    // read.
    scripted.add({'a', platform::KEY_ESC});
    std::uint8_t b = 0;
    EXPECT_EQ(port.receive(b, 5000, scripted, why), ReceiveOutcome::CANCELLED);
}

TEST_F(SerialPortOnPty, OtherKeysAreSwallowedAndTheWaitGoesOn) {
    // This key is there before the wait begins. If it were noticed but not read, its descriptor
    // would stay readable and every later poll would return at once.
    keys.type('x');
    std::thread writer([this] {
        // The byte comes well after the key, so a wait that the key had ended would not return it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.write({0x42});
    });
    std::uint8_t b = 0;
    const ReceiveOutcome r = port.receive(b, 2000, keys, why);
    writer.join();
    EXPECT_EQ(r, ReceiveOutcome::BYTE);
    EXPECT_EQ(b, 0x42);
    // The key was taken out of the pipe and not left for whoever reads the keyboard next.
    EXPECT_FALSE(keys.keyWaiting());
}

TEST_F(SerialPortOnPty, AWriterThatHangsUpIsADisconnectedAdapter) {
    // Closing the master hangs up the slave, which is how a pulled adapter looks to the port. The
    // slave's name is kept, so the expected text can still be built from it.
    pty.closeMaster();
    const std::string expected = pty.slave + ": the serial adapter was disconnected";

    std::uint8_t b = 0;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port.receive(b, 5000, keys, why), ReceiveOutcome::FAILED);
    EXPECT_LT(msSince(start), 1000) << "a hang-up is seen at once, not at the time-out";
    EXPECT_EQ(reasonOf(why), expected);
    EXPECT_EQ(why.kind, platform::Fault::DISCONNECTED);

    // A send after the hang-up must tell the same fault in the same words, whichever of the two
    // calls meets it.
    const Status sent = port.send(0x10);
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(reasonOf(sent), expected);
    EXPECT_EQ(sent.kind, platform::Fault::DISCONNECTED);
}

TEST_F(SerialPortOnPty, IsHeldAgainstASecondOpenUntilClosed) {
    // Both ports live in this one process, so the hold has to work between two opens and not just
    // between two programs.
    SerialPort second(pty.slave.c_str());
    const Status busy = second.open();
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(reasonOf(busy), pty.slave + " is in use by another program");
    EXPECT_EQ(busy.kind, platform::Fault::PORT_IN_USE);

    port.close();
    const Status free = second.open();
    EXPECT_TRUE(free.ok) << reasonOf(free);
    // The second port must let go first, or the next open would be refused for the same reason as
    // the one above.
    second.close();
    const Status again = port.open();
    EXPECT_TRUE(again.ok) << "a port can be opened again for the next transfer: "
                          << reasonOf(again);
}

// A mark the driver makes for a byte that failed the parity check (0xFF 0x00 X) comes out
// of receive() as that byte, damaged. A pseudo-terminal doubles every 0xFF its master
// writes while PARMRK is set, so the slave's PARMRK is cleared here: the mark then
// arrives as the driver would have made it.
TEST_F(SerialPortOnPty, AParityMarkIsADamagedByte) {
    const int view = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(view, 0) << std::strerror(errno);
    termios line{};
    ASSERT_EQ(::tcgetattr(view, &line), 0);
    line.c_iflag &= ~static_cast<tcflag_t>(PARMRK);
    // The settings belong to the terminal and not to a descriptor, so a change made through this
    // one holds for the port as well.
    ASSERT_EQ(::tcsetattr(view, TCSANOW, &line), 0);
    // The damaged byte has the same value as the clean one before it, so only the outcome can tell
    // the two apart.
    pty.write({0x41, 0xFF, 0x00, 0x41, 0x42});
    const struct {
        ReceiveOutcome outcome;
        std::uint8_t byte;
    } expected[] = {{ReceiveOutcome::BYTE, 0x41},
                    {ReceiveOutcome::DAMAGED, 0x41},
                    {ReceiveOutcome::BYTE, 0x42}};
    for (const auto& e : expected) {
        std::uint8_t b = 0;
        EXPECT_EQ(port.receive(b, 1000, keys, why), e.outcome) << reasonOf(why);
        // A damaged byte is still handed over, so the caller can see what arrived.
        EXPECT_EQ(b, e.byte);
    }
    ::close(view);
}

// TIOCEXCL keeps every later open() out but root's; flock alone keeps out only programs
// that ask for it.
TEST(SerialPortOpen, HoldsThePortExclusively) {
    PtyPair pty;
    // Opened before the port, so the hold does not bar the test's own look at the line.
    const int view = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(view, 0);
    SerialPort port(pty.slave.c_str());
    ASSERT_TRUE(port.open().ok);
    int exclusive = 0;
    // The flag belongs to the terminal, so this descriptor sees what the port set through its own.
    ASSERT_EQ(::ioctl(view, TIOCGEXCL, &exclusive), 0) << std::strerror(errno);
    EXPECT_EQ(exclusive, 1);
    port.close();
    // The test's descriptor keeps the terminal open, so the flag does not vanish with a last
    // close: the port has to clear it itself.
    ASSERT_EQ(::ioctl(view, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "given up on close";
    ::close(view);
}

TEST(SerialPortSettings, AppliedWhileOpenAndPutBackOnClose) {
    PtyPair pty;
    // The test's own view of the line (opened first, so the port's hold does not bar it).
    const int view = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(view, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(view, &before), 0);
    // If the line were raw from the start, finding ICANON clear after the open would prove
    // nothing.
    ASSERT_NE(before.c_lflag & ICANON, 0u) << "a fresh pseudo-terminal starts cooked";

    SerialPort port(pty.slave.c_str());
    ASSERT_TRUE(port.open().ok);
    termios open{};
    ASSERT_EQ(tcgetattr(view, &open), 0);
    EXPECT_EQ(open.c_lflag & ICANON, 0u);
    EXPECT_NE(open.c_cflag & CSTOPB, 0u);  // kept by ptys, unlike PARENB
    EXPECT_EQ(cfgetospeed(&open), static_cast<speed_t>(B9600));

    EXPECT_EQ(open.c_iflag & (INPCK | PARMRK), static_cast<tcflag_t>(INPCK | PARMRK))
        << "damaged bytes must come marked";

    // The test's descriptor is still open here, so what is read next is what the port left behind
    // on the same terminal.
    port.close();
    termios after{};
    ASSERT_EQ(tcgetattr(view, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    ::close(view);
}

// What was waiting before the port was opened is no part of the read that starts.
TEST(SerialPortOpen, DiscardsWhatArrivedBeforeIt) {
    PtyPair pty;
    const int view = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(view, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(view, &raw), 0);
    // In the cooked state, bytes without a line feed do not count as readable, so FIONREAD would
    // not report these four.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(view, TCSANOW, &raw), 0);
    pty.write({0x10, 0x20, 0x30, 0x4A});
    int waiting = 0;
    // Bytes written to the master reach the slave a little later, so the count is asked for again
    // every millisecond, up to about a second.
    for (int tries = 0; tries < 1000 && waiting < 4; ++tries) {
        ASSERT_EQ(::ioctl(view, FIONREAD, &waiting), 0);
        if (waiting < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(waiting, 4) << "the old bytes must be waiting before the port opens";

    SerialPort port(pty.slave.c_str());
    ASSERT_TRUE(port.open().ok);
    testing_support::ScriptedKeyboard none;
    Status why;
    std::uint8_t b = 0;
    // Any old byte left over would come back as BYTE here, the first of them as 0x10.
    EXPECT_EQ(port.receive(b, 50, none, why), ReceiveOutcome::TIMED_OUT);
    // A fresh byte shows that the silence came from the discarding and not from a port that
    // receives nothing.
    pty.write({0x5B});
    ASSERT_EQ(port.receive(b, 1000, none, why), ReceiveOutcome::BYTE) << reasonOf(why);
    EXPECT_EQ(b, 0x5B);
    port.close();
    ::close(view);
}

// A /dev/serial/by-id/ name is a symbolic link: the node behind it is held and put back.
TEST(SerialPortOpen, ANameThatLinksToThePortHoldsThePortItself) {
    PtyPair pty;
    const int view = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(view, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(view, &before), 0);
    // mkdtemp() writes the name it chose over the X's, so this has to be an array and not a
    // pointer to a literal.
    char folder[] = "/tmp/romwriter-by-id-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    ASSERT_EQ(::symlink(pty.slave.c_str(), link.c_str()), 0);

    SerialPort byId(link.c_str());
    const Status opened = byId.open();
    ASSERT_TRUE(opened.ok) << reasonOf(opened);
    // This port names the node directly while the other came through the link, so the refusal
    // shows that both lead to one hold.
    SerialPort node(pty.slave.c_str());
    const Status busy = node.open();
    EXPECT_FALSE(busy.ok) << "the node itself is held";
    termios held{};
    ASSERT_EQ(tcgetattr(view, &held), 0);
    EXPECT_EQ(held.c_lflag & ICANON, 0u);
    byId.close();
    termios after{};
    ASSERT_EQ(tcgetattr(view, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // Closing the port opened by the link must free the node for one opened by its own name.
    EXPECT_TRUE(node.open().ok);
    node.close();

    ::unlink(link.c_str());
    ::rmdir(folder);
    ::close(view);
}

TEST(SerialPortOpen, RefusesWhatIsNotAUsablePort) {
    char fileTemplate[] = "/tmp/romwriter-not-a-port-XXXXXX";
    // Only the path is needed: a regular file that exists and can be opened but is no terminal.
    const int file = mkstemp(fileTemplate);
    ASSERT_GE(file, 0);
    ::close(file);

    struct Case {
        const char* name;
        std::string device;
        platform::Fault kind;
        std::string expected;
    } cases[] = {
        {"missing device", "/dev/romwriter-no-such-tty", platform::Fault::NO_SUCH_DEVICE,
         "cannot open /dev/romwriter-no-such-tty: no such device"},
        {"plain file", fileTemplate, platform::Fault::NOT_A_PORT,
         std::string(fileTemplate) + " is not a serial port"},
        {"no name", "", platform::Fault::BAD_NAME, "no serial device was given"},
        // An escape sequence in the name goes to the terminal as text, not as colour.
        {"a name holding an escape", "/dev/\x1b[31mX", platform::Fault::NO_SUCH_DEVICE,
         "cannot open /dev/\\x1b[31mX: no such device"},
        // Each open of /dev/ptmx makes a pseudo-terminal of its own: no writer is ever on it.
        {"a new pseudo-terminal's master side", "/dev/ptmx", platform::Fault::NOT_A_PORT,
         "/dev/ptmx is the master side of a new pseudo-terminal, with no ROM writer on it"},
    };
    for (const Case& c : cases) {
        SerialPort port(c.device.c_str());
        const Status s = port.open();
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_EQ(reasonOf(s), c.expected) << c.name;
        // A port whose open failed must answer the calls that follow with an error of its own.
        // NOT_OPEN, and not a time-out, tells the caller that there is no line to wait on.
        std::uint8_t b = 0;
        Status why;
        testing_support::ScriptedKeyboard none;
        EXPECT_EQ(port.receive(b, 10, none, why), ReceiveOutcome::FAILED) << c.name;
        EXPECT_EQ(why.kind, platform::Fault::NOT_OPEN) << c.name;
        EXPECT_FALSE(port.send(0x10).ok) << c.name;
    }
    ::unlink(fileTemplate);
}

// Root opens any device, so as root the open runs in a child that has dropped to an
// unprivileged user; the reason comes back through a pipe.
TEST(SerialPortOpen, PermissionDeniedNamesTheOwningGroup) {
    PtyPair pty;
    // With no permission bits left, even the owner is refused unless it is root, so the outcome
    // does not depend on the groups of the user running the test.
    ASSERT_EQ(::chmod(pty.slave.c_str(), 0), 0);
    std::string reason;
    if (geteuid() != 0) {
        SerialPort port(pty.slave.c_str());
        reason = reasonOf(port.open());
    } else {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            constexpr uid_t NOBODY = 65534;
            // The group is dropped first, because after setuid() the process no longer has the
            // right to change it. Status 3 tells the parent that the drop failed.
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) _exit(3);
            SerialPort port(pty.slave.c_str());
            // A failed expectation in the child would not reach the parent's result, so the child
            // only passes the text on.
            const std::string r = reasonOf(port.open());
            const bool written =
                ::write(fds[1], r.data(), r.size()) == static_cast<ssize_t>(r.size());
            // _exit() ends the child without flushing the output buffers or running the exit
            // handlers it copied from the parent.
            _exit(written ? 0 : 4);
        }
        ::close(fds[1]);
        char buffer[512];
        ssize_t n = 0;
        // The loop ends when no write end is open any more, so the parent has to close its own
        // before it. Reading comes before waitpid(), so the child is never left blocked on a full
        // pipe.
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            reason.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            GTEST_SKIP() << "running as root and cannot drop to user 65534 to be refused the port";
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    // Only the beginning is compared, since the words after the colon depend on whether the owning
    // group is known, as the permission rows of the OpenFailure test show.
    EXPECT_EQ(reason.rfind("permission denied on " + pty.slave + ": ", 0), 0u) << reason;
}

}  // namespace

namespace {

// /dev/null shares its device number with a stdin redirected from it, but it is no
// terminal: it must be refused as what it is, not as the program's own terminal.
TEST(SerialPortOpen, DevNullIsNoSerialPortEvenAsStandardInput) {
    // The real standard input is kept aside, because the tests that run after this one in the same
    // process share it.
    const int savedStdin = ::dup(STDIN_FILENO);
    ASSERT_GE(savedStdin, 0);
    const int null = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    ASSERT_EQ(::dup2(null, STDIN_FILENO), STDIN_FILENO);
    SerialPort port("/dev/null");
    // The reason is stored first and compared only after standard input has been put back.
    const std::string reason = reasonOf(port.open());
    ::dup2(savedStdin, STDIN_FILENO);
    ::close(savedStdin);
    ::close(null);
    EXPECT_EQ(reason, "/dev/null is not a serial port");
}

}  // namespace
