// The range defaults and what a range choice writes into the image.
#include "rom/range.h"

namespace rom {

namespace {

constexpr Text6 ZERO_STORED = text6("   0  ");

constexpr RangeDefaults RANGES[] = {
    {RANGE_U,
     1,
     0,
     2,
     {RANGE_LABELS[0], text6(" 6.25 "), OFF_TEXT, text6(" 0.5  "), text6(" 2.4  "),
      SCAN_SPEED_LABELS[2], DW_PAUSE_LABELS[0], OFF_TEXT, OFF_TEXT, ZERO_STORED}},
    {RANGE_V,
     0,
     1,
     1,
     {RANGE_LABELS[1], text6("  5   "), OFF_TEXT, text6(" 0.5  "), text6(" 2.4  "),
      SCAN_SPEED_LABELS[2], DW_PAUSE_LABELS[0], OFF_TEXT, OFF_TEXT, ZERO_STORED}},
};

}  // namespace

const RangeDefaults& rangeDefaults(FreqRange range) {
    return RANGES[range == RANGE_CHOICE_V ? 1 : 0];
}

void writeRangeDefaults(RomImage& image, FreqRange range) {
    image.headerByte(header::RANGE) = rangeDefaults(range).rangeByte;
    image.headerByte(header::SAVE_OFF_TIME) = 0;
    image.headerByte(header::SAVE_ON_TIME) = 0;
    image.headerByte(header::RESUME_TIME) = 0;
    image.headerByte(header::TX_TIME) = 0x0F;
    image.headerByte(header::TX_INHIBIT_TIME) = 0x03;
    image.headerByte(header::SCAN_RESUME) = 0x18;
    image.headerByte(header::SCAN_SPEED_AUTO_RESET) = 0x06;  // 50 ms, AUTO RESET off
    image.headerByte(header::DW_PAUSE) = DW_PAUSE_PRICH;
    image.headerByte(header::NO_TONE_DELAY) = 0;
}

bool rangeOfImage(const RomImage& image, FreqRange& range) {
    const std::uint8_t byte = image.headerByte(header::RANGE);
    if (byte != RANGE_U && byte != RANGE_V) return false;
    range = byte == RANGE_V ? RANGE_CHOICE_V : RANGE_CHOICE_U;
    return true;
}

int stepIndexForChoice(bool vRange, int choice) {
    return vRange ? choice : choice + 1;
}

}  // namespace rom
