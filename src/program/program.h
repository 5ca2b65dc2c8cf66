// The running program: its state and the devices it draws on, reads from and sends to.
// Every procedure takes this one reference, so a test can hand it a fresh state and doubles.
#pragma once

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/image_backup.h"
#include "platform/writer_link.h"
#include "program/program_state.h"

namespace program {

struct Program {
    ProgramState& state;
    platform::Console& con;
    platform::Keyboard& keys;
    platform::Speaker& speaker;
    platform::Pauses& pauses;      // the screen's: how long a message stands, never paced
    platform::Pauses& linkPauses;  // the link's: between the bytes and passes, as --pace sets
    platform::WriterLink& link;
    int readTimeoutSeconds = 10;  // the silence DATA READ bears once the writer has begun
    platform::ImageBackup* backup = nullptr;  // where reads and transfers are kept; null: off
};

}  // namespace program
