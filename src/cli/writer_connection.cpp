// Choosing the writer link and its trace.
#include "cli/writer_connection.h"

#include "cli/say.h"
#include "platform/printable_name.h"

namespace cli {

using platform::Status;

// Constructs both the serial port and the image-file link, then binds writer_ to the image file if
// one is named, else to the port. trace_ wraps that choice, and link() hands it out only when a
// trace file is named. So startTrace() comes before link() is used.
WriterConnection::WriterConnection(const LinkOptions& options)
    : port_(options.port.c_str()),
      imageFile_(options.imageFile),
      writer_(options.imageFile.empty() ? static_cast<platform::WriterLink&>(port_)
                                        : static_cast<platform::WriterLink&>(imageFile_)),
      trace_(writer_, (options.imageFile.empty() ? options.port : options.imageFile).c_str(),
             clock_),
      traceFile_(options.traceFile),
      name_(platform::PrintableName(options.imageFile.empty() ? options.port : options.imageFile)
                .c_str()) {}

Status WriterConnection::startTrace() {
    if (traceFile_.empty()) return Status::success();
    return trace_.openTrace(traceFile_.c_str());
}

platform::WriterLink& WriterConnection::link() {
    return traceFile_.empty() ? writer_ : trace_;
}

void WriterConnection::reportTraceFailure(std::FILE* err) const {
    // An empty reason means the trace did not fail, so nothing is printed.
    if (trace_.traceFailure()[0] != '\0')
        say(err, trace_.traceFailure());
}

}  // namespace cli
