// The link, the passes and the receive of the commands without a screen, on the same
// encoder, decoder, pacing and image changes as the screens' DATA TRANSFER and DATA READ.
#include "cli/link_session.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "cli/exit_status.h"
#include "link/paced_pass.h"
#include "platform/image_file.h"
#include "platform/pauses.h"
#include "platform/printable_name.h"
#include "platform/sleep_clock.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"

namespace cli {

using platform::Status;

namespace {

// No screen, so no key: the waits end only by their time-outs or a failed link.
class NoKeys final : public platform::Keyboard {
  public:
    int readKey() override { return 0; }
    bool keyWaiting() override { return false; }
};

// A pause this long on the line is shown: the bar's redraws are spaced out, and the count
// a writer stopped at must not wait a whole read time-out to be seen.
constexpr int QUIET_LINE_MS = 250;

int millis(int seconds) {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(seconds) * 1000, 0, INT_MAX));
}

ReceivedImage failed(ReceivedImage r, int status, const Status& why) {
    r.status = status;
    r.why = why;
    return r;
}

}  // namespace

std::string writerPort(const LinkOptions& link) {
    return link.imageFile.empty() ? link.port : "";
}

Status imageFileWritable(const LinkOptions& link) {
    return link.imageFile.empty() ? Status::success()
                                  : platform::checkFileWritable(link.imageFile.c_str());
}

TransferImage prepareTransfer(const rom::RomImage& file) {
    // The state is large, and the commands are not the screens: the heap is fine here.
    const auto state = std::make_unique<program::ProgramState>();
    program::acceptImage(*state, file);
    TransferImage t;
    t.image = state->romImage;
    t.twoBanks = state->twoBanks();
    rom::prepareForTransfer(t.image, state->channelNumberTable, t.twoBanks);
    return t;
}

int passCount(const TransferImage& t, int asked) {
    if (asked > 0) return asked;
    return t.twoBanks ? 4 : 2;
}

Status sendPasses(platform::WriterLink& link, platform::Pauses& pauses, const TransferImage& t,
                  int passes, Progress& progress, int& sent) {
    sent = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int bank = t.twoBanks ? pass % 2 : 0;
        writerlink::longPauses(pauses, writerlink::LONG_PAUSES_BEFORE_PASS);
        const Status status = writerlink::sendPacedPass(
            link, pauses, t.image.bank.at(static_cast<std::size_t>(bank)), bank);
        if (!status.ok) return status;
        progress.update(++sent);
        writerlink::longPauses(pauses, writerlink::LONG_PAUSES_AFTER_PASS);
    }
    return Status::success();
}

Status sendToWriter(WriterConnection& writer, const TransferImage& t, int passes, long paceMicros,
                    bool quiet, std::FILE* err) {
    platform::WriterLink& link = writer.link();
    platform::SleepClock clock;
    platform::TimedPauses pauses(clock, paceMicros);
    const Status opened = link.open();
    if (!opened.ok) return opened;
    const std::string to = std::string(" to ") + writer.name();
    Progress progress(err, quiet, "passes sent", passes, to.c_str());
    int sent = 0;
    const Status status = sendPasses(link, pauses, t, passes, progress, sent);
    // The image-file writer tells here whether it took a whole image.
    const Status taken = status.ok ? link.finishTransfer() : status;
    link.close();
    progress.finish(sent);
    return taken;
}

ReceivedImage receiveFromWriter(WriterConnection& writer, int waitSeconds, int readTimeoutSeconds,
                                bool quiet, std::FILE* err) {
    const Status opened = writer.link().open();
    if (!opened.ok) return failed(ReceivedImage{}, STATUS_PORT_OR_FILE, opened);
    // The line left at the end says where the image came from.
    const std::string from = std::string(" from ") + writer.name();
    Progress progress(err, quiet, "bytes received", rom::RX_STREAM_LENGTH, from.c_str());
    return receiveImage(writer.link(), writer.name(), waitSeconds, readTimeoutSeconds, progress);
}

WriterComparison compareWithWriter(const TransferImage& sent, const rom::RomImage& held) {
    const rom::RomImage expected = rom::imageAsHeld(sent.image, sent.twoBanks);
    WriterComparison c;
    c.same = held == expected;
    if (!c.same) c.differences = files::compareImages(expected, held);
    return c;
}

std::string differsText(const char* writer, const std::string& image, std::size_t places) {
    return std::string(writer) + ": the writer's image differs from " +
           platform::PrintableName(image).c_str() + " in " + std::to_string(places) + " place" +
           (places == 1 ? "" : "s");
}

ReceivedImage receiveImage(platform::WriterLink& link, const char* name, int waitSeconds,
                           int readTimeoutSeconds, Progress& progress) {
    ReceivedImage r;
    rom::RxStream stream{};
    stream.fill(rom::NO_VALUE);
    NoKeys keys;
    Status why;
    const auto stoppedPartWay = [&] {
        return failed(
            r, STATUS_INCOMPLETE,
            Status::failure(platform::Fault::WRITER_SILENT, 0,
                            "%s: the writer stopped after %d of %d bytes (nothing for %d s)", name,
                            r.received, rom::RX_STREAM_LENGTH, readTimeoutSeconds));
    };
    // `send` stops once every bank in use has gone out twice, short of the 2240 bytes a
    // writer's own send holds for one bank: silence after a whole pass may end the image.
    bool silentAfterAPass = false;
    while (r.received < rom::RX_STREAM_LENGTH) {
        std::uint8_t byte = 0;
        const int timeoutMs = millis(r.received == 0 ? waitSeconds : readTimeoutSeconds);
        platform::ReceiveOutcome got =
            link.receive(byte, std::min(timeoutMs, QUIET_LINE_MS), keys, why);
        if (got == platform::ReceiveOutcome::TIMED_OUT && timeoutMs > QUIET_LINE_MS) {
            // The line fell quiet: the bar shows what came while the silence is waited out.
            progress.show(r.received);
            got = link.receive(byte, timeoutMs - QUIET_LINE_MS, keys, why);
        }
        if (got == platform::ReceiveOutcome::BYTE || got == platform::ReceiveOutcome::DAMAGED) {
            stream.at(static_cast<std::size_t>(r.received++)) =
                got == platform::ReceiveOutcome::DAMAGED ? rom::damagedValue(byte) : byte;
            progress.update(r.received);
            continue;
        }
        if (got == platform::ReceiveOutcome::TIMED_OUT &&
            rom::endsWithWholePass(stream, r.received)) {
            silentAfterAPass = true;
            break;
        }
        link.close();
        // A link that failed before its first byte has no progress to tell, only its reason.
        if (got != platform::ReceiveOutcome::FAILED || r.received > 0) progress.finish(r.received);
        if (got == platform::ReceiveOutcome::FAILED) return failed(r, STATUS_PORT_OR_FILE, why);
        if (r.received == 0) {
            return failed(
                r, STATUS_NO_ANSWER,
                Status::failure(platform::Fault::WRITER_SILENT, 0,
                                "%s: the writer sent nothing in %d s", name, waitSeconds));
        }
        return stoppedPartWay();
    }
    link.close();
    const rom::DecodedImage decoded = rom::decodeStream(stream, rom::RomImage{});
    if (decoded.complete) {
        progress.finishWhole(r.received);
    } else {
        progress.finish(r.received);
    }
    if (decoded.passesDisagree) {
        return failed(r, STATUS_INCOMPLETE,
                      Status::failure(platform::Fault::NO_WHOLE_IMAGE, 0,
                                      "%s: no two passes of bank %d agree: a byte changed on "
                                      "the line that parity did not catch; nothing loaded",
                                      name, decoded.bankInDoubt));
    }
    if (silentAfterAPass && !decoded.complete && decoded.damaged == 0) return stoppedPartWay();

    // Only a complete decode has rewritten every byte of both banks.
    if (!decoded.complete && decoded.damaged > 0) {
        return failed(r, STATUS_INCOMPLETE,
                      Status::failure(platform::Fault::NO_WHOLE_IMAGE, 0,
                                      "%s: received %d bytes, %d damaged on the line: nothing "
                                      "loaded",
                                      name, r.received, decoded.damaged));
    }
    if (!decoded.complete) {
        return failed(r, STATUS_INCOMPLETE,
                      Status::failure(platform::Fault::NO_WHOLE_IMAGE, 0,
                                      decoded.bank0Complete
                                          ? "%s: no complete second bank in the %d bytes received"
                                          : "%s: no complete bank 0 in the %d bytes received",
                                      name, r.received));
    }
    // With one bank in use the writer sends bank 0 every time, so bank 1 already holds it:
    // the file then reads back as the one-bank image it is.
    r.image = decoded.banks;
    const std::string what = std::string("the image from ") + name;
    const Status accepted = platform::checkImageContent(what.c_str(), r.image);
    if (!accepted.ok) return failed(r, STATUS_NOT_AN_IMAGE, accepted);
    return r;
}

}  // namespace cli
