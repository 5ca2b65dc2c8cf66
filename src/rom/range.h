// What choosing a frequency range or a channel step writes: each range's defaults for
// every radio-wide setting, its step choices, and the reference divider of a step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rom/channel_step.h"
#include "rom/image.h"
#include "rom/settings_codes.h"
#include "rom/synthesizer.h"
#include "rom/text.h"

namespace rom {

enum FreqRange : int { RANGE_CHOICE_U = 0, RANGE_CHOICE_V = 1 };

// The letter a range goes by outside the screens: "U" or "V".
std::string_view rangeLetter(FreqRange range);
// The range a letter names, in either case ("v" as "V"); none for any other text.
std::optional<FreqRange> rangeOfLetter(std::string_view text);

inline constexpr ChoiceLabels RANGE_LABELS = {text6("  U   "), text6("  V   "), SIX_BLANKS,
                                              SIX_BLANKS, SIX_BLANKS};

// The steps the MINIMUM CH STEP box of a range offers, in the box's order: 2.5 kHz only
// in the V range, so the same box cell means another step in U.
struct StepChoices {
    int count;
    std::array<ChannelStep, 3> steps;
};
const StepChoices& stepChoices(FreqRange range);
// The box's labels; blanks fill the cells that cannot be chosen.
ChoiceLabels stepChoiceLabels(FreqRange range);
ChannelStep stepForChoice(FreqRange range, int choice);
// The steps the box offers in kHz, "2.5, 5 and 6.25" with `conjunction` ("and", "or")
// before the last, and the sentence "the V range offers 2.5, 5 and 6.25 kHz"; both
// NUL-terminated.
using OfferedStepsText = std::array<char, 64>;
OfferedStepsText offeredStepList(FreqRange range, std::string_view conjunction);
OfferedStepsText offeredStepsText(FreqRange range, std::string_view conjunction);

inline constexpr double IF_FREQUENCY_MHZ = 44.95;

// What a range choice sets: its synthesizer values, its default step and the default
// texts of the main menu items 0..9 (FREQ RANGE .. the stored count).
struct RangeDefaults {
    std::uint8_t rangeByte;
    std::int16_t lowSideInjection;
    std::int16_t dividerGap;
    ChannelStep step;
    std::array<Text6, 10> menuText;
};
const RangeDefaults& rangeDefaults(FreqRange range);

// The range's default header bytes written into the image. Byte 11 (a BUSYCH delay
// entered before) stays: with PRICH the radio does not use it. Bytes 1 and 2 are
// the caller's, from the step.
void writeRangeDefaults(RomImage& image, FreqRange range);

// The range an image's byte 14 names; false when it names neither.
bool rangeOfImage(const RomImage& image, FreqRange& range);

// What the range and step choices give the synthesizer arithmetic.
SynthesizerSettings synthesizerOf(FreqRange range, ChannelStep step);

}  // namespace rom
