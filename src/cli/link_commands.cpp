// romwriter send, receive and verify: DATA TRANSFER and DATA READ without the screen,
// for backing a radio up, programming it from a script and checking what it got.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/bench.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/link_session.h"
#include "cli/output.h"
#include "cli/say.h"
#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "platform/signal_restore.h"

namespace cli {

using platform::Status;

namespace {

int fail(int status, const Status& why) {
    say(stderr, why.reason.data());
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
    ReceivedImage r =
        receiveFromWriter(writer, waitSeconds, link.readTimeoutSeconds, quiet, stderr);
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
    const Status writable = imageFileWritable(o.link);
    if (!writable.ok) return fail(STATUS_PORT_OR_FILE, writable);

    WriterConnection writer(o.link);
    const Status traced = writer.startTrace();
    if (!traced.ok) return fail(STATUS_PORT_OR_FILE, traced);
    const Status taken = sendToWriter(writer, transfer, passCount(transfer, o.passes),
                                      o.link.paceMicros, o.quiet, stderr);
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
    if (!outputAllowed(o.link.traceFile, {o.image, o.link.imageFile}, stderr,
                       platform::OutputUse::APPENDED, writerPort(o.link)))
        return STATUS_PORT_OR_FILE;
    const Status usable = imageFileReadable(o.link);
    if (!usable.ok) return fail(STATUS_PORT_OR_FILE, usable);

    WriterConnection writer(o.link);
    const ReceivedImage r = receiveWithProgress(writer, o.link, o.waitSeconds, o.quiet);
    if (r.status != STATUS_OK) return fail(r.status, r.why);

    const WriterComparison compared = compareWithWriter(sent, r.image);
    if (compared.same) {
        if (!o.quiet) {
            sayf(stderr, "%s: the writer holds the image %s sends",
                         writer.name(), platform::PrintableName(o.image).c_str());
        }
        return STATUS_OK;
    }
    sayf(stderr, "%s (the file's value first)",
                 differsText(writer.name(), o.image, compared.differences.size()).c_str());
    printDifferences(stdout, compared.differences);
    const int output = outputWritten();
    return output != STATUS_OK ? output : STATUS_DIFFERENT;
}

}  // namespace cli
