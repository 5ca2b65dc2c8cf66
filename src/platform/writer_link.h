// The connection to the ROM writer: the serial port, or the image-file writer that
// behaves like one. Failures come back as a reason a person can read; the screen
// that asked decides what the technician sees.
#pragma once

#include <array>
#include <cstdint>

#include "platform/devices.h"

namespace platform {

struct LinkStatus {
    bool ok = true;
    std::array<char, 256> reason{};  // empty when ok

    static LinkStatus success() { return {}; }
    static LinkStatus failure(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

enum class ReceiveOutcome { BYTE, TIMED_OUT, CANCELLED, FAILED };

class WriterLink {
  public:
    virtual ~WriterLink() = default;
    // Opens and initialises the line: 9600 baud, 8 data bits, even parity, 2 stop bits.
    virtual LinkStatus open() = 0;
    // Sends one byte; it has left the port when this returns, so the pause after it holds.
    virtual LinkStatus send(std::uint8_t byte) = 0;
    // Waits up to timeoutMs for one byte; Esc on the keyboard cancels the wait.
    virtual ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys,
                                   LinkStatus& why) = 0;
    // After the last pass of a transfer: whether the writer took a whole image. A real
    // writer gives no reply, so only the image-file writer can say it did not.
    virtual LinkStatus finishTransfer() { return LinkStatus::success(); }
    virtual void close() = 0;
};

}  // namespace platform
