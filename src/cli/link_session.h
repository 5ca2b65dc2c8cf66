// What send, receive and verify share: the writer link as the options choose it, the
// image `send` gives the writer, its paced passes, and an image received from the writer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/progress.h"
#include "cli/writer_connection.h"
#include "files/image_listing.h"
#include "platform/devices.h"
#include "platform/status.h"
#include "platform/writer_link.h"
#include "rom/image.h"

namespace cli {

// The serial port the outputs must keep off; none when the image-file writer stands in.
std::string writerPort(const LinkOptions& link);
// Whether the image-file writer's FILE, if that is the writer, can be written: told before
// anything is sent.
platform::Status imageFileWritable(const LinkOptions& link);

// The image as DATA TRANSFER sends it once the file has been loaded (as --load or
// DATA READ load it): the image mark, the CH IND numbers and, with two banks, the
// header in bank 1 too.
struct TransferImage {
    rom::RomImage image{};
    bool twoBanks = false;
};
// The file's image must carry the mark and a known range.
TransferImage prepareTransfer(const rom::RomImage& file);
// --passes N, or (0) until every bank in use has gone out twice: 0, 0 or 0, 1, 0, 1.
int passCount(const TransferImage& t, int asked);

// `passes` passes, the banks alternating when there are two, each framed and paced as
// the screen's transfer does it. Stops at the first byte the link refuses.
platform::Status sendPasses(platform::WriterLink& link, platform::Pauses& pauses,
                            const TransferImage& t, int passes, Progress& progress, int& sent);

// What `send` does with the writer once the image is ready: the link opened (a port that
// cannot be used is then the only line said), `passes` passes paced by paceMicros with
// their progress on err (unless quiet), the image-file writer's word on whether it took a
// whole image, the link closed. The trace, if any, was started by the caller.
platform::Status sendToWriter(WriterConnection& writer, const TransferImage& t, int passes,
                              long paceMicros, bool quiet, std::FILE* err);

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
                           int readTimeoutSeconds, Progress& progress);

// What `receive` and `verify` do with the writer: the link opened before the progress is
// drawn (a port that cannot be used is the only line said), then receiveImage with its
// progress on err (unless quiet). The trace, if any, was started by the caller.
ReceivedImage receiveFromWriter(WriterConnection& writer, int waitSeconds, int readTimeoutSeconds,
                                bool quiet, std::FILE* err);

// What the writer holds against what `send` sends for the file, as `verify` compares
// them: the same image, or their differences as diff lists them, the file's value first.
struct WriterComparison {
    bool same = false;
    std::vector<files::ValueDifference> differences;
};
WriterComparison compareWithWriter(const TransferImage& sent, const rom::RomImage& held);
// "/dev/ttyUSB0: the writer's image differs from radio.rom in 2 places".
std::string differsText(const char* writer, const std::string& image, std::size_t places);

}  // namespace cli
