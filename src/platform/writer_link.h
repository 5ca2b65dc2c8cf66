// The connection to the ROM writer: the serial port, or the image-file writer that
// behaves like one. Failures come back as a reason a person can read; the screen
// that asked decides what the technician sees.
#pragma once

#include <cstdint>

#include "platform/devices.h"
#include "platform/status.h"

namespace platform {

// DAMAGED: a byte came, but with a parity or framing error, or as a break; `byte` holds
// what arrived, which must not be taken for what was sent.
enum class ReceiveOutcome { BYTE, DAMAGED, TIMED_OUT, CANCELLED, FAILED };

class WriterLink {
  public:
    virtual ~WriterLink() = default;
    // Opens and initialises the line: 9600 baud, 8 data bits, even parity, 2 stop bits.
    // Nothing received before it is kept: a read takes only what comes from then on.
    virtual Status open() = 0;
    // Sends one byte; it has left the port when this returns, so the pause after it holds.
    virtual Status send(std::uint8_t byte) = 0;
    // Waits up to timeoutMs for one byte; Esc on the keyboard cancels the wait.
    virtual ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys,
                                   Status& why) = 0;
    // After the last pass of a transfer: whether the writer took a whole image. A real
    // writer gives no reply, so only the image-file writer can say it did not.
    virtual Status finishTransfer() { return Status::success(); }
    virtual void close() = 0;
};

}  // namespace platform
