// DATA READ: its screens, the receiving of the stream and the acceptance steps.
#include "link/read.h"

#include <cstdio>

#include "link/backup_line.h"
#include "link/result_screen.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "program/unsent_image.h"
#include "rom/wire.h"

namespace writerlink {

using namespace rom;

using namespace platform;

namespace {

using program::Label;

constexpr Label READING = {30, RESULT_ROW, "[ DATA READING ]"};
constexpr const char* WAIT_A_MOMENT = "          WAIT A MOMENT          ";
constexpr int WAIT_LEFT = 22, WAIT_RIGHT = 54;
constexpr Label NOT_ID = {30, RESULT_ROW, "[ NOT ID DATA ]  "};
// Spelled so on purpose: the words technicians know from the bench, misspellings and all.
constexpr Label RANGE_UNMATCHED = {28, RESULT_ROW, "[ FREQ RENGE UNMACHED ]  "};
constexpr Label END_OF_READ = {28, RESULT_ROW, "[ END OF DATA READ ]"};
// The ways a read can end without an image, in the style of the messages above.
constexpr Label INCOMPLETE = {30, RESULT_ROW, "[ DATA INCOMPLETE ]  "};
constexpr Label CANCELLED = {28, RESULT_ROW, "[ DATA READ CANCELLED ]  "};
constexpr Label DAMAGED = {30, RESULT_ROW, "[ DATA DAMAGED ]  "};
constexpr int PROMPT_COLUMN = 22;
constexpr int PROGRESS_EVERY = 40;  // bytes between updates of the count on the screen

void showReceived(program::Program& p, int received) {
    char line[40];
    std::snprintf(line, sizeof line, "RECEIVED %4d OF %d BYTES", received, RX_STREAM_LENGTH);
    showDetail(p, line);
}

void drawWaitScreen(program::Program& p) {
    Console& con = p.con;
    program::clearScreen(p);
    program::writeOnScreen(p, READING);
    program::useHighlightColours(p);
    con.window(WAIT_LEFT, PROMPT_ROW, WAIT_RIGHT, PROMPT_ROW);
    con.clearWindow();
    con.write(WAIT_A_MOMENT);
    program::useNormalColours(p);
}

// A read that brought no image: what went wrong, the detail, and nothing loaded.
void showNoImage(program::Program& p, const ReceivedStream& r, const DecodedImage& decoded) {
    program::clearScreen(p);
    char detail[80];
    switch (r.outcome) {
        case ReceivedStream::Outcome::FAILED:
            showPortFailure(p, r.why);
            return;
        case ReceivedStream::Outcome::CANCELLED:
            program::writeOnScreen(p, CANCELLED);
            std::snprintf(detail, sizeof detail, "RECEIVED %d OF %d BYTES", r.received,
                          RX_STREAM_LENGTH);
            break;
        case ReceivedStream::Outcome::TIMED_OUT:
            program::writeOnScreen(p, INCOMPLETE);
            std::snprintf(detail, sizeof detail, "RECEIVED %d OF %d BYTES, THEN NOTHING FOR %d S",
                          r.received, RX_STREAM_LENGTH, p.readTimeoutSeconds);
            break;
        case ReceivedStream::Outcome::FULL:
            if (decoded.passesDisagree) {
                program::writeOnScreen(p, DAMAGED);
                std::snprintf(detail, sizeof detail,
                              "NO TWO PASSES OF BANK %d AGREE: NOTHING LOADED",
                              decoded.bankInDoubt);
                break;
            }
            if (decoded.damaged > 0) {
                program::writeOnScreen(p, DAMAGED);
                std::snprintf(detail, sizeof detail,
                              "RECEIVED %d BYTES, %d DAMAGED ON THE LINE: NOTHING LOADED",
                              RX_STREAM_LENGTH, decoded.damaged);
                break;
            }
            program::writeOnScreen(p, INCOMPLETE);
            std::snprintf(detail, sizeof detail,
                          decoded.bank0Complete ? "NO COMPLETE SECOND BANK IN %d BYTES"
                                                : "NO COMPLETE BANK 0 IN %d BYTES",
                          RX_STREAM_LENGTH);
            break;
    }
    showDetail(p, detail);
}

// Steps 6 to 8 on a complete decode: refuse a foreign image or one of the other
// range, else load it and rebuild the settings from it. An accepted image is backed up
// as the writer sent it; a backup that fails is only a warning, the image stays loaded.
// Bytes damaged on the line outside the passes used are told: the line wants looking at.
void checkAndLoad(program::Program& p, const DecodedImage& decoded) {
    program::ProgramState& s = p.state;
    const rom::RomImage& read = s.readBackImage;
    program::clearScreen(p);
    if (read.headerByte(rom::header::ID) != rom::IMAGE_ID) {
        program::writeOnScreen(p, NOT_ID);
        return;
    }
    if (read.headerByte(rom::header::RANGE) != s.romImage.headerByte(rom::header::RANGE)) {
        program::writeOnScreen(p, RANGE_UNMATCHED);
        return;
    }
    program::clearScreen(p);
    program::writeOnScreen(p, END_OF_READ);
    if (decoded.damaged > 0) {
        char detail[80];
        std::snprintf(detail, sizeof detail,
                      "%d OF %d BYTES DAMAGED ON THE LINE, READ FROM CLEAN PASSES", decoded.damaged,
                      RX_STREAM_LENGTH);
        showDetail(p, detail);
    }
    loadReadImage(s, read);
    program::markImageKept(s);
    saveBackup(p, platform::BackupKind::READ, read);
}

}  // namespace

ReceivedStream receiveStream(program::Program& p) {
    ReceivedStream r;
    RxStream& stream = p.state.rxStream;
    stream.fill(NO_VALUE);
    const Status opened = p.link.open();
    if (!opened.ok) {
        r.outcome = ReceivedStream::Outcome::FAILED;
        r.why = opened;
        return r;
    }
    showReceived(p, 0);
    const int timeoutMs = p.readTimeoutSeconds * 1000;
    while (r.received < RX_STREAM_LENGTH) {
        std::uint8_t byte = 0;
        const ReceiveOutcome got = p.link.receive(byte, timeoutMs, p.keys, r.why);
        // The technician may still be walking to the writer: before its first byte only
        // Esc or a failed link ends the wait; the time-out bounds a silence after it.
        if (got == ReceiveOutcome::TIMED_OUT && r.received == 0) continue;
        if (got == ReceiveOutcome::TIMED_OUT) r.outcome = ReceivedStream::Outcome::TIMED_OUT;
        if (got == ReceiveOutcome::CANCELLED) r.outcome = ReceivedStream::Outcome::CANCELLED;
        if (got == ReceiveOutcome::FAILED) r.outcome = ReceivedStream::Outcome::FAILED;
        if (got != ReceiveOutcome::BYTE && got != ReceiveOutcome::DAMAGED) break;
        stream.at(static_cast<std::size_t>(r.received++)) =
            got == ReceiveOutcome::DAMAGED ? damagedValue(byte) : byte;
        if (r.received % PROGRESS_EVERY == 0) showReceived(p, r.received);
    }
    p.link.close();
    return r;
}

void readImage(program::Program& p) {
    drawWaitScreen(p);
    const ReceivedStream r = receiveStream(p);
    DecodedImage decoded;
    if (r.outcome == ReceivedStream::Outcome::FULL) {
        decoded = decodeStream(p.state.rxStream, p.state.readBackImage);
        p.state.readBackImage = decoded.banks;
    }
    // Only a complete decode has rewritten every byte of both banks, so only then can
    // nothing of an earlier read be taken for part of this one.
    if (decoded.complete) {
        checkAndLoad(p, decoded);
    } else {
        showNoImage(p, r, decoded);
    }
    waitForEsc(p, PROMPT_COLUMN);
    program::recountStoredChannels(p.state);
}

}  // namespace writerlink
