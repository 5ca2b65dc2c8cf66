// What choosing a frequency range or a channel step writes: each range's defaults for
// every radio-wide setting, its step choices, and the reference divider of a step.
#pragma once

#include <array>
#include <cstdint>

#include "rom/image.h"
#include "rom/settings_codes.h"
#include "rom/text.h"

namespace rom {

enum FreqRange : int { RANGE_CHOICE_U = 0, RANGE_CHOICE_V = 1 };

inline constexpr ChoiceLabels RANGE_LABELS = {text6("  U   "), text6("  V   "), SIX_BLANKS,
                                              SIX_BLANKS, SIX_BLANKS};

// The labels of the MINIMUM CH STEP box per range; blanks fill the cells that cannot be chosen.
inline constexpr ChoiceLabels V_STEP_LABELS = {text6("  2.5 "), text6("  5   "), text6(" 6.25 "),
                                               SIX_BLANKS, SIX_BLANKS};
inline constexpr ChoiceLabels U_STEP_LABELS = {text6("  5   "), text6(" 6.25 "), SIX_BLANKS,
                                               SIX_BLANKS, SIX_BLANKS};
// The highest choosable index of each box.
inline constexpr int V_STEP_MAX = 2;
inline constexpr int U_STEP_MAX = 1;

inline constexpr double IF_FREQUENCY_MHZ = 44.95;

// What a range choice sets: its synthesizer values, its default step and the default
// texts of the main menu items 0..9 (FREQ RANGE .. the stored count).
struct RangeDefaults {
    std::uint8_t rangeByte;
    std::int16_t lowSideInjection;
    std::int16_t dividerGap;
    std::int16_t stepIndex;
    std::array<Text6, 10> menuText;
};
const RangeDefaults& rangeDefaults(FreqRange range);

// The range's default header bytes written into the image. Byte 11 (a BUSYCH delay
// entered before) stays: with PRICH the radio does not use it. Bytes 1 and 2 are
// the caller's, from the step.
void writeRangeDefaults(RomImage& image, FreqRange range);

// The range an image's byte 14 names; false when it names neither.
bool rangeOfImage(const RomImage& image, FreqRange& range);

// The step box offers 2.5 kHz only in the V range, so the same label index means a
// different stepIndex in U.
int stepIndexForChoice(bool vRange, int choice);

}  // namespace rom
