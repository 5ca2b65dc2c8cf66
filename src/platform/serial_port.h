// The ROM writer on a real serial port, through POSIX termios: 9600 baud, 8 data bits,
// even parity (checked and marked on input), 2 stop bits, raw, no flow control, held
// exclusively while it is open.
#pragma once

#include <termios.h>

#include <array>
#include <climits>
#include <cstdint>

#include "platform/devices.h"
#include "platform/file_descriptor.h"
#include "platform/line_marks.h"
#include "platform/printable_name.h"
#include "platform/writer_link.h"

namespace platform {

// The line settings the writer needs, built on top of the port's own settings so that
// fields this program does not care about stay as the system left them. Pure, so the
// parity and stop bits can be checked where a pseudo-terminal would silently drop them.
termios writerLineSettings(const termios& original);

// The reason a person reads when open() of the device failed with errno `error`.
// `group` names the group owning the device (empty or null when unknown); it turns a
// permission failure into the usual fix.
Status openFailure(const char* device, int error, const char* group);

// What waiting for a sent byte to leave needs: the port's output queue and a clock.
class OutputQueue {
  public:
    virtual ~OutputQueue() = default;
    // Bytes not yet handed to the UART; -1 with `error` set when the port cannot say.
    virtual int queued(int& error) = 0;
    virtual std::int64_t nowMicros() = 0;
    virtual void sleepMicros(long micros) = 0;
};

enum class DrainOutcome { EMPTY, STUCK, FAILED };

// Looks at the queue until it is empty, for at most `limitMicros`: STUCK when it was
// not empty by then, FAILED with `error` when the port failed.
DrainOutcome waitUntilSent(OutputQueue& queue, std::int64_t limitMicros, int& error);

class SerialPort : public WriterLink {
  public:
    explicit SerialPort(const char* device);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    Status open() override;
    Status send(std::uint8_t byte) override;
    ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys, Status& why) override;
    void close() override;

  private:
    // The adapter has gone: a hang-up or an end of file (error 0), EIO, ENXIO or ENODEV.
    Status disconnected(int error = 0) const;
    Status failedWith(const char* doing, int error) const;

    std::array<char, PATH_MAX> device_{};
    PrintableName shown_;  // the name as every message prints it
    bool nameTooLong_ = false;
    FileDescriptor fd_;  // closed with the port, on every way out
    termios original_{};
    bool wire_ = false;  // a real line with modem lines, not a pseudo-terminal
    LineMarks marks_;    // a mark may end in a later receive()
};

}  // namespace platform
