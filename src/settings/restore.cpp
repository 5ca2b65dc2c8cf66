// The settings restore: each header byte back to the editor value that writes it.
// Where no candidate reproduces a byte the slot keeps what it had; the text is set anyway.
#include "settings/restore.h"

#include "settings/encoding.h"
#include "settings/range.h"

namespace settings {

using app::text6;
using app::Text6;
using namespace image;

namespace {

constexpr Text6 OFF = text6(" OFF  ");
constexpr Text6 ON = text6(" ON   ");

struct StepByte {
    std::uint8_t byte2;
    std::int16_t stepIndex;
    Text6 text;
};

// The 6.25 kHz text is right-aligned here, one column off the step editor's " 6.25 ".
constexpr StepByte STEP_BYTES[] = {
    {0x01, 0, text6("  2.5 ")}, {0x60, 1, text6("  5   ")}, {0x80, 2, text6("  6.25")},
    {0xC0, 3, text6(" 12.5 ")}, {0xE0, 4, text6("  25  ")},
};
constexpr StepByte UNKNOWN_STEP = {0x60, 1, text6("  5   ")};

constexpr Text6 SCAN_SPEED_TEXTS[SCAN_SPEED_COUNT] = {text6("  30  "), text6("  40  "),
                                                      text6("  50  "), text6(" 100  ")};

void restoreBatterySave(app::ProgramState& s) {
    const RomImage& rom = s.romImage;
    app::WorkValues& w = s.workValues;
    if (rom.headerByte(header::SAVE_OFF_TIME) == 0) {
        app::setValueText(s, 2, OFF);
        return;
    }
    app::setValueText(s, 2, ON);
    for (int g = 50; g <= 2000; g += 50) {
        const std::uint8_t code = timeCode(g);
        if (code == rom.headerByte(header::SAVE_ON_TIME))
            w.saveOnTime() = static_cast<std::int16_t>(g);
        if (code == rom.headerByte(header::SAVE_OFF_TIME))
            w.saveOffTime() = static_cast<std::int16_t>(g);
    }
    for (int g = 0; g <= 500; g += 2) {
        if (resumeTimeByte(g) == rom.headerByte(header::RESUME_TIME)) {
            w.resumeTime() = static_cast<std::int16_t>(g);
        }
    }
}

// The editor has no OFF, but a byte 6 of 0 says the timer is off and the text says so.
void restoreTimeOutTimer(app::ProgramState& s) {
    const RomImage& rom = s.romImage;
    app::WorkValues& w = s.workValues;
    if (rom.headerByte(header::TX_TIME) == 0) {
        app::setValueText(s, 3, OFF);
        return;
    }
    for (int t = 5; t <= 85; t += 5) {
        if (txTimeByte(t) == rom.headerByte(header::TX_TIME))
            w.txTime() = static_cast<std::int16_t>(t);
    }
    for (int g = 2; g <= 500; g += 2) {
        if (txInhibitByte(g) == rom.headerByte(header::TX_INHIBIT_TIME)) {
            w.txInhTime() = static_cast<std::int16_t>(g);
        }
    }
    app::setValueText(s, 3, tenthsText(w.txTime()));
}

// Any byte is taken as it is; the text stands one column right of the editor's.
void restoreScanResume(app::ProgramState& s) {
    s.workValues.scanResumeTime() = s.romImage.headerByte(header::SCAN_RESUME);
    app::setValueText(s, 4, shiftedTenthsText(s.workValues.scanResumeTime()));
}

void restoreScanSpeed(app::ProgramState& s) {
    const int code = s.romImage.headerByte(header::SCAN_SPEED_AUTO_RESET) & 0x0F;
    for (int i = 0; i < SCAN_SPEED_COUNT; ++i) {
        if (SCAN_SPEED_CODES[i] == code) app::setValueText(s, 5, SCAN_SPEED_TEXTS[i]);
    }
}

void restoreDwPause(app::ProgramState& s) {
    const std::uint8_t mode = s.romImage.headerByte(header::DW_PAUSE);
    if (mode == DW_PAUSE_PRICH) {
        app::setValueText(s, 6, text6("PRICH "));
    } else if (mode == DW_PAUSE_BUSYCH) {
        app::setValueText(s, 6, text6("BUSYCH"));
        s.workValues.priDelayTime() = s.romImage.headerByte(header::PRI_DELAY);
    }
}

void restoreNoToneDelay(app::ProgramState& s) {
    const std::uint8_t byte12 = s.romImage.headerByte(header::NO_TONE_DELAY);
    if (byte12 == 0) {
        app::setValueText(s, 7, OFF);
        return;
    }
    app::setValueText(s, 7, ON);
    for (int g = 50; g <= 2000; g += 50) {
        if (timeCode(g) == byte12) s.workValues.noToneDelayTime() = static_cast<std::int16_t>(g);
    }
}

void restoreAutoReset(app::ProgramState& s) {
    const int nibble = s.romImage.headerByte(header::SCAN_SPEED_AUTO_RESET) >> 4;
    s.workValues.autoResetTime() = static_cast<std::int16_t>(nibble * 2);
    app::setValueText(s, 8, nibble == 0 ? OFF : ON);
}

}  // namespace

void restoreChannelStep(app::ProgramState& s) {
    const std::uint8_t byte2 = s.romImage.headerByte(header::REF_DIVIDER_LOW);
    const StepByte* found = &UNKNOWN_STEP;
    for (const StepByte& b : STEP_BYTES) {
        if (b.byte2 == byte2) found = &b;
    }
    s.stepIndex = found->stepIndex;
    app::setValueText(s, 1, found->text);
    writeRefDivider(s);
}

// The inverse of the copy DATA TRANSFER makes: bank 1 only when it is in use.
void restoreChannelNumbers(app::ProgramState& s) {
    const int banks = s.twoBanks() ? 2 : 1;
    for (int b = 0; b < banks; ++b) {
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            s.channelNumberTable.at(static_cast<std::size_t>(b * SLOTS_PER_BANK + e)) =
                s.romImage.at(b, chIndOffset(e));
        }
    }
}

void restoreSettings(app::ProgramState& s) {
    restoreChannelStep(s);
    restoreBatterySave(s);
    restoreTimeOutTimer(s);
    restoreScanResume(s);
    restoreScanSpeed(s);
    restoreDwPause(s);
    restoreNoToneDelay(s);
    restoreAutoReset(s);
    restoreChannelNumbers(s);
}

}  // namespace settings
