// The encodings the radio-wide settings are stored in: the 8.192 ms time code, the
// tenths texts of the main menu and the header bytes each editor writes. Plain values only.
#pragma once

#include <cstdint>

#include "rom/channel_step.h"
#include "rom/image.h"
#include "rom/text.h"

namespace rom {

// Milliseconds in units of 8.192 ms, rounded half up; clamped to a byte so a value
// outside the editors' 0..2000 cannot wrap into a wrong code.
std::uint8_t timeCode(int ms);

// A value in tenths (0..999) as " d.d  " with up to three digits before the point.
Text6 tenthsText(int tenths);
// The same text one column further right ("  d.d "), as the restore after DATA READ shows it.
Text6 shiftedTenthsText(int tenths);

// One press of a stepping key: moves by step but never past the limit, so a restored
// value off the editor's grid stops at the limit instead of overshooting it.
std::int16_t stepUp(std::int16_t value, int step, int upper);
std::int16_t stepDown(std::int16_t value, int step, int lower);

// Header bytes of BATTERY SAVE and TIME OUT TIMER.
std::uint8_t resumeTimeByte(int seconds);     // byte 5: units of 2 s, rounded
std::uint8_t txTimeByte(int tenthsOfMinute);  // byte 6: (t / 5) x 15, units of 2 s
std::uint8_t txInhibitByte(int seconds);      // byte 7: units of 2 s

// Byte 9 holds SCAN SPEED in its low nibble and AUTO RESET in its high nibble; each
// editor writes its own half and keeps the other's.
inline constexpr int SCAN_SPEED_COUNT = 4;
inline constexpr std::uint8_t SCAN_SPEED_CODES[SCAN_SPEED_COUNT] = {0x4, 0x5, 0x6, 0xC};
inline constexpr ChoiceLabels SCAN_SPEED_LABELS = {text6("  30  "), text6("  40  "),
                                                   text6("  50  "), text6(" 100  "), SIX_BLANKS};
inline constexpr int SCAN_SPEED_MS[SCAN_SPEED_COUNT] = {30, 40, 50, 100};
std::uint8_t withScanSpeed(std::uint8_t byte9, int choice);  // choice 0..3: 30, 40, 50, 100 ms
// The choice whose code byte 9's low nibble holds, or -1 when it holds no choice's.
int scanSpeedChoiceOf(std::uint8_t byte9);
std::uint8_t withAutoReset(std::uint8_t byte9, int seconds);

// DW PAUSE, header byte 0, and the cells of its choice box.
enum DwPauseChoice : int { CHOICE_PRICH = 0, CHOICE_BUSYCH = 1 };
inline constexpr std::uint8_t DW_PAUSE_PRICH = 0x21;
inline constexpr std::uint8_t DW_PAUSE_BUSYCH = 0x20;
inline constexpr ChoiceLabels DW_PAUSE_LABELS = {text6("PRICH "), text6("BUSYCH"), SIX_BLANKS,
                                                 SIX_BLANKS, SIX_BLANKS};

// The choice of BATTERY SAVE, NO TONE DELAY and AUTO RESET, and the texts OFF and ON.
enum OffOnChoice : int { CHOICE_OFF = 0, CHOICE_ON = 1 };
inline constexpr ChoiceLabels OFF_ON_LABELS = {text6(" OFF  "), text6(" ON   "), SIX_BLANKS,
                                               SIX_BLANKS, SIX_BLANKS};
inline constexpr Text6 OFF_TEXT = OFF_ON_LABELS[CHOICE_OFF];
inline constexpr Text6 ON_TEXT = OFF_ON_LABELS[CHOICE_ON];

// The reference-divider bytes 1 and 2 for a step; with 2.5 kHz the divider
// is chosen per channel, so byte 1 stays as it is and byte 2 only marks the step.
struct RefDivider {
    std::uint8_t high;
    std::uint8_t low;
};
RefDivider refDividerBytes(ChannelStep step, std::uint8_t currentHigh);

// Header bytes 1 and 2 of the image for a step.
void writeRefDivider(RomImage& image, ChannelStep step);

}  // namespace rom
