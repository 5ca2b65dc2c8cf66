// One pass of DATA TRANSFER as the writer gets it: the bank's bytes and the pauses
// around and between them. The screen and `romwriter send` both send through this, so
// the writer is paced alike whichever started the transfer.
#pragma once

#include "platform/devices.h"
#include "platform/status.h"
#include "platform/writer_link.h"
#include "rom/image.h"

namespace writerlink {

// A pass is framed by long pauses: one before it, nine after it.
inline constexpr int LONG_PAUSES_BEFORE_PASS = 1;
inline constexpr int LONG_PAUSES_AFTER_PASS = 9;

// The pass over `bank`, sent as bank `bankNumber`, with the pauses inside it (not the
// framing ones). Stops at the first byte the link refuses.
platform::Status sendPacedPass(platform::WriterLink& link, platform::Pauses& pauses,
                               const rom::RomBank& bank, int bankNumber);

void longPauses(platform::Pauses& pauses, int count);

}  // namespace writerlink
