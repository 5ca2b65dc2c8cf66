// romwriter send, receive and verify: DATA TRANSFER and DATA READ without the screen,
// for backing a radio up, programming it from a script and checking what it got.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/bench.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "files/image_listing.h"
#include "cli/link_session.h"
#include "cli/output.h"
#include "platform/pauses.h"
#include "platform/printable_name.h"
#include "platform/progress.h"
#include "platform/regular_file.h"
#include "platform/signal_restore.h"
#include "platform/sleep_clock.h"
#include "platform/whole_file.h"
#include "rom/stream.h"
#include "rom/transfer_image.h"

namespace cli {

using platform::Status;

namespace {

int fail(int status, const Status& why) {
    std::fprintf(stderr, "romwriter: %s\n", why.reason.data());
    return status;
}

// A signal that ends the command puts the port back first, as in the screens; the
// terminal is not taken over here, so nothing else needs restoring.
void restorePortOnSignals() {
    platform::installSignalRestore();
}

// What receive and verify both do: the trace, then the writer's stream with its progress.
ReceivedImage receiveWithProgress(WriterConnection& writer, const LinkOptions& link,
                                  int waitSeconds, bool quiet) {
    const Status traced = writer.startTrace();
    if (!traced.ok) {
        ReceivedImage r;
        r.status = STATUS_PORT_OR_FILE;
        r.why = traced;
        return r;
    }
    // Opened before the bar is drawn: a port that cannot be used is the only line said.
    const Status opened = writer.link().open();
    if (!opened.ok) {
        ReceivedImage r;
        r.status = STATUS_PORT_OR_FILE;
        r.why = opened;
        return r;
    }
    // The line left at the end says where the image came from.
    const std::string from = std::string(" from ") + writer.name();
    platform::Progress progress(stderr, quiet, "bytes received", rom::RX_STREAM_LENGTH,
                                from.c_str());
    ReceivedImage r =
        receiveImage(writer.link(), writer.name(), waitSeconds, link.readTimeoutSeconds, progress);
    writer.reportTraceFailure(stderr);
    return r;
}

// The image-file writer reads whatever its name, so a file it cannot give an image from
// (receive, verify) is refused here, before any progress line.
Status imageFileReadable(const LinkOptions& link) {
    if (link.imageFile.empty()) return Status::success();
    Status why;
    const platform::FileDescriptor file =
        platform::openRegularFileForReading(link.imageFile.c_str(), why);
    return file.valid() ? Status::success() : why;
}

// The serial port the outputs must keep off; none when the image-file writer stands in.
std::string writerPort(const LinkOptions& link) {
    return link.imageFile.empty() ? link.port : "";
}

int outputWritten() {
    return outputReached(stdout, stderr, "to standard output") ? STATUS_OK : STATUS_PORT_OR_FILE;
}

}  // namespace

int runSend(const SendOptions& o) {
    if (const int told = requireWriter(o.link, "send", stderr); told != STATUS_OK) return told;
    restorePortOnSignals();
    rom::RomImage file{};
    const int readStatus = readImageArgument(o.image.c_str(), file, stderr);
    if (readStatus != STATUS_OK) return readStatus;
    const TransferImage transfer = prepareTransfer(file);
    // The image-file writer's FILE is replaced by what the passes carry: never an input,
    // and never a file that holds anything but an image.
    if (!outputAllowed(o.link.traceFile, {o.image}, stderr, platform::OutputUse::APPENDED,
                       writerPort(o.link), "", {o.link.imageFile}) ||
        !outputAllowed(o.link.imageFile, {o.image}, stderr, platform::OutputUse::WRITER_IMAGE))
        return STATUS_PORT_OR_FILE;
    if (!o.link.imageFile.empty()) {
        const Status writable = platform::checkFileWritable(o.link.imageFile.c_str());
        if (!writable.ok) return fail(STATUS_PORT_OR_FILE, writable);
    }

    WriterConnection writer(o.link);
    const Status traced = writer.startTrace();
    if (!traced.ok) return fail(STATUS_PORT_OR_FILE, traced);
    platform::WriterLink& link = writer.link();
    platform::SleepClock clock;
    platform::TimedPauses pauses(clock, o.link.paceMicros);
    const int passes = o.passes > 0 ? o.passes : defaultPassCount(transfer);

    const Status opened = link.open();
    if (!opened.ok) return fail(STATUS_PORT_OR_FILE, opened);
    const std::string to = std::string(" to ") + writer.name();
    platform::Progress progress(stderr, o.quiet, "passes sent", passes, to.c_str());
    int sent = 0;
    const Status status = sendPasses(link, pauses, transfer, passes, progress, sent);
    // The image-file writer tells here whether it took a whole image.
    const Status taken = status.ok ? link.finishTransfer() : status;
    link.close();
    progress.finish(sent);
    writer.reportTraceFailure(stderr);
    if (!taken.ok) return fail(STATUS_PORT_OR_FILE, taken);
    return STATUS_OK;
}

int runReceive(const ReceiveOptions& o) {
    if (const int told = requireWriter(o.link, "receive", stderr); told != STATUS_OK) return told;
    restorePortOnSignals();
    // Told before the writer is waited for, not after the technician has run the read.
    if (!imageOutputAllowed(o.out, {o.link.imageFile}, stderr, writerPort(o.link)) ||
        !outputAllowed(o.link.traceFile, {o.link.imageFile}, stderr, platform::OutputUse::APPENDED,
                       writerPort(o.link), "", {o.out}))
        return STATUS_PORT_OR_FILE;
    const Status usable = imageFileReadable(o.link);
    if (!usable.ok) return fail(STATUS_PORT_OR_FILE, usable);

    WriterConnection writer(o.link);
    const ReceivedImage r = receiveWithProgress(writer, o.link, o.waitSeconds, o.quiet);
    if (r.status != STATUS_OK) return fail(r.status, r.why);
    const int written = writeImageOutput(r.image, o.out, stderr);
    if (written == STATUS_OK && !o.quiet) reportImageWritten(o.out, r.image, stderr);
    return written;
}

int runVerify(const VerifyOptions& o) {
    if (const int told = requireWriter(o.link, "verify", stderr); told != STATUS_OK) return told;
    restorePortOnSignals();
    rom::RomImage file{};
    const int readStatus = readImageArgument(o.image.c_str(), file, stderr);
    if (readStatus != STATUS_OK) return readStatus;
    const TransferImage sent = prepareTransfer(file);
    const rom::RomImage expected = rom::imageAsHeld(sent.image, sent.twoBanks);
    if (!outputAllowed(o.link.traceFile, {o.image, o.link.imageFile}, stderr,
                       platform::OutputUse::APPENDED, writerPort(o.link)))
        return STATUS_PORT_OR_FILE;
    const Status usable = imageFileReadable(o.link);
    if (!usable.ok) return fail(STATUS_PORT_OR_FILE, usable);

    WriterConnection writer(o.link);
    const ReceivedImage r = receiveWithProgress(writer, o.link, o.waitSeconds, o.quiet);
    if (r.status != STATUS_OK) return fail(r.status, r.why);

    const platform::PrintableName image(o.image);
    if (r.image == expected) {
        if (!o.quiet) {
            std::fprintf(stderr, "romwriter: %s: the writer holds the image %s sends\n",
                         writer.name(), image.c_str());
        }
        return STATUS_OK;
    }
    const std::vector<files::ValueDifference> found = files::compareImages(expected, r.image);
    std::fprintf(stderr,
                 "romwriter: %s: the writer's image differs from %s in %zu place%s (the "
                 "file's value first)\n",
                 writer.name(), image.c_str(), found.size(), found.size() == 1 ? "" : "s");
    printDifferences(stdout, found);
    const int output = outputWritten();
    return output != STATUS_OK ? output : STATUS_DIFFERENT;
}

}  // namespace cli
