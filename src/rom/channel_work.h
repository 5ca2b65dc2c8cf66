// The working record of the channel being edited on the CH DATA screen.
#pragma once

#include <array>
#include <cstdint>

#include "rom/image.h"

namespace rom {

inline constexpr int FREQ_TEXT_LENGTH = 9;
using FreqText = std::array<char, FREQ_TEXT_LENGTH + 1>;  // nine characters and a NUL

constexpr FreqText blankFreqText() {
    FreqText t{};
    for (int i = 0; i < FREQ_TEXT_LENGTH; ++i) t.at(i) = ' ';
    t.at(FREQ_TEXT_LENGTH) = '\0';
    return t;
}

// Indices into ChannelWork::channelSwitch.
enum SwitchIndex : int {
    TX_TIMER = 0,
    TX_INHIBIT_TIMER = 1,
    BUSY_LOCK_OUT = 2,
    CTCSS_BUSY_LOCK_OUT = 3,
    PRIORITY = 4,
    SPARE_FLAG = 5,
};

struct ChannelWork {
    FreqText rxFreqText = blankFreqText();
    FreqText txFreqText = blankFreqText();
    double rxFrequency = 0.0;  // MHz; 0.0 means the channel is empty
    double txFrequency = 0.0;  // MHz; 0.0 means no transmit frequency
    double rxTone = 0.0;       // Hz; 0.0 means no tone
    double txTone = 0.0;
    std::uint16_t rxToneCode = 0;
    std::uint16_t txToneCode = 0;
    std::int32_t rxDivider = 0;
    std::int32_t txDivider = 0;
    std::int32_t rxReference = 0;  // meaningful with the 2.5 kHz step only
    std::int32_t txReference = 0;
    std::array<std::int16_t, 6> channelSwitch{};
    // A 2.5 kHz record read with a reference divider of 0 has no frequency to show;
    // the field says so instead of dividing by zero.
    bool rxUndefined = false;
    bool txUndefined = false;
    // The record as loaded. An undefined half goes back as these bytes (and, with it, what
    // cannot be worked out without its frequency), as an unknown tone code does.
    ChannelRecord asRead{};

    // An empty channel: no frequencies, no tones, every switch off. Dividers, references
    // and the entry texts are left as they are.
    void empty() {
        rxFrequency = 0.0;
        txFrequency = 0.0;
        rxToneCode = NO_TONE_CODE;
        txToneCode = NO_TONE_CODE;
        rxTone = 0.0;
        txTone = 0.0;
        channelSwitch.fill(0);
        rxUndefined = false;
        txUndefined = false;
    }
};

}  // namespace rom
