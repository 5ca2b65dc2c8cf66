// The range reset and the reference divider.
#include "settings/range.h"

#include "settings/encoding.h"

namespace settings {

using app::text6;
using namespace image;

namespace {

struct RangeDefaults {
    app::Text6 label;
    std::uint8_t rangeByte;
    std::int16_t lowSideInjection;
    std::int16_t dividerGap;
    std::int16_t stepIndex;
    app::Text6 stepText;
};

constexpr double IF_FREQUENCY_MHZ = 44.95;

constexpr RangeDefaults RANGES[] = {
    {text6("  U   "), RANGE_U, 1, 0, 2, text6(" 6.25 ")},
    {text6("  V   "), RANGE_V, 0, 1, 1, text6("  5   ")},
};

}  // namespace

void writeRefDivider(app::ProgramState& s) {
    RomImage& rom = s.romImage;
    // The high byte already in the header is an input here, so it is read before either byte is
    // overwritten.
    const RefDivider d = refDividerBytes(s.stepIndex, rom.headerByte(header::REF_DIVIDER_HIGH));
    rom.headerByte(header::REF_DIVIDER_HIGH) = d.high;
    rom.headerByte(header::REF_DIVIDER_LOW) = d.low;
}

void applyFreqRange(app::ProgramState& s, FreqRange range) {
    // A value other than RANGE_CHOICE_V takes the U row, so the index stays inside the table.
    const RangeDefaults& r = RANGES[range == RANGE_CHOICE_V ? 1 : 0];
    RomImage& rom = s.romImage;
    app::setValueText(s, 0, r.label);
    rom.headerByte(header::RANGE) = r.rangeByte;
    s.ifFrequency = IF_FREQUENCY_MHZ;
    s.lowSideInjection = r.lowSideInjection;
    s.dividerGap = r.dividerGap;
    s.stepIndex = r.stepIndex;
    app::setValueText(s, 1, r.stepText);
    // Needs the stepIndex set above; called earlier, it would write the divider of the previous
    // step.
    writeRefDivider(s);

    // The defaults shown on the main menu; the WorkValues keep the times last entered.
    app::setValueText(s, 2, text6(" OFF  "));
    rom.headerByte(header::SAVE_OFF_TIME) = 0;
    rom.headerByte(header::SAVE_ON_TIME) = 0;
    rom.headerByte(header::RESUME_TIME) = 0;
    app::setValueText(s, 3, text6(" 0.5  "));
    rom.headerByte(header::TX_TIME) = 0x0F;
    rom.headerByte(header::TX_INHIBIT_TIME) = 0x03;
    app::setValueText(s, 4, text6(" 2.4  "));
    // 0x18 is 24 tenths of a second, the 2.4 shown; restoreScanResume reads the byte back as that
    // count.
    rom.headerByte(header::SCAN_RESUME) = 0x18;
    app::setValueText(s, 5, text6("  50  "));
    rom.headerByte(header::SCAN_SPEED_AUTO_RESET) = 0x06;  // 50 ms, AUTO RESET off
    app::setValueText(s, 6, text6("PRICH "));
    rom.headerByte(header::DW_PAUSE) = DW_PAUSE_PRICH;
    // Byte 11 (a BUSYCH delay entered before) stays: with PRICH the radio does not use it.
    app::setValueText(s, 7, text6(" OFF  "));
    rom.headerByte(header::NO_TONE_DELAY) = 0;
    app::setValueText(s, 8, text6(" OFF  "));
    app::setValueText(s, 9, text6("   0  "));
}

bool inRangeV(const app::ProgramState& s) {
    return s.romImage.headerByte(header::RANGE) == RANGE_V;
}

// The V box begins at stepIndex 0 and the U box at 1, so choice 1 means 5 kHz in V but 6.25 kHz in
// U.
int stepIndexForChoice(const app::ProgramState& s, int choice) {
    return inRangeV(s) ? choice : choice + 1;
}

}  // namespace settings
