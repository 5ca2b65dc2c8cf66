// DATA READ: an image from the ROM writer, received, decoded, checked against the
// image mark and the range now selected, and loaded with its settings.
#pragma once

#include "platform/writer_link.h"
#include "program/program.h"

namespace writerlink {

// The DATA READ handler.
void readImage(program::Program& p);

struct ReceivedStream {
    enum class Outcome { FULL, TIMED_OUT, CANCELLED, FAILED };
    Outcome outcome = Outcome::FULL;
    int received = 0;      // values read from the writer
    platform::Status why;  // the port's reason when FAILED
};

// Opens the link and fills RxStream with 2240 values, showing the count as they come.
// Every value starts as one decoding skips, so nothing of an earlier read is decoded
// again. The wait for the first byte lasts until Esc or a failed link; after it, a silence
// longer than the read time-out, or Esc, ends the stream early.
ReceivedStream receiveStream(program::Program& p);

}  // namespace writerlink
