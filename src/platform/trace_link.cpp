// The traffic trace. Each line is put together whole and goes out on a descriptor
// opened with O_APPEND, in one write() unless the system takes less, so lines from two
// runs never interleave mid-line and an existing trace is never cut short. A full disk
// must not stop a transfer: a write that fails ends the trace (the link goes on) and
// leaves a reason the program shows when it ends.
#include "platform/trace_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/printable_name.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

using LineText = std::array<char, 512>;

}  // namespace

std::int64_t SystemTraceClock::nowMicros() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Whole microseconds: the nanoseconds are divided down, so 5 s and 1999 ns gives 5000001. The
    // seconds are widened to 64 bits before the multiplication, which a 32-bit type could not
    // hold.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

TraceLink::TraceLink(WriterLink& inner, const char* label, TraceClock& clock)
    : inner_(inner), clock_(clock) {
    // The trace is read on a terminal too: the port's name goes in as it may be printed.
    std::snprintf(label_.data(), label_.size(), "%.255s",
                  PrintableName(label == nullptr ? "" : label).c_str());
}

TraceLink::~TraceLink() {
    flushBurst();
}

Status TraceLink::openTrace(const char* path) {
    flushBurst();
    trace_.close();
    failure_[0] = '\0';
    std::snprintf(path_.data(), path_.size(), "%s", path);
    // Non-blocking, so a named pipe put in its place after the output guard looked is
    // refused (no reader) or taken, never waited on.
    trace_ = FileDescriptor(
        ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
    if (!trace_.valid()) {
        const int error = errno;
        std::array<char, 128> reason{};
        std::snprintf(reason.data(), reason.size(), "%s", std::strerror(error));
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        return Status::failure(Fault::SYSTEM, error, "cannot open the trace file %s: %s",
                               PrintableName(path).c_str(), reason.data());
    }
    note(clock_.nowMicros(), "trace of %s", label_.data());
    return Status::success();
}

Status TraceLink::open() {
    // Taken before the call, so the line shows when opening began, however long it took.
    const std::int64_t at = clock_.nowMicros();
    const Status status = inner_.open();
    flushBurst();
    if (status.ok) {
        note(at, "open %s", label_.data());
    } else {
        note(at, "open %s failed: %s", label_.data(), status.reason.data());
    }
    return status;
}

Status TraceLink::send(std::uint8_t byte) {
    const std::int64_t at = clock_.nowMicros();
    const Status status = inner_.send(byte);
    if (status.ok) {
        add(Direction::SEND, byte, false, at);
    } else {
        // The pending burst is older than this failure and goes out first, keeping the lines in
        // time order. The failed byte never joins a burst.
        flushBurst();
        note(at, "send of %02X failed: %s", static_cast<unsigned>(byte), status.reason.data());
    }
    return status;
}

ReceiveOutcome TraceLink::receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys, Status& why) {
    const ReceiveOutcome outcome = inner_.receive(byte, timeoutMs, keys, why);
    // Read after the wait, which may last up to timeoutMs, so a byte is stamped with its arrival
    // and not with the start of the wait.
    const std::int64_t at = clock_.nowMicros();
    switch (outcome) {
        case ReceiveOutcome::BYTE:
        case ReceiveOutcome::DAMAGED:
            add(Direction::RECEIVE, byte, outcome == ReceiveOutcome::DAMAGED, at);
            break;
        case ReceiveOutcome::TIMED_OUT:
            flushBurst();
            note(at, "nothing received for %d ms", timeoutMs);
            break;
        case ReceiveOutcome::CANCELLED:
            flushBurst();
            note(at, "receive cancelled with Esc");
            break;
        case ReceiveOutcome::FAILED:
            flushBurst();
            note(at, "receive failed: %s", why.reason.data());
            break;
    }
    return outcome;
}

void TraceLink::close() {
    inner_.close();
    flushBurst();
    note(clock_.nowMicros(), "close %s", label_.data());
}

void TraceLink::add(Direction direction, std::uint8_t byte, bool damaged, std::int64_t at) {
    // The gap runs from the previous byte, not from the start of the burst: 19999 us later still
    // joins the line, 20000 us later starts a new one. The count test also keeps the index below
    // in 0 to 15, as a 17th byte in a row flushes first.
    if (burstDirection_ != Direction::NONE &&
        (direction != burstDirection_ || burstCount_ == BYTES_PER_LINE ||
         at - lastByte_ >= BURST_GAP_MICROS)) {
        flushBurst();
    }
    if (burstDirection_ == Direction::NONE) {
        burstDirection_ = direction;
        burstStart_ = at;
    }
    burst_[static_cast<std::size_t>(burstCount_++)] = {byte, damaged};
    lastByte_ = at;
}

void TraceLink::flushBurst() {
    if (burstDirection_ == Direction::NONE) return;
    LineText text{};
    int used = std::snprintf(text.data(), text.size(), "%s",
                             burstDirection_ == Direction::SEND ? "send" : "recv");
    for (int k = 0; k < burstCount_; ++k) {
        const TracedByte& b = burst_[static_cast<std::size_t>(k)];
        // The subtraction cannot wrap: the longest line is 4 characters plus 16 damaged bytes of 5
        // each, 84 in a buffer of 512.
        used += std::snprintf(text.data() + used, text.size() - static_cast<std::size_t>(used),
                              b.damaged ? " [%02X]" : " %02X", static_cast<unsigned>(b.value));
    }
    writeLine(burstStart_, text.data());
    // Direction and count are reset together, even when no trace is open, so the next byte starts
    // a fresh burst with its own start time.
    burstDirection_ = Direction::NONE;
    burstCount_ = 0;
}

void TraceLink::note(std::int64_t at, const char* format, ...) {
    LineText text{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    writeLine(at, text.data());
}

void TraceLink::writeLine(std::int64_t at, const char* text) {
    if (!trace_.valid()) return;
    const std::time_t seconds = static_cast<std::time_t>(at / 1000000);
    const int micros = static_cast<int>(at % 1000000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    std::array<char, 32> when{};
    std::strftime(when.data(), when.size(), "%Y-%m-%d %H:%M:%S", &local);
    std::array<char, 600> line{};
    const int length =
        std::snprintf(line.data(), line.size(), "%s.%06d %s\n", when.data(), micros, text);
    if (length <= 0) return;
    const std::size_t size = static_cast<std::size_t>(length) < line.size()
                                 ? static_cast<std::size_t>(length)
                                 : line.size() - 1;
    errno = 0;
    if (!writeAll(trace_.get(), line.data(), size)) stopTracing(errno != 0 ? errno : ENOSPC);
}

void TraceLink::stopTracing(int error) {
    std::snprintf(failure_.data(), failure_.size(), "the trace %.4000s stopped: cannot write: %s",
                  PrintableName(path_.data()).c_str(), std::strerror(error));
    trace_.close();
}

}  // namespace platform
