// The traffic trace: what lands in the file for a session of sends and receives, that
// the traffic itself passes through untouched, and that a trace is only ever appended to.
#include "platform/trace_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/keys.h"
#include "support/test_program.h"

namespace {

using platform::ReceiveOutcome;
using platform::Status;
using platform::TraceLink;

// 2026-12-22 01:00:00 UTC; each test moves the hands itself.
constexpr std::int64_t T0 = 1797901200LL * 1000000;

// Time stands still until a test sets it, so the expected stamps are exact to the microsecond.
class FakeClock : public platform::TraceClock {
  public:
    std::int64_t nowMicros() override { return now; }
    std::int64_t now = T0;
};

class Trace : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        char tmpl[] = "/tmp/romwriter-trace-XXXXXX";
        // Creates an empty file, so a test reads back only what it or its traces put there.
        const int fd = ::mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        ::close(fd);
        path = tmpl;
    }
    void TearDown() override { ::unlink(path.c_str()); }

    // Opens the file by name each time, so it sees only what the trace has really written out. A
    // burst still pending is missing, which is why the tests close or destroy the trace first.
    std::string contents() const {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The time is an offset from T0 and not a step from the last call: 40000 means 40 ms after T0,
    // whatever went before.
    void sendAt(TraceLink& trace, std::int64_t atMicros, std::uint8_t byte) {
        clock.now = T0 + atMicros;
        ASSERT_TRUE(trace.send(byte).ok);
    }

    std::string path;
    FakeClock clock;
    // Stands in for the port. It outlives every TraceLink, since those are locals of the tests, so
    // its counts can be read after a trace is gone.
    testing_support::RecordingLink inner;
    testing_support::ScriptedKeyboard keys;
};

TEST_F(Trace, OneLinePerBurstAndEventWithTheTimeOfItsFirstByte) {
    {
        TraceLink trace(inner, "/dev/ttyUSB0", clock);
        ASSERT_TRUE(trace.openTrace(path.c_str()).ok);
        ASSERT_TRUE(trace.open().ok);
        // A burst 1 ms apart, then a pause long enough to start a new line.
        sendAt(trace, 1000, 0x10);
        sendAt(trace, 2000, 0x20);
        sendAt(trace, 3000, 0x30);
        // 37 ms after the last byte, so it opens a new line, while the gaps of 1 ms above did not.
        sendAt(trace, 40000, 0x40);
        // Seventeen bytes in a row: sixteen to a line.
        for (int k = 0; k < 17; ++k) {
            // The seventeenth byte (k = 16) is 0x50 again, sent at 80000 + 16000 = 96000 µs. It
            // starts the second line, stamped .096000.
            sendAt(trace, 80000 + 1000 * k, static_cast<std::uint8_t>(0x50 + (k % 16)));
        }
        // The writer answers; direction changes start a line too. A damaged byte shows.
        inner.toReceive = {0x10, 0x4A, 0xFF};
        // Index 1 is the second byte, 0x4A: it is handed on as DAMAGED and shown in the trace as
        // [4A].
        inner.damagedAt = {1};
        std::uint8_t b = 0;
        Status why;
        clock.now = T0 + 200000;
        ASSERT_EQ(trace.receive(b, 1000, keys, why), ReceiveOutcome::BYTE);
        clock.now = T0 + 200500;
        ASSERT_EQ(trace.receive(b, 1000, keys, why), ReceiveOutcome::DAMAGED);
        clock.now = T0 + 200700;
        ASSERT_EQ(trace.receive(b, 1000, keys, why), ReceiveOutcome::BYTE);
        // All three bytes have been taken, so this receive() finds nothing. The clock is set
        // beforehand because the real wait is not simulated.
        clock.now = T0 + 1200000;
        EXPECT_EQ(trace.receive(b, 1000, keys, why), ReceiveOutcome::TIMED_OUT);
        keys.add({platform::KEY_ESC});
        clock.now = T0 + 1300000;
        EXPECT_EQ(trace.receive(b, 1000, keys, why), ReceiveOutcome::CANCELLED);
        clock.now = T0 + 2000000;
        trace.close();
    }
    EXPECT_EQ(contents(),
              "2026-12-22 01:00:00.000000 trace of /dev/ttyUSB0\n"
              "2026-12-22 01:00:00.000000 open /dev/ttyUSB0\n"
              "2026-12-22 01:00:00.001000 send 10 20 30\n"
              "2026-12-22 01:00:00.040000 send 40\n"
              "2026-12-22 01:00:00.080000 send 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F\n"
              "2026-12-22 01:00:00.096000 send 50\n"
              "2026-12-22 01:00:00.200000 recv 10 [4A] FF\n"
              "2026-12-22 01:00:01.200000 nothing received for 1000 ms\n"
              "2026-12-22 01:00:01.300000 receive cancelled with Esc\n"
              "2026-12-22 01:00:02.000000 close /dev/ttyUSB0\n");
    // 3 + 1 + 17 bytes were sent.
    EXPECT_EQ(inner.sent.size(), 21u) << "every byte reaches the writer";
    EXPECT_EQ(inner.opens, 1);
    EXPECT_EQ(inner.closes, 1);
}

TEST_F(Trace, FailuresPassBackUnchangedAndAreRecorded) {
    {
        TraceLink trace(inner, "/dev/ttyUSB0", clock);
        ASSERT_TRUE(trace.openTrace(path.c_str()).ok);
        // The reason comes from the inner link and names its own device, /dev/ttyTEST. The trace
        // puts it after its own name for the link and returns it unaltered.
        inner.failOpen = true;
        const Status opened = trace.open();
        EXPECT_FALSE(opened.ok);
        EXPECT_STREQ(opened.reason.data(), "cannot open /dev/ttyTEST: No such file or directory");

        inner.failOpen = false;
        // The first send goes through and the second fails. The first is still a pending burst
        // then, and its line must come before the one about the failure.
        inner.failAfterSends = 1;
        sendAt(trace, 1000, 0x10);
        clock.now = T0 + 2000;
        const Status sent = trace.send(0x20);
        EXPECT_FALSE(sent.ok);
        EXPECT_STREQ(sent.reason.data(), "/dev/ttyTEST: Input/output error");
    }
    EXPECT_EQ(contents(),
              "2026-12-22 01:00:00.000000 trace of /dev/ttyUSB0\n"
              "2026-12-22 01:00:00.000000 open /dev/ttyUSB0 failed: cannot open /dev/ttyTEST: "
              "No such file or directory\n"
              "2026-12-22 01:00:00.001000 send 10\n"
              "2026-12-22 01:00:00.002000 send of 20 failed: /dev/ttyTEST: Input/output error\n");
}

TEST_F(Trace, AppendsToWhatIsThereAndNeverTruncates) {
    // The temporary stream is closed at the end of this statement, so the line is in the file
    // before a trace opens it.
    std::ofstream(path) << "earlier line\n";
    // Two traces in turn on one file: each adds its own heading and a single byte below what is
    // there.
    for (std::uint8_t byte : {std::uint8_t{0x11}, std::uint8_t{0x22}}) {
        TraceLink trace(inner, "writer", clock);
        ASSERT_TRUE(trace.openTrace(path.c_str()).ok);
        sendAt(trace, 0, byte);
    }  // the pending burst is written when the trace goes away
    EXPECT_EQ(contents(),
              "earlier line\n"
              "2026-12-22 01:00:00.000000 trace of writer\n"
              "2026-12-22 01:00:00.000000 send 11\n"
              "2026-12-22 01:00:00.000000 trace of writer\n"
              "2026-12-22 01:00:00.000000 send 22\n");
}

TEST_F(Trace, ATraceFileThatCannotBeOpenedSaysWhy) {
    TraceLink trace(inner, "writer", clock);
    struct Case {
        const char* name;
        const char* file;
        const char* expected;
    } cases[] = {
        {"missing directory", "/nonexistent-romwriter/trace.txt",
         "cannot open the trace file /nonexistent-romwriter/trace.txt: no such file or "
         "directory"},
        {"a directory", "/tmp", "cannot open the trace file /tmp: is a directory"},
        {"a name holding an escape", "/nonexistent-romwriter/\x1b[31m.txt",
         "cannot open the trace file /nonexistent-romwriter/\\x1b[31m.txt: no such file or "
         "directory"},
    };
    for (const Case& c : cases) {
        const Status s = trace.openTrace(c.file);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_STREQ(s.reason.data(), c.expected) << c.name;
    }
    // Without a trace file the link still carries the traffic.
    EXPECT_TRUE(trace.send(0x10).ok);
    EXPECT_EQ(inner.sent.size(), 1u);
}

TEST_F(Trace, AFullDiskEndsTheTraceButNotTheLink) {
    TraceLink trace(inner, "writer", clock);
    // On Linux /dev/full can be opened, but each write to it fails for lack of space. openTrace()
    // writes the heading at once, so the failure is known before any traffic.
    ASSERT_TRUE(trace.openTrace("/dev/full").ok) << "it opens; the first line is what fails";
    EXPECT_STREQ(trace.traceFailure(),
                 "the trace /dev/full stopped: cannot write: No space left on device");
    EXPECT_TRUE(trace.open().ok);
    sendAt(trace, 1000, 0x10);
    // Far enough from the first byte to end its burst, the point at which a working trace would
    // write a line. The stopped one must not turn that into a failed send.
    sendAt(trace, 90000, 0x20);
    trace.close();
    EXPECT_EQ(inner.sent.size(), 2u) << "every byte still reaches the writer";
    EXPECT_EQ(inner.closes, 1);

    // The same object is used again: opening a file that can be written clears the old failure
    // text.
    ASSERT_TRUE(trace.openTrace(path.c_str()).ok);
    EXPECT_STREQ(trace.traceFailure(), "") << "a new trace starts afresh";
}

}  // namespace
