// The range defaults and what a range choice writes into the image.
#include "rom/range.h"

#include <algorithm>

#include "rom/setting_rules.h"
#include "rom/setting_writers.h"

namespace rom {

namespace {

constexpr Text6 ZERO_STORED = text6("   0  ");

constexpr int DEFAULT_SCAN_SPEED = EDITOR_DEFAULTS.scanSpeedChoice;

// Order matters twice: rangeDefaults indexes the rows as U then V, and the ten texts follow main
// menu items 0..9. The texts describe the bytes writeRangeDefaults stores: 0.5 is a txTime of 5
// tenths and 2.4 a scanResumeTime of 24. Those two are literals, so they do not follow a change in
// EDITOR_DEFAULTS.
constexpr RangeDefaults RANGES[] = {
    {RANGE_U,
     1,
     0,
     ChannelStep::KHZ_6_25,
     {RANGE_LABELS[RANGE_CHOICE_U], stepFacts(ChannelStep::KHZ_6_25).editorLabel, OFF_TEXT,
      text6(" 0.5  "), text6(" 2.4  "), SCAN_SPEED_LABELS[DEFAULT_SCAN_SPEED],
      DW_PAUSE_LABELS[CHOICE_PRICH], OFF_TEXT, OFF_TEXT, ZERO_STORED}},
    {RANGE_V,
     0,
     1,
     ChannelStep::KHZ_5,
     {RANGE_LABELS[RANGE_CHOICE_V], stepFacts(ChannelStep::KHZ_5).editorLabel, OFF_TEXT,
      text6(" 0.5  "), text6(" 2.4  "), SCAN_SPEED_LABELS[DEFAULT_SCAN_SPEED],
      DW_PAUSE_LABELS[CHOICE_PRICH], OFF_TEXT, OFF_TEXT, ZERO_STORED}},
};

// The third cell is only value-initialized here, so readers must stop at count instead of walking
// the whole array.
constexpr StepChoices U_STEPS = {2, {ChannelStep::KHZ_5, ChannelStep::KHZ_6_25}};
constexpr StepChoices V_STEPS = {3,
                                 {ChannelStep::KHZ_2_5, ChannelStep::KHZ_5, ChannelStep::KHZ_6_25}};

}  // namespace

std::string_view rangeLetter(FreqRange range) {
    return range == RANGE_CHOICE_V ? "V" : "U";
}

// Matches the whole text, so an empty string, a padded letter or a longer word gives nullopt.
std::optional<FreqRange> rangeOfLetter(std::string_view text) {
    if (text == "U" || text == "u") return RANGE_CHOICE_U;
    if (text == "V" || text == "v") return RANGE_CHOICE_V;
    return std::nullopt;
}

const RangeDefaults& rangeDefaults(FreqRange range) {
    return RANGES[range == RANGE_CHOICE_V ? 1 : 0];
}

void writeRangeDefaults(RomImage& image, FreqRange range) {
    image.headerByte(header::RANGE) = rangeDefaults(range).rangeByte;
    // With the setting off all three bytes become 0 and the time arguments are not encoded.
    writeBatterySave(image, false, 0, 0, 0);
    writeTimeOutTimer(image, EDITOR_DEFAULTS.txTime, EDITOR_DEFAULTS.txInhTime);
    writeScanResume(image, EDITOR_DEFAULTS.scanResumeTime);
    // Scan speed and auto reset share byte 9, and each writer keeps the other's nibble. Both calls
    // are needed to replace the whole byte: choice 2 gives low nibble 6 and 0 s gives high nibble
    // 0, so 0x06.
    writeScanSpeed(image, DEFAULT_SCAN_SPEED);
    writeAutoReset(image, EDITOR_DEFAULTS.autoResetTime);
    // Not writeDwPause: PRICH here leaves byte 11 as it was.
    image.headerByte(header::DW_PAUSE) = DW_PAUSE_PRICH;
    writeNoToneDelay(image, EDITOR_DEFAULTS.noToneDelayTime);
}

// On false, range is left untouched, so the caller must test the result before using it.
bool rangeOfImage(const RomImage& image, FreqRange& range) {
    const std::uint8_t byte = image.headerByte(header::RANGE);
    if (byte != RANGE_U && byte != RANGE_V) return false;
    range = byte == RANGE_V ? RANGE_CHOICE_V : RANGE_CHOICE_U;
    return true;
}

const StepChoices& stepChoices(FreqRange range) {
    return range == RANGE_CHOICE_V ? V_STEPS : U_STEPS;
}

ChoiceLabels stepChoiceLabels(FreqRange range) {
    const StepChoices& choices = stepChoices(range);
    // Blanks go in first because the loop fills only the offered cells: U leaves cells 2 to 4
    // blank, V cells 3 and 4.
    ChoiceLabels labels{SIX_BLANKS, SIX_BLANKS, SIX_BLANKS, SIX_BLANKS, SIX_BLANKS};
    for (int k = 0; k < choices.count; ++k) {
        labels.at(static_cast<std::size_t>(k)) =
            stepFacts(choices.steps.at(static_cast<std::size_t>(k))).editorLabel;
    }
    return labels;
}

// The choice is clamped to the range's own list: 2 gives 6.25 kHz in V, and in U it falls back to
// cell 1, also 6.25 kHz.
ChannelStep stepForChoice(FreqRange range, int choice) {
    const StepChoices& choices = stepChoices(range);
    return choices.steps.at(static_cast<std::size_t>(std::clamp(choice, 0, choices.count - 1)));
}

namespace {

// Appends to a NUL-terminated text, dropping what does not fit.
class TextWriter {
  public:
    explicit TextWriter(OfferedStepsText& text) : text_(text) {}
    TextWriter& operator<<(std::string_view s) {
        for (const char c : s) {
            // The last cell is never written, so 63 characters fit. The terminating NUL is not
            // stored here either: it comes from the caller handing over a zeroed array.
            if (n_ + 1 < text_.size()) text_.at(n_++) = c;
        }
        return *this;
    }

  private:
    OfferedStepsText& text_;
    std::size_t n_ = 0;
};

}  // namespace

OfferedStepsText offeredStepList(FreqRange range, std::string_view conjunction) {
    OfferedStepsText text{};
    TextWriter w(text);
    const StepChoices& choices = stepChoices(range);
    for (int k = 0; k < choices.count; ++k) {
        // The k > 0 test keeps a single-step list free of the conjunction. With "and", U gives "5
        // and 6.25" and V gives "2.5, 5 and 6.25".
        if (k + 1 == choices.count && k > 0) {
            w << " " << conjunction << " ";
        } else if (k > 0) {
            w << ", ";
        }
        w << stepFacts(choices.steps.at(static_cast<std::size_t>(k))).khzText;
    }
    return text;
}

OfferedStepsText offeredStepsText(FreqRange range, std::string_view conjunction) {
    OfferedStepsText text{};
    // data() makes the inner list a C string, so its copy stops at the first NUL instead of taking
    // all 64 cells. The temporary array lives until the end of this statement.
    TextWriter(text) << "the " << rangeLetter(range) << " range offers "
                     << offeredStepList(range, conjunction).data() << " kHz";
    return text;
}

SynthesizerSettings synthesizerOf(FreqRange range, ChannelStep step) {
    const RangeDefaults& r = rangeDefaults(range);
    return {.step = step,
            .ifFrequency = IF_FREQUENCY_MHZ,
            .lowSideInjection = r.lowSideInjection != 0,
            .dividerGap = r.dividerGap != 0,
            .vRange = range == RANGE_CHOICE_V};
}

}  // namespace rom
