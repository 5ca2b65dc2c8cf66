// Everything the program keeps for one run, in one place: created at start-up,
// fixed in size, kept until END. Procedures take it explicitly so a test can build a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "rom/channel_step.h"
#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/setting_rules.h"
#include "rom/stream.h"
#include "rom/text.h"

namespace program {

using rom::SIX_BLANKS;
using rom::Text6;

// The main menu's thirteen items; ValueText k is the value shown beside item k (0..9).
enum MenuItem : int {
    ITEM_FREQ_RANGE = 0,
    ITEM_CH_STEP = 1,
    ITEM_BATTERY_SAVE = 2,
    ITEM_TIME_OUT_TIMER = 3,
    ITEM_SCAN_RESUME = 4,
    ITEM_SCAN_SPEED = 5,
    ITEM_DW_PAUSE = 6,
    ITEM_NO_TONE_DELAY = 7,
    ITEM_AUTO_RESET = 8,
    ITEM_CH_DATA = 9,
    ITEM_DATA_TRANSFER = 10,
    ITEM_DATA_READ = 11,
    ITEM_END = 12,
};

struct ValueText {
    std::array<Text6, 16> entry = [] {
        std::array<Text6, 16> e{};
        e.fill(SIX_BLANKS);
        return e;
    }();

    Text6& operator[](int k) { return entry.at(k); }
    const Text6& operator[](int k) const { return entry.at(k); }
};

// Thirteen signed 16-bit slots kept between editor calls; named accessors for each.
struct WorkValues {
    std::array<std::int16_t, 13> slot = {0,
                                         0,
                                         0,
                                         rom::EDITOR_DEFAULTS.saveOnTime,
                                         rom::EDITOR_DEFAULTS.saveOffTime,
                                         rom::EDITOR_DEFAULTS.resumeTime,
                                         rom::EDITOR_DEFAULTS.priDelayTime,
                                         rom::EDITOR_DEFAULTS.txTime,
                                         rom::EDITOR_DEFAULTS.txInhTime,
                                         rom::EDITOR_DEFAULTS.scanResumeTime,
                                         rom::EDITOR_DEFAULTS.noToneDelayTime,
                                         rom::EDITOR_DEFAULTS.autoResetTime,
                                         0};

    std::int16_t& currentChannel() { return slot[0]; }
    std::int16_t& chIndEdit() { return slot[1]; }
    std::int16_t& editState() { return slot[2]; }
    std::int16_t& saveOnTime() { return slot[3]; }        // ms
    std::int16_t& saveOffTime() { return slot[4]; }       // ms
    std::int16_t& resumeTime() { return slot[5]; }        // s
    std::int16_t& priDelayTime() { return slot[6]; }      // 0.1 s
    std::int16_t& txTime() { return slot[7]; }            // 0.1 min
    std::int16_t& txInhTime() { return slot[8]; }         // s
    std::int16_t& scanResumeTime() { return slot[9]; }    // 0.1 s
    std::int16_t& noToneDelayTime() { return slot[10]; }  // ms, 0 = off
    std::int16_t& autoResetTime() { return slot[11]; }    // s, 0 = off
    std::int16_t& twoBanks() { return slot[12]; }

    std::int16_t currentChannel() const { return slot[0]; }
    std::int16_t editState() const { return slot[2]; }
    std::int16_t saveOnTime() const { return slot[3]; }
    std::int16_t saveOffTime() const { return slot[4]; }
    std::int16_t resumeTime() const { return slot[5]; }
    std::int16_t priDelayTime() const { return slot[6]; }
    std::int16_t txTime() const { return slot[7]; }
    std::int16_t txInhTime() const { return slot[8]; }
    std::int16_t scanResumeTime() const { return slot[9]; }
    std::int16_t noToneDelayTime() const { return slot[10]; }
    std::int16_t autoResetTime() const { return slot[11]; }
    std::int16_t twoBanks() const { return slot[12]; }
};

// What editState holds.
enum EditState : std::int16_t { EDIT_NONE = 0, EDIT_CH_NO = 1, EDIT_CH_IND = 2, EDIT_CHOICE = 3 };

using rom::ChannelNumberTable;

struct ProgramState {
    rom::RomImage romImage{};
    ValueText valueText{};
    WorkValues workValues{};
    ChannelNumberTable channelNumberTable{};
    std::uint16_t storedChannelCount = 0;
    rom::ChannelStep stepIndex = rom::ChannelStep::KHZ_2_5;
    double ifFrequency = 0.0;  // MHz
    std::int16_t lowSideInjection = 0;
    std::int16_t dividerGap = 0;
    rom::ChannelWork channelWork{};
    int toneIndex = 0;
    rom::RomImage readBackImage{};
    rom::RxStream rxStream{};
    // The image as last read, loaded or sent (program/unsent_image.h): what END and a signal
    // compare the image in memory with before keeping it as unsent.
    rom::RomImage keptImage{};
    bool imageKept = false;

    bool rangeChosen() const {
        return std::memcmp(valueText[ITEM_FREQ_RANGE].data(), SIX_BLANKS.data(), 6) != 0;
    }
    bool twoBanks() const { return workValues.twoBanks() != 0; }
};

// Sets text entry k; the main loop's redraw shows it.
inline void setValueText(ProgramState& s, int k, const Text6& text) {
    s.valueText[k] = text;
}

// The start-up state: blank image, channels numbered 1..36.
void resetProgramState(ProgramState& s);
void numberChannels(ProgramState& s);

}  // namespace program
