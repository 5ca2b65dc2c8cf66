// DATA TRANSFER: its screen, the image changes before each pass, and the paced pass.
#include "link/transfer.h"

#include <cstdio>
#include <string_view>

#include "app/handlers.h"
#include "app/screen.h"
#include "link/result_screen.h"
#include "link/wire.h"
#include "platform/keys.h"

namespace writerlink {

using namespace platform;

namespace {

constexpr int BANNER_COLUMN = 29;
constexpr int BANNER_ROW = 18;
constexpr const char* BANNER = "[ DATA TRANSFER ]";
constexpr int BANNER_ERASE_COLUMN = 20;
constexpr const char* BANNER_ERASE = "                               ";  // 31 blanks
constexpr int PROMPT_COLUMN = 20;
constexpr int LONG_PAUSES_AFTER_PASS = 9;

void eraseBanner(Console& con) {
    con.writeAt(BANNER_ERASE_COLUMN, BANNER_ROW, BANNER_ERASE);
}

void showPassesSent(app::Program& p, int passes) {
    char line[32];
    std::snprintf(line, sizeof line, "PASSES SENT %6d", passes);
    showDetail(p, line);
    p.con.gotoxy(1, 1);
}

// The writer did not take a whole image (only the image-file writer can tell): why, on
// the free row above the pass count, until Esc.
void endWithImageNotTaken(app::Program& p, const LinkStatus& why) {
    const std::string_view text = why.reason.data();
    const int length = static_cast<int>(text.size());
    p.con.writeAt(length >= SCREEN_COLUMNS ? 1 : (SCREEN_COLUMNS - length) / 2 + 1, RESULT_ROW,
                  text);
    waitForEsc(p, PROMPT_COLUMN);
}

// The port failed: the technician reads why, then goes back to the main menu. The
// image changes already made are the ones every good transfer leaves too, so they stay.
void endWithPortFailure(app::Program& p, const LinkStatus& why) {
    showPortFailure(p, why);
    waitForEsc(p, PROMPT_COLUMN);
}

}  // namespace

void writeIdByte(app::ProgramState& s) {
    s.romImage.headerByte(image::header::ID) = image::IMAGE_ID;
}

void writeChannelNumbers(app::ProgramState& s) {
    const int banks = s.twoBanks() ? 2 : 1;
    for (int b = 0; b < banks; ++b) {
        for (int e = 0; e < image::SLOTS_PER_BANK; ++e) {
            // CH IND numbers are kept in 0..99 or came from such a byte, so a byte holds them.
            const std::uint16_t number =
                s.channelNumberTable.at(static_cast<std::size_t>(b * image::SLOTS_PER_BANK + e));
            s.romImage.at(b, image::chIndOffset(e)) = static_cast<std::uint8_t>(number);
        }
    }
}

void copyHeaderToBank1(app::ProgramState& s) {
    for (int offset = 0; offset < image::header::SIZE; ++offset) {
        s.romImage.at(1, offset) = s.romImage.at(0, offset);
    }
}

LinkStatus sendBank(app::Program& p, int k) {
    const image::RomBank& bank = p.state.romImage.bank.at(static_cast<std::size_t>(k));
    Pauses& pauses = p.pauses;
    int position = 0;
    // Every byte, then its pause: two after the command byte, one after the others,
    // and one more at the end of each block.
    auto send = [&](int pausesAfter) {
        const LinkStatus status = p.link.send(passByte(bank, k, position++));
        if (!status.ok) return status;
        for (int i = 0; i < pausesAfter; ++i) pauses.shortPause();
        return status;
    };
    for (int block = 0; block < BLOCK_COUNT; ++block) {
        LinkStatus status = send(2);
        for (int i = 1; i < BLOCK_LENGTH && status.ok; ++i) status = send(1);
        if (!status.ok) return status;
        pauses.shortPause();
    }
    return LinkStatus::success();
}

void transferImage(app::Program& p) {
    Console& con = p.con;
    app::clearScreen(p);
    const LinkStatus opened = p.link.open();
    if (!opened.ok) {
        endWithPortFailure(p, opened);
        return;
    }

    int bank = 0;
    bool stop = false;
    int passes = 0;
    for (;;) {
        if (stop) {
            eraseBanner(con);
            const LinkStatus taken = p.link.finishTransfer();
            p.link.close();
            if (!taken.ok) endWithImageNotTaken(p, taken);
            return;
        }
        writeIdByte(p.state);
        writeChannelNumbers(p.state);
        con.writeAt(BANNER_COLUMN, BANNER_ROW, BANNER);
        p.pauses.longPause();
        con.writeAt(PROMPT_COLUMN, PROMPT_ROW, ESC_PROMPT);
        con.gotoxy(1, 1);
        if (p.state.twoBanks()) copyHeaderToBank1(p.state);

        const LinkStatus sent = sendBank(p, bank);
        if (!sent.ok) {
            p.link.close();
            endWithPortFailure(p, sent);
            return;
        }
        showPassesSent(p, ++passes);

        eraseBanner(con);
        for (int i = 0; i < LONG_PAUSES_AFTER_PASS; ++i) p.pauses.longPause();
        // A pass that has started always goes out whole; a key is looked at only here.
        if (p.keys.keyWaiting() && p.keys.readKey() == KEY_ESC) stop = true;
        if (p.state.twoBanks()) bank = 1 - bank;
    }
}

}  // namespace writerlink
