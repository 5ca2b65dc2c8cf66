// The settings' encodings: time codes, tenths texts, stepping at the limits, the
// shared byte 9 and the reference divider of every step.
#include "rom/settings_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "program/program_state.h"
#include "rom/range.h"

namespace {

using namespace rom;

// Keeps the blanks of the text, so the comparisons below check the column of each digit as well as
// the number.
std::string str(const rom::Text6& t) {
    return std::string(rom::view(t));
}

TEST(TimeCode, UnitsOf8192MicrosecondsRoundedHalfUp) {
    struct Case {
        const char* name;
        int ms;
        int code;
    } cases[] = {
        {"lowest editor time", 50, 6},
        {"start-up save off time", 200, 24},
        {"start-up save on time", 800, 98},
        {"highest editor time", 2000, 244},
        {"off", 0, 0},
        {"just below a half unit", 4, 0},
        {"a half unit rounds up", 5, 1},
        {"past a byte stays a byte", 3000, 255},
        {"negative stays zero", -50, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(timeCode(c.ms), c.code) << c.name;
}

// The restore finds a time by its code, so every editor time needs a code of its own.
TEST(TimeCode, EveryEditorTimeHasItsOwnCode) {
    std::set<int> codes;
    // There are 40 times from 50 to 2000, and a set drops duplicates, so a size of 40 means no two
    // share a code. Neighbours lie about 6.1 units apart.
    for (int ms = 50; ms <= 2000; ms += 50) codes.insert(timeCode(ms));
    EXPECT_EQ(codes.size(), 40U);
}

// The editor form puts the number in the first four columns with two blanks after it; the restored
// form is the same text moved one column right. Both are six characters long at every value here,
// from 0 to 999 tenths.
TEST(TenthsText, EditorAndRestoreForms) {
    struct Case {
        const char* name;
        int tenths;
        const char* editor;
        const char* restored;
    } cases[] = {
        {"zero", 0, " 0.0  ", "  0.0 "},
        {"half a minute", 5, " 0.5  ", "  0.5 "},
        {"scan resume default", 24, " 2.4  ", "  2.4 "},
        {"tx time limit", 85, " 8.5  ", "  8.5 "},
        {"three digits", 100, "10.0  ", " 10.0 "},
        {"byte 8 at its top", 255, "25.5  ", " 25.5 "},
        {"highest", 999, "99.9  ", " 99.9 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(tenthsText(c.tenths)), c.editor) << c.name;
        EXPECT_EQ(str(shiftedTenthsText(c.tenths)), c.restored) << c.name;
    }
}

// A step that would pass the limit lands on it: 99 + 2 gives 100, and 1 - 2 gives 0. A value
// already beyond the limit is left as it is and not pulled back, so 255 stays 255 when stepping up
// towards 100.
TEST(Stepping, StopsAtTheLimitWithoutWrapOrOvershoot) {
    struct Case {
        const char* name;
        bool up;
        int value, step, limit, expected;
    } cases[] = {
        {"up by a step", true, 24, 2, 100, 26},
        {"up at the limit stays", true, 100, 2, 100, 100},
        {"up from above the limit stays", true, 255, 2, 100, 255},
        {"odd value up stops at the limit", true, 99, 2, 100, 100},
        {"down by a step", false, 24, 2, 0, 22},
        {"down at the limit stays", false, 0, 2, 0, 0},
        {"odd value down stops at zero, never negative", false, 1, 2, 0, 0},
        {"below the lower limit stays", false, 100, 50, 200, 100},
    };
    for (const Case& c : cases) {
        const auto v = static_cast<std::int16_t>(c.value);
        EXPECT_EQ(c.up ? stepUp(v, c.step, c.limit) : stepDown(v, c.step, c.limit), c.expected)
            << c.name;
    }
}

// SCAN SPEED owns the low nibble of byte 9 and AUTO RESET the high one.
TEST(Byte9, EachHalfKeepsTheOther) {
    // Auto reset is stored as half its seconds: 10 s gives 5, 30 s gives F, and 0 turns it off.
    // The scan speed choices used here, 0, 1 and 3, give the codes 4, 5 and C. So 0x50 with choice
    // 3 becomes 0x5C, with the 5 untouched.
    struct Case {
        const char* name;
        std::uint8_t before;
        int scanSpeedChoice;   // -1: leave
        int autoResetSeconds;  // -1: leave
        std::uint8_t after;
    } cases[] = {
        {"100 ms beside auto reset 10 s", 0x50, 3, -1, 0x5C},
        {"auto reset off keeps 100 ms", 0x5C, -1, 0, 0x0C},
        {"auto reset 30 s beside 50 ms", 0x06, -1, 30, 0xF6},
        {"30 ms replaces 100 ms only", 0xFC, 0, -1, 0xF4},
        {"40 ms", 0x00, 1, -1, 0x05},
        {"auto reset 2 s", 0x06, -1, 2, 0x16},
    };
    for (const Case& c : cases) {
        std::uint8_t b = c.before;
        if (c.scanSpeedChoice >= 0) b = withScanSpeed(b, c.scanSpeedChoice);
        if (c.autoResetSeconds >= 0) b = withAutoReset(b, c.autoResetSeconds);
        EXPECT_EQ(b, c.after) << c.name;
    }
}

// For the fixed steps the two bytes hold 12.6 MHz divided by the step, times four, high byte
// first: 5 kHz gives 2520 * 4 = 10080 = 0x2760. The 2.5 kHz step has no single divider and writes
// just byte 2.
TEST(WriteRefDivider, EveryStep) {
    struct Case {
        const char* name;
        ChannelStep step;
        std::uint8_t byte1, byte2;
    } cases[] = {
        {"2.5 kHz keeps byte 1", ChannelStep::KHZ_2_5, 0x5A, 0x01},
        {"5 kHz", ChannelStep::KHZ_5, 0x27, 0x60},
        {"6.25 kHz", ChannelStep::KHZ_6_25, 0x1F, 0x80},
        {"12.5 kHz", ChannelStep::KHZ_12_5, 0x0F, 0xC0},
        {"25 kHz", ChannelStep::KHZ_25, 0x07, 0xE0},
    };
    for (const Case& c : cases) {
        RomImage image = blankImage();
        // Filled with values that no expected result for the fixed steps contains, so a byte left
        // unwritten shows up; for 2.5 kHz the 0x5A must survive.
        image.headerByte(1) = 0x5A;
        image.headerByte(2) = 0x33;
        writeRefDivider(image, c.step);
        EXPECT_EQ(image.headerByte(1), c.byte1) << c.name;
        EXPECT_EQ(image.headerByte(2), c.byte2) << c.name;
    }
}

}  // namespace
