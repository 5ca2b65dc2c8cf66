// SCAN RESUME, SCAN SPEED, DW PAUSE, NO TONE DELAY and AUTO RESET: a choice, a single
// time set with Left and Right, or both.
#include "platform/keys.h"
#include "program/choice_selector.h"
#include "program/screen.h"
#include "rom/setting_rules.h"
#include "rom/settings_codes.h"
#include "settings/editors.h"
#include "settings/settings_items.h"

namespace settings {

using namespace rom;

using namespace platform;
using rom::header::DW_PAUSE;
using rom::header::NO_TONE_DELAY;
using rom::header::PRI_DELAY;
using rom::header::SCAN_RESUME;
using rom::header::SCAN_SPEED_AUTO_RESET;

namespace {

// One time in a box of its own, stepped with Left and Right between its limits.
struct SingleValue {
    const char* label;
    int labelColumn;
    int valueColumn;
    bool tenths;  // shown as seconds with one decimal, else as a whole number
    rom::TimeRule rule;
    int headerByteOnDraw;  // the byte that follows the value as it is drawn, or -1
};

constexpr int ENTRY_ROW = 17;

constexpr SingleValue SCAN_RESUME_ENTRY = {"SCAN RESUME TIME      [sec]", 26,         43, true,
                                           SCAN_RESUME_TIME_RULE,         SCAN_RESUME};
constexpr SingleValue PRI_DELAY_ENTRY = {"PRI DELAY TIME        [sec]", 25,       42, true,
                                         PRI_DELAY_TIME_RULE,           PRI_DELAY};
constexpr SingleValue NO_TONE_DELAY_ENTRY = {"NO TONE DELAY TIME      [msec]", 25, 44, false,
                                             NO_TONE_DELAY_TIME_RULE,          -1};
constexpr SingleValue AUTO_RESET_ENTRY = {"AUTO RESET TIME        [sec]", 25, 42, false,
                                          AUTO_RESET_TIME_RULE,           -1};

void drawSingleValue(program::Program& p, const SingleValue& e, std::int16_t value) {
    p.con.textColor(LIGHT_GREY);
    p.con.textBackground(BLACK);
    p.con.window(e.valueColumn, ENTRY_ROW, e.valueColumn + 3, ENTRY_ROW);
    p.con.clearWindow();
    if (e.tenths) {
        p.con.print("%4.1f", static_cast<double>(value) / 10.0);
    } else {
        p.con.print("%4d", value);
    }
    if (e.headerByteOnDraw >= 0) {
        p.state.romImage.headerByte(e.headerByteOnDraw) = static_cast<std::uint8_t>(value);
    }
}

// Runs until Enter; the value in its WorkValues slot is the result.
void runSingleValueEntry(program::Program& p, const SingleValue& e, std::int16_t& value) {
    program::showKeyHelp(p, 2);
    program::drawFramedBox(p, 22, 14, 56, 20, GREEN);
    writeAt(p, e.labelColumn, ENTRY_ROW, e.label);
    drawSingleValue(p, e, value);
    for (int key = p.keys.readKey(); key != KEY_ENTER; key = p.keys.readKey()) {
        const std::int16_t before = value;
        if (key == KEY_RIGHT) value = stepUp(value, e.rule.step, e.rule.upper);
        if (key == KEY_LEFT) value = stepDown(value, e.rule.step, e.rule.lower);
        if (value != before) drawSingleValue(p, e, value);
    }
}

bool refuseWithoutRange(program::Program& p) {
    if (p.state.rangeChosen()) return false;
    program::refusalBeep(p);
    return true;
}

}  // namespace

void editScanResume(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.scanResumeTime();
    runSingleValueEntry(p, SCAN_RESUME_ENTRY, time);
    program::setValueText(p.state, program::ITEM_SCAN_RESUME, tenthsText(time));
}

void chooseScanSpeed(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    const int choice = program::chooseLabel(p, program::ITEM_SCAN_SPEED, 3, SCAN_SPEED_LABELS);
    std::uint8_t& byte9 = p.state.romImage.headerByte(SCAN_SPEED_AUTO_RESET);
    byte9 = withScanSpeed(byte9, choice);
}

// The delay is not shown on the main menu; PRICH keeps it for the next BUSYCH.
void editDwPause(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    rom::RomImage& rom = p.state.romImage;
    if (program::chooseLabel(p, program::ITEM_DW_PAUSE, 1, DW_PAUSE_LABELS) == 0) {
        rom.headerByte(DW_PAUSE) = DW_PAUSE_PRICH;
        rom.headerByte(PRI_DELAY) = 0;
        return;
    }
    rom.headerByte(DW_PAUSE) = DW_PAUSE_BUSYCH;
    runSingleValueEntry(p, PRI_DELAY_ENTRY, p.state.workValues.priDelayTime());
}

// OFF forgets the time, so the next ON starts again from 50 ms.
void editNoToneDelay(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.noToneDelayTime();
    if (program::chooseLabel(p, program::ITEM_NO_TONE_DELAY, 1, OFF_ON_LABELS) == 0) {
        time = 0;
    } else {
        if (time == 0) time = static_cast<std::int16_t>(NO_TONE_DELAY_TIME_RULE.lower);
        runSingleValueEntry(p, NO_TONE_DELAY_ENTRY, time);
    }
    p.state.romImage.headerByte(NO_TONE_DELAY) = timeCode(time);
}

// OFF forgets the time, so the next ON starts again from 2 s.
void editAutoReset(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.autoResetTime();
    if (program::chooseLabel(p, program::ITEM_AUTO_RESET, 1, OFF_ON_LABELS) == 0) {
        time = 0;
    } else {
        if (time == 0) time = static_cast<std::int16_t>(AUTO_RESET_TIME_RULE.lower);
        runSingleValueEntry(p, AUTO_RESET_ENTRY, time);
    }
    std::uint8_t& byte9 = p.state.romImage.headerByte(SCAN_SPEED_AUTO_RESET);
    byte9 = withAutoReset(byte9, time);
}

}  // namespace settings
