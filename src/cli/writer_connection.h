// The ROM writer as the options name it: the serial port or the image-file writer,
// traced when --trace asks for it. The screens and the commands reach it the same way.
#pragma once

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "platform/image_file_link.h"
#include "platform/serial_port.h"
#include "platform/status.h"
#include "platform/trace_link.h"
#include "platform/writer_link.h"

namespace cli {

// The serial port or the image-file writer, traced when --trace asks for it.
class WriterConnection {
  public:
    explicit WriterConnection(const LinkOptions& options);
    WriterConnection(const WriterConnection&) = delete;
    WriterConnection& operator=(const WriterConnection&) = delete;

    // Opens the trace file, when there is one.
    platform::Status startTrace();
    platform::WriterLink& link();
    // The device or image file, printable.
    const char* name() const { return name_.c_str(); }
    // A trace that stopped part-way is told once the command is done.
    void reportTraceFailure(std::FILE* err) const;

  private:
    platform::SerialPort port_;
    platform::ImageFileLink imageFile_;
    platform::WriterLink& writer_;
    platform::SystemTraceClock clock_;
    platform::TraceLink trace_;
    std::string traceFile_;
    std::string name_;
};

}  // namespace cli
