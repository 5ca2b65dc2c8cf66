// How the CH DATA screen draws a field's value: normal, under the cursor, or open
// (bracketed). Every value is drawn by clearing its area and writing into it, so the
// colours in force at the clear decide how it looks.
#pragma once

#include <array>
#include <cstdint>

#include "program/program.h"
#include "rom/channel_work.h"

namespace channels {

inline constexpr int FIELD_COUNT = 12;

enum Field : int {
    FIELD_CH_NO = 0,
    FIELD_CH_IND = 1,
    FIELD_RX_FREQ = 2,
    FIELD_RX_TONE = 3,
    FIELD_TX_FREQ = 4,
    FIELD_TX_TONE = 5,
    FIELD_TX_TIMER = 6,
    FIELD_TX_INHIBIT_TIMER = 7,
    FIELD_BUSY_LOCK_OUT = 8,
    FIELD_CTCSS_BUSY_LOCK_OUT = 9,
    FIELD_PRIORITY = 10,
    FIELD_CH_STORE = 11,
};

// The channelSwitch entry a switch field (FIELD_TX_TIMER..FIELD_PRIORITY) edits: the
// fields stand in the order of the switches.
constexpr std::size_t switchOfField(int k) {
    static_assert(FIELD_PRIORITY - FIELD_TX_TIMER == rom::PRIORITY - rom::TX_TIMER);
    return static_cast<std::size_t>(k - FIELD_TX_TIMER + rom::TX_TIMER);
}

// Field k's value in the colours in force, k = 0..11.
void drawField(program::Program& p, int k);
// The value text of switch field k = 6..10.
void drawSwitch(program::Program& p, int k);
// Field k's value in highlight or normal colours; both leave normal colours and the
// screen below the title bar as the window.
void highlightField(program::Program& p, int k);
void unhighlightField(program::Program& p, int k);
// The open CH NO. choice: "[%2d]" of the channel number.
void drawChNoChoice(program::Program& p);
// The CH IND value: "[%2d]" while its choice is open, else "%3d".
void drawChInd(program::Program& p);

// The channel screen's own window: everything below the title bar.
void useChannelWindow(program::Program& p);

}  // namespace channels
