// What each settings editor lets a technician choose: the grid and range of every time
// it steps, and the steps each frequency range offers. The editors step within these,
// and an imported profile is held to them.
#pragma once

#include <array>
#include <cstdint>

#include "rom/range.h"

namespace rom {

// A time the editor steps with Left and Right from lower to upper.
struct TimeRule {
    int step;
    int lower;
    int upper;
};

inline constexpr TimeRule SAVE_ON_TIME_RULE = {50, 50, 2000};        // ms
inline constexpr TimeRule SAVE_OFF_TIME_RULE = {50, 200, 2000};      // ms
inline constexpr TimeRule RESUME_TIME_RULE = {2, 0, 500};            // s
inline constexpr TimeRule TX_TIME_RULE = {5, 5, 85};                 // 0.1 min
inline constexpr TimeRule TX_INHIBIT_TIME_RULE = {2, 2, 500};        // s
inline constexpr TimeRule SCAN_RESUME_TIME_RULE = {2, 0, 100};       // 0.1 s
inline constexpr TimeRule PRI_DELAY_TIME_RULE = {1, 0, 250};         // 0.1 s
inline constexpr TimeRule NO_TONE_DELAY_TIME_RULE = {50, 50, 2000};  // ms
inline constexpr TimeRule AUTO_RESET_TIME_RULE = {2, 2, 30};         // s

// What a fresh program's editors hold, in their units, and what a range choice writes:
// the screens' work values, the restore's starting values and a profile's defaults.
struct EditorDefaults {
    std::int16_t saveOnTime;       // ms
    std::int16_t saveOffTime;      // ms
    std::int16_t resumeTime;       // s
    std::int16_t priDelayTime;     // 0.1 s
    std::int16_t txTime;           // 0.1 min
    std::int16_t txInhTime;        // s
    std::int16_t scanResumeTime;   // 0.1 s
    std::int16_t noToneDelayTime;  // ms, 0 = off
    std::int16_t autoResetTime;    // s, 0 = off
    int scanSpeedChoice;           // 50 ms
};
inline constexpr EditorDefaults EDITOR_DEFAULTS = {800, 200, 6, 100, 5, 6, 24, 0, 0, 2};

// True when the editor can reach the value: within its range and on its grid.
constexpr bool onEditorGrid(const TimeRule& rule, int value) {
    return value >= rule.lower && value <= rule.upper && (value - rule.lower) % rule.step == 0;
}

// True when the MINIMUM CH STEP box of the range offers the step.
bool rangeOffersStep(FreqRange range, ChannelStep step);

}  // namespace rom
