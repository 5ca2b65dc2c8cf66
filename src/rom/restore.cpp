// The settings restore: each header byte back to the editor value that writes it.
// Where no candidate reproduces a byte the value keeps what it had; the text is set anyway.
#include "rom/restore.h"

#include "rom/setting_rules.h"
#include "rom/settings_codes.h"

namespace rom {

namespace {

// A byte 2 that marks no step reads as 5 kHz.
constexpr ChannelStep UNKNOWN_STEP = ChannelStep::KHZ_5;

// A value the byte decodes to, or the one the slot had.
void take(int found, std::int16_t& value) {
    if (found >= 0) value = static_cast<std::int16_t>(found);
}

void restoreChannelStep(const RomImage& rom, MenuSettings& m) {
    m.step = stepOfHeaderCode(rom.headerByte(header::REF_DIVIDER_LOW)).value_or(UNKNOWN_STEP);
    m.text[TEXT_CH_STEP] = stepFacts(m.step).restoredLabel;
}

void restoreBatterySave(const RomImage& rom, MenuSettings& m) {
    if (rom.headerByte(header::SAVE_OFF_TIME) == 0) {
        m.text[TEXT_BATTERY_SAVE] = OFF_TEXT;
        return;
    }
    m.text[TEXT_BATTERY_SAVE] = ON_TEXT;
    // Both times are looked for from 50 ms, though the OFF TIME editor starts at 200.
    take(restoredValue(rom.headerByte(header::SAVE_ON_TIME), timeCode, SAVE_ON_TIME_RULE),
         m.saveOnTime);
    take(restoredValue(rom.headerByte(header::SAVE_OFF_TIME), timeCode, SAVE_ON_TIME_RULE),
         m.saveOffTime);
    take(restoredValue(rom.headerByte(header::RESUME_TIME), resumeTimeByte, RESUME_TIME_RULE),
         m.resumeTime);
}

// The editor has no OFF, but a byte 6 of 0 says the timer is off and the text says so.
void restoreTimeOutTimer(const RomImage& rom, MenuSettings& m) {
    if (rom.headerByte(header::TX_TIME) == 0) {
        m.text[TEXT_TIME_OUT_TIMER] = OFF_TEXT;
        return;
    }
    take(restoredValue(rom.headerByte(header::TX_TIME), txTimeByte, TX_TIME_RULE), m.txTime);
    take(
        restoredValue(rom.headerByte(header::TX_INHIBIT_TIME), txInhibitByte, TX_INHIBIT_TIME_RULE),
        m.txInhTime);
    m.text[TEXT_TIME_OUT_TIMER] = tenthsText(m.txTime);
}

// Any byte is taken as it is; the text stands one column right of the editor's.
void restoreScanResume(const RomImage& rom, MenuSettings& m) {
    m.scanResumeTime = rom.headerByte(header::SCAN_RESUME);
    m.text[TEXT_SCAN_RESUME] = shiftedTenthsText(m.scanResumeTime);
}

void restoreScanSpeed(const RomImage& rom, MenuSettings& m) {
    const int choice = scanSpeedChoiceOf(rom.headerByte(header::SCAN_SPEED_AUTO_RESET));
    if (choice >= 0) m.text[TEXT_SCAN_SPEED] = SCAN_SPEED_LABELS.at(choice);
}

void restoreDwPause(const RomImage& rom, MenuSettings& m) {
    const std::uint8_t mode = rom.headerByte(header::DW_PAUSE);
    if (mode == DW_PAUSE_PRICH) {
        m.text[TEXT_DW_PAUSE] = DW_PAUSE_LABELS[CHOICE_PRICH];
    } else if (mode == DW_PAUSE_BUSYCH) {
        m.text[TEXT_DW_PAUSE] = DW_PAUSE_LABELS[CHOICE_BUSYCH];
        m.priDelayTime = rom.headerByte(header::PRI_DELAY);
    }
}

void restoreNoToneDelay(const RomImage& rom, MenuSettings& m) {
    const std::uint8_t byte12 = rom.headerByte(header::NO_TONE_DELAY);
    if (byte12 == 0) {
        m.text[TEXT_NO_TONE_DELAY] = OFF_TEXT;
        return;
    }
    m.text[TEXT_NO_TONE_DELAY] = ON_TEXT;
    take(restoredValue(byte12, timeCode, NO_TONE_DELAY_TIME_RULE), m.noToneDelayTime);
}

void restoreAutoReset(const RomImage& rom, MenuSettings& m) {
    const int nibble = rom.headerByte(header::SCAN_SPEED_AUTO_RESET) >> 4;
    m.autoResetTime = static_cast<std::int16_t>(nibble * 2);
    m.text[TEXT_AUTO_RESET] = nibble == 0 ? OFF_TEXT : ON_TEXT;
}

}  // namespace

MenuSettings readMenuSettings(const RomImage& image, const MenuSettings& previous) {
    MenuSettings m = previous;
    restoreChannelStep(image, m);
    restoreBatterySave(image, m);
    restoreTimeOutTimer(image, m);
    restoreScanResume(image, m);
    restoreScanSpeed(image, m);
    restoreDwPause(image, m);
    restoreNoToneDelay(image, m);
    restoreAutoReset(image, m);
    return m;
}

int restoredValue(std::uint8_t byte, std::uint8_t (*encode)(int), const TimeRule& candidates) {
    int found = -1;
    for (int v = candidates.lower; v <= candidates.upper; v += candidates.step) {
        if (encode(v) == byte) found = v;
    }
    return found;
}

UndecodedBytes undecodedBytes(const RomImage& image) {
    UndecodedBytes u;
    u.step = !stepOfHeaderCode(image.headerByte(header::REF_DIVIDER_LOW)).has_value();
    const std::uint8_t txTime = image.headerByte(header::TX_TIME);
    // With byte 6 at 0 the timer is off and neither byte is looked for.
    if (txTime != 0) {
        u.txTime = restoredValue(txTime, txTimeByte, TX_TIME_RULE) < 0;
        u.txInhibit = restoredValue(image.headerByte(header::TX_INHIBIT_TIME), txInhibitByte,
                                    TX_INHIBIT_TIME_RULE) < 0;
    }
    u.scanSpeed = scanSpeedChoiceOf(image.headerByte(header::SCAN_SPEED_AUTO_RESET)) < 0;
    const std::uint8_t dwPause = image.headerByte(header::DW_PAUSE);
    u.dwPause = dwPause != DW_PAUSE_PRICH && dwPause != DW_PAUSE_BUSYCH;
    return u;
}

ChannelNumberTable restoreChannelNumbers(const RomImage& image, bool twoBanks,
                                         const ChannelNumberTable& previous) {
    ChannelNumberTable numbers = previous;
    const int banks = twoBanks ? 2 : 1;
    for (int b = 0; b < banks; ++b) {
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            numbers.at(static_cast<std::size_t>(b * SLOTS_PER_BANK + e)) =
                image.at(b, chIndOffset(e));
        }
    }
    return numbers;
}

}  // namespace rom
