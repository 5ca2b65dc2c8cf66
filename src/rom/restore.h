// Reading the radio-wide settings and the CH IND numbers back from an image's header,
// as the values the main menu and the editors hold. Pure: values in, values out.
#pragma once

#include <array>
#include <cstdint>

#include "rom/image.h"
#include "rom/setting_rules.h"
#include "rom/text.h"

namespace rom {

// Main menu items 1..8, in the order of MenuSettings::text.
enum SettingText : int {
    TEXT_CH_STEP = 0,
    TEXT_BATTERY_SAVE,
    TEXT_TIME_OUT_TIMER,
    TEXT_SCAN_RESUME,
    TEXT_SCAN_SPEED,
    TEXT_DW_PAUSE,
    TEXT_NO_TONE_DELAY,
    TEXT_AUTO_RESET,
    SETTING_TEXT_COUNT
};

// What the settings are shown and edited as: the step, the menu texts and the editors' times.
struct MenuSettings {
    ChannelStep step = ChannelStep::KHZ_2_5;
    std::array<Text6, SETTING_TEXT_COUNT> text{};
    std::int16_t saveOnTime = EDITOR_DEFAULTS.saveOnTime;
    std::int16_t saveOffTime = EDITOR_DEFAULTS.saveOffTime;
    std::int16_t resumeTime = EDITOR_DEFAULTS.resumeTime;
    std::int16_t priDelayTime = EDITOR_DEFAULTS.priDelayTime;
    std::int16_t txTime = EDITOR_DEFAULTS.txTime;
    std::int16_t txInhTime = EDITOR_DEFAULTS.txInhTime;
    std::int16_t scanResumeTime = EDITOR_DEFAULTS.scanResumeTime;
    std::int16_t noToneDelayTime = EDITOR_DEFAULTS.noToneDelayTime;
    std::int16_t autoResetTime = EDITOR_DEFAULTS.autoResetTime;
};

// Each header byte back to the editor value that writes it. Where no candidate
// reproduces a byte, the value (and for SCAN SPEED and DW PAUSE the text) of
// `previous` stays; an unknown step byte reads as 5 kHz.
MenuSettings readMenuSettings(const RomImage& image, const MenuSettings& previous);

// The editor value the restore reads a header byte back as: the last value of the
// candidates that encodes to the byte (a later one giving the same byte wins), or -1 when
// none does. Encoders and candidates as in rom/settings_codes.h and rom/setting_rules.h.
int restoredValue(std::uint8_t byte, std::uint8_t (*encode)(int), const TimeRule& candidates);

// The header bytes the restore finds no editor value for, so it keeps what it had (the
// step reads as 5 kHz): what a listing of the image must point out.
struct UndecodedBytes {
    bool step = false;       // byte 2
    bool txTime = false;     // byte 6, with the timer on
    bool txInhibit = false;  // byte 7, with the timer on
    bool scanSpeed = false;  // byte 9, low nibble
    bool dwPause = false;    // byte 0
};
UndecodedBytes undecodedBytes(const RomImage& image);

// The inverse of the copy DATA TRANSFER makes: bank 1's entries only when it is in use.
ChannelNumberTable restoreChannelNumbers(const RomImage& image, bool twoBanks,
                                         const ChannelNumberTable& previous);

}  // namespace rom
