// What send, receive and verify share: the writer link as the options choose it, the
// image `send` gives the writer, its paced passes, and an image received from the writer.
#pragma once

#include <string>

#include "cli/commands.h"
#include "cli/writer_connection.h"
#include "platform/devices.h"
#include "platform/progress.h"
#include "platform/status.h"
#include "platform/writer_link.h"
#include "rom/image.h"

namespace cli {

// The image as DATA TRANSFER sends it once the file has been loaded (as --load or
// DATA READ load it): the image mark, the CH IND numbers and, with two banks, the
// header in bank 1 too.
struct TransferImage {
    rom::RomImage image{};
    bool twoBanks = false;
};
// The file's image must carry the mark and a known range.
TransferImage prepareTransfer(const rom::RomImage& file);
// Until every bank in use has gone out twice: 0, 0 or 0, 1, 0, 1.
int defaultPassCount(const TransferImage& t);

// `passes` passes, the banks alternating when there are two, each framed and paced as
// the screen's transfer does it. Stops at the first byte the link refuses.
platform::Status sendPasses(platform::WriterLink& link, platform::Pauses& pauses,
                            const TransferImage& t, int passes, platform::Progress& progress,
                            int& sent);

// An image received from the writer, or why there is none, with the exit status.
struct ReceivedImage {
    int status = 0;
    platform::Status why;  // the message when status is not 0
    int received = 0;      // bytes the writer sent
    rom::RomImage image{};
};

// The writer's 2240 bytes as DATA READ receives them: up to waitSeconds for the first,
// then readTimeoutSeconds of silence at most between them. A writer that falls silent
// after whole passes holding every bank in use (what `send` sends) has sent all it
// will: those make the image. Decoded, and accepted as DATA READ accepts an image, its
// range taken from the image itself. `name` names the
// writer in the messages. No key can cancel: there is no screen to read one from. The
// caller opens the link (before its progress is drawn); it is closed here when done.
ReceivedImage receiveImage(platform::WriterLink& link, const char* name, int waitSeconds,
                           int readTimeoutSeconds, platform::Progress& progress);

}  // namespace cli
