// --trace FILE: a WriterLink that passes everything on to the real one and appends a
// timestamped hex record of the traffic to FILE, for troubleshooting a ROM writer.
#pragma once

#include <array>
#include <cstdint>

#include "platform/devices.h"
#include "platform/file_descriptor.h"
#include "platform/writer_link.h"

namespace platform {

// Wall-clock time for the trace, in microseconds since the epoch.
class TraceClock {
  public:
    virtual ~TraceClock() = default;
    virtual std::int64_t nowMicros() = 0;
};

class SystemTraceClock : public TraceClock {
  public:
    std::int64_t nowMicros() override;
};

// The trace is one line per burst: the time of its first byte, "send" or "recv", and
// up to 16 bytes in hex, a byte damaged on the line in brackets ("[4A]"). A burst ends at
// a change of direction, a gap of 20 ms (so each pass of a transfer starts a line of its
// own), or an event; opening, closing, time-outs, Esc and failures get a line of their own.
class TraceLink : public WriterLink {
  public:
    static constexpr int BYTES_PER_LINE = 16;
    static constexpr std::int64_t BURST_GAP_MICROS = 20000;

    // `label` names what the link reaches (the device or image file) on the open line.
    TraceLink(WriterLink& inner, const char* label, TraceClock& clock);
    ~TraceLink() override;
    TraceLink(const TraceLink&) = delete;
    TraceLink& operator=(const TraceLink&) = delete;

    // Opens FILE for appending (created if missing, never truncated).
    Status openTrace(const char* path);
    // Why the trace stopped part-way (a write failed), or "" while it goes on.
    const char* traceFailure() const { return failure_.data(); }

    Status open() override;
    Status send(std::uint8_t byte) override;
    ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys, Status& why) override;
    Status finishTransfer() override { return inner_.finishTransfer(); }
    void close() override;

  private:
    enum class Direction { NONE, SEND, RECEIVE };
    void add(Direction direction, std::uint8_t byte, bool damaged, std::int64_t at);
    void flushBurst();
    void note(std::int64_t at, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void writeLine(std::int64_t at, const char* text);
    void stopTracing(int error);

    WriterLink& inner_;
    TraceClock& clock_;
    std::array<char, 256> label_{};
    std::array<char, 4096> path_{};
    std::array<char, 4400> failure_{};
    FileDescriptor trace_;

    Direction burstDirection_ = Direction::NONE;  // NONE when no burst is pending
    struct TracedByte {
        std::uint8_t value;
        bool damaged;
    };
    std::array<TracedByte, BYTES_PER_LINE> burst_{};
    int burstCount_ = 0;
    std::int64_t burstStart_ = 0;
    std::int64_t lastByte_ = 0;
};

}  // namespace platform
