// DATA TRANSFER: its screen, the passes it sends and what it tells when the writer fails.
#include "link/transfer.h"

#include <cstdio>
#include <string_view>

#include "link/backup_line.h"
#include "link/paced_pass.h"
#include "link/result_screen.h"
#include "platform/keys.h"
#include "program/screen.h"
#include "program/unsent_image.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"

namespace writerlink {

using namespace rom;

using namespace platform;

namespace {

constexpr int BANNER_COLUMN = 29;
constexpr int BANNER_ROW = 18;
constexpr const char* BANNER = "[ DATA TRANSFER ]";
constexpr int BANNER_ERASE_COLUMN = 20;
constexpr const char* BANNER_ERASE = "                               ";  // 31 blanks
constexpr int PROMPT_COLUMN = 20;

void eraseBanner(Console& con) {
    con.writeAt(BANNER_ERASE_COLUMN, BANNER_ROW, BANNER_ERASE);
}

void showPassesSent(program::Program& p, int passes) {
    char line[32];
    std::snprintf(line, sizeof line, "PASSES SENT %6d", passes);
    showDetail(p, line);
    p.con.gotoxy(1, 1);
}

// The writer did not take a whole image (only the image-file writer can tell): why, on
// the free row above the pass count, until Esc. The backup goes by the banks in use, so
// one pass of a one-bank image is kept there while the file, which cannot tell one bank
// from the first of two, waits for a second: the row under the count says which is which.
void endWithImageNotTaken(program::Program& p, const Status& why, const BackupLine& backup) {
    writeCentred(p.con, RESULT_ROW, why.reason.data());
    if (backup.text[0] != '\0' && !backup.failed) {
        writeCentred(p.con, DETAIL_ROW + 1,
                     "the backup below has the image: one pass sends a one-bank image whole");
    }
    waitForEsc(p, PROMPT_COLUMN);
}

// The port failed: the technician reads why, then goes back to the main menu. The
// image changes already made are the ones every good transfer leaves too, so they stay.
void endWithPortFailure(program::Program& p, const Status& why, const BackupLine& backup) {
    showPortFailure(p, why);
    drawBackupLine(p, backup);
    waitForEsc(p, PROMPT_COLUMN);
}

}  // namespace

Status sendBank(program::Program& p, int k) {
    return sendPacedPass(p.link, p.linkPauses,
                         p.state.romImage.bank.at(static_cast<std::size_t>(k)), k);
}

void transferImage(program::Program& p) {
    Console& con = p.con;
    program::clearScreen(p);
    const Status opened = p.link.open();
    if (!opened.ok) {
        endWithPortFailure(p, opened, BackupLine{});
        return;
    }

    int bank = 0;
    bool stop = false;
    int passes = 0;
    BackupLine backup;
    for (;;) {
        if (stop) {
            eraseBanner(con);
            const Status taken = p.link.finishTransfer();
            p.link.close();
            if (!taken.ok) endWithImageNotTaken(p, taken, backup);
            return;
        }
        // The same preparation the imports and the backups use; nothing looks at the
        // image between here and the pass, so the header copy need not wait for the banner.
        prepareForTransfer(p.state.romImage, p.state.channelNumberTable, p.state.twoBanks());
        con.writeAt(BANNER_COLUMN, BANNER_ROW, BANNER);
        longPauses(p.linkPauses, LONG_PAUSES_BEFORE_PASS);
        con.writeAt(PROMPT_COLUMN, PROMPT_ROW, ESC_PROMPT);
        con.gotoxy(1, 1);

        const Status sent = sendBank(p, bank);
        if (!sent.ok) {
            p.link.close();
            endWithPortFailure(p, sent, backup);
            return;
        }
        showPassesSent(p, ++passes);
        // Once every bank in use has gone out whole, the image as sent is kept: once
        // per transfer, however many passes follow. With one bank it is bank 0 twice,
        // as the image-file writer stores it and as a read of the writer brings it back.
        if (passes == (p.state.twoBanks() ? 2 : 1)) {
            program::markImageKept(p.state);
            backup = saveBackup(p, BackupKind::SENT,
                                rom::imageAsHeld(p.state.romImage, p.state.twoBanks()));
            con.gotoxy(1, 1);
        }

        eraseBanner(con);
        longPauses(p.linkPauses, LONG_PAUSES_AFTER_PASS);
        // A pass that has started always goes out whole; a key is looked at only here.
        if (p.keys.keyWaiting() && p.keys.readKey() == KEY_ESC) stop = true;
        if (p.state.twoBanks()) bank = 1 - bank;
    }
}

}  // namespace writerlink
