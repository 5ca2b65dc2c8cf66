// The paced pass: every byte, then its pause.
#include "link/paced_pass.h"

#include "rom/wire.h"

namespace writerlink {

using platform::Status;

Status sendPacedPass(platform::WriterLink& link, platform::Pauses& pauses, const rom::RomBank& bank,
                     int bankNumber) {
    int position = 0;
    // Two pauses after the command byte, one after the others, and one more at the end
    // of each block.
    auto send = [&](int pausesAfter) {
        const Status status = link.send(rom::passByte(bank, bankNumber, position++));
        if (!status.ok) return status;
        for (int i = 0; i < pausesAfter; ++i) pauses.shortPause();
        return status;
    };
    for (int block = 0; block < rom::BLOCK_COUNT; ++block) {
        Status status = send(2);
        for (int i = 1; i < rom::BLOCK_LENGTH && status.ok; ++i) status = send(1);
        if (!status.ok) return status;
        pauses.shortPause();
    }
    return Status::success();
}

void longPauses(platform::Pauses& pauses, int count) {
    for (int i = 0; i < count; ++i) pauses.longPause();
}

}  // namespace writerlink
