// The settings' encodings: time codes, tenths texts, stepping and header bytes.
#include "rom/settings_codes.h"

#include <algorithm>

namespace rom {

namespace {
std::uint8_t toByte(int v) {
    // Saturates instead of wrapping: 270 becomes 255, not 14.
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

char digit(int v) {
    return static_cast<char>('0' + v % 10);
}

// Lays the digits of v (tenths) over a template whose units digit sits at unitsAt.
Text6 tenthsInto(Text6 t, int tenths, int unitsAt) {
    const int v = std::clamp(tenths, 0, 999);
    // unitsAt - 1 is the decimal point, so it is skipped. With unitsAt 3, 123 gives "12.3  ",
    // while 5 keeps the template's zero and gives " 0.5  ".
    if (v >= 100) t.at(static_cast<std::size_t>(unitsAt - 3)) = digit(v / 100);
    if (v >= 10) t.at(static_cast<std::size_t>(unitsAt - 2)) = digit(v / 10);
    t.at(static_cast<std::size_t>(unitsAt)) = digit(v);
    return t;
}
}  // namespace

std::uint8_t timeCode(int ms) {
    // Truncated to a signed count first: a negative double converted to unsigned is undefined.
    const auto units = static_cast<std::int32_t>(static_cast<double>(ms) / 8.192 + 0.5);
    // Adding 0.5 before truncating rounds to the nearest unit: 800 ms is 97.66 units and gives 98,
    // 50 ms is 6.10 and gives 6.
    return toByte(units);
}

Text6 tenthsText(int tenths) {
    return tenthsInto(text6(" 0.0  "), tenths, 3);
}

Text6 shiftedTenthsText(int tenths) {
    return tenthsInto(text6("  0.0 "), tenths, 4);
}

std::int16_t stepUp(std::int16_t value, int step, int upper) {
    // A value already at or past the limit comes back unchanged. Below it, the last step is
    // shortened: 83 with step 5 and upper 85 gives 85.
    if (value >= upper) return value;
    return static_cast<std::int16_t>(std::min(value + step, upper));
}

std::int16_t stepDown(std::int16_t value, int step, int lower) {
    if (value <= lower) return value;
    return static_cast<std::int16_t>(std::max(value - step, lower));
}

std::uint8_t resumeTimeByte(int seconds) {
    return toByte(static_cast<std::int32_t>(static_cast<double>(seconds) / 2.0 + 0.5));
}

std::uint8_t txTimeByte(int tenthsOfMinute) {
    // The integer division comes first, so values between multiples of 5 round down: 5 and 7 both
    // give 15. The editor's top value, 85, gives exactly 255.
    return toByte(tenthsOfMinute / 5 * 15);
}

std::uint8_t txInhibitByte(int seconds) {
    return toByte(seconds / 2);
}

std::uint8_t withScanSpeed(std::uint8_t byte9, int choice) {
    // The clamp keeps the table index valid, so a choice outside 0..3 takes the nearest end's
    // code.
    const int code = SCAN_SPEED_CODES[std::clamp(choice, 0, SCAN_SPEED_COUNT - 1)];
    return static_cast<std::uint8_t>((byte9 & 0xF0) | code);
}

int scanSpeedChoiceOf(std::uint8_t byte9) {
    const int code = byte9 & 0x0F;
    for (int i = 0; i < SCAN_SPEED_COUNT; ++i) {
        if (SCAN_SPEED_CODES[i] == code) return i;
    }
    return -1;
}

std::uint8_t withAutoReset(std::uint8_t byte9, int seconds) {
    // Odd seconds round down, so 1 s stores 0, which means off. The nibble holds at most 30 s
    // (0xF0); 32 s would be masked to 0.
    return static_cast<std::uint8_t>((((seconds / 2) << 4) & 0xF0) | (byte9 & 0x0F));
}

RefDivider refDividerBytes(ChannelStep step, std::uint8_t currentHigh) {
    const StepFacts& facts = stepFacts(step);
    // On this path byte 1 is handed back as it came in. On both paths byte 2 is the step's header
    // code, the value the restore looks the step up by, and only the high half of the divider word
    // is used.
    if (dividersPerChannel(step)) return {currentHigh, facts.headerCode};
    const std::uint16_t x = refDividerWord(facts.gridHz);
    return {static_cast<std::uint8_t>(x >> 8), facts.headerCode};
}

void writeRefDivider(RomImage& image, ChannelStep step) {
    const RefDivider d = refDividerBytes(step, image.headerByte(header::REF_DIVIDER_HIGH));
    image.headerByte(header::REF_DIVIDER_HIGH) = d.high;
    image.headerByte(header::REF_DIVIDER_LOW) = d.low;
}

}  // namespace rom
