// DATA TRANSFER: the image goes to the ROM writer pass after pass until Esc, and the
// image changes made before every pass (image mark, CH IND numbers, bank 1's header).
#pragma once

#include "app/program.h"
#include "app/program_state.h"
#include "platform/writer_link.h"

namespace writerlink {

// The DATA TRANSFER handler. Returns when Esc has been read between two passes (and
// again, after a writer that did not take a whole image has said so), or
// after the technician has seen a port failure.
void transferImage(app::Program& p);

// Bank 0 byte 15 = IMAGE_ID.
void writeIdByte(app::ProgramState& s);
// The CH IND numbers into bank 0's CH IND area and, with two banks, bank 1's.
void writeChannelNumbers(app::ProgramState& s);
// Bytes 0..15 of bank 0 into bank 1, so either bank carries the header.
void copyHeaderToBank1(app::ProgramState& s);
// One pass over bank k, paced for the writer. Stops at the first byte the link refuses.
platform::LinkStatus sendBank(app::Program& p, int k);

}  // namespace writerlink
