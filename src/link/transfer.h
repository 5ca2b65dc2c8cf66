// DATA TRANSFER: the image goes to the ROM writer pass after pass until Esc, and the
// image changes made before every pass (image mark, CH IND numbers, bank 1's header).
#pragma once

#include "platform/writer_link.h"
#include "program/program.h"
#include "program/program_state.h"

namespace writerlink {

// The DATA TRANSFER handler. Returns when Esc has been read between two passes (and
// again, after a writer that did not take a whole image has said so), or
// after the technician has seen a port failure.
void transferImage(program::Program& p);

// One pass over bank k, paced for the writer. Stops at the first byte the link refuses.
platform::Status sendBank(program::Program& p, int k);

}  // namespace writerlink
