// SCAN RESUME, SCAN SPEED, DW PAUSE, NO TONE DELAY and AUTO RESET: a choice, a single
// time set with Left and Right, or both.
#include "platform/keys.h"
#include "program/choice_selector.h"
#include "program/screen.h"
#include "rom/setting_rules.h"
#include "rom/setting_writers.h"
#include "rom/settings_codes.h"
#include "settings/editors.h"
#include "settings/settings_items.h"

namespace settings {

using namespace rom;

using namespace platform;

namespace {

// One time in a box of its own, stepped with Left and Right between its limits.
struct SingleValue {
    const char* label;
    int labelColumn;
    int valueColumn;
    bool tenths;  // shown as seconds with one decimal, else as a whole number
    rom::TimeRule rule;
    void (*writeOnDraw)(rom::RomImage&, int);  // the bytes that follow the value as drawn
};

void writeBusychDelay(rom::RomImage& image, int tenthsS) {
    writeDwPause(image, true, tenthsS);
}

constexpr int ENTRY_ROW = 17;

constexpr SingleValue SCAN_RESUME_ENTRY = {
    "SCAN RESUME TIME      [sec]", 26, 43, true, SCAN_RESUME_TIME_RULE, writeScanResume};
constexpr SingleValue PRI_DELAY_ENTRY = {
    "PRI DELAY TIME        [sec]", 25, 42, true, PRI_DELAY_TIME_RULE, writeBusychDelay};
constexpr SingleValue NO_TONE_DELAY_ENTRY = {"NO TONE DELAY TIME      [msec]", 25,     44, false,
                                             NO_TONE_DELAY_TIME_RULE,          nullptr};
constexpr SingleValue AUTO_RESET_ENTRY = {"AUTO RESET TIME        [sec]", 25,     42, false,
                                          AUTO_RESET_TIME_RULE,           nullptr};

void drawSingleValue(program::Program& p, const SingleValue& e, std::int16_t value) {
    program::useNormalColours(p);
    p.con.window(e.valueColumn, ENTRY_ROW, e.valueColumn + 3, ENTRY_ROW);
    p.con.clearWindow();
    if (e.tenths) {
        p.con.print("%4.1f", static_cast<double>(value) / 10.0);
    } else {
        p.con.print("%4d", value);
    }
    if (e.writeOnDraw != nullptr) e.writeOnDraw(p.state.romImage, value);
}

// Runs until Enter; the value in its WorkValues slot is the result.
void runSingleValueEntry(program::Program& p, const SingleValue& e, std::int16_t& value) {
    program::showKeyHelp(p, program::HELP_ONE_VALUE);
    program::drawFramedBox(p, 22, 14, 56, 20, GREEN);
    program::writeOnScreen(p, {e.labelColumn, ENTRY_ROW, e.label});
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
    const int choice =
        program::chooseLabel(p, program::ITEM_SCAN_SPEED, SCAN_SPEED_COUNT - 1, SCAN_SPEED_LABELS);
    writeScanSpeed(p.state.romImage, choice);
}

// The delay is not shown on the main menu; PRICH keeps it for the next BUSYCH.
void editDwPause(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    rom::RomImage& rom = p.state.romImage;
    if (program::chooseLabel(p, program::ITEM_DW_PAUSE, CHOICE_BUSYCH, DW_PAUSE_LABELS) ==
        CHOICE_PRICH) {
        writeDwPause(rom, false, 0);
        return;
    }
    runSingleValueEntry(p, PRI_DELAY_ENTRY, p.state.workValues.priDelayTime());
}

// OFF forgets the time, so the next ON starts again from 50 ms.
void editNoToneDelay(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.noToneDelayTime();
    if (program::chooseLabel(p, program::ITEM_NO_TONE_DELAY, CHOICE_ON, OFF_ON_LABELS) ==
        CHOICE_OFF) {
        time = 0;
    } else {
        if (time == 0) time = static_cast<std::int16_t>(NO_TONE_DELAY_TIME_RULE.lower);
        runSingleValueEntry(p, NO_TONE_DELAY_ENTRY, time);
    }
    writeNoToneDelay(p.state.romImage, time);
}

// OFF forgets the time, so the next ON starts again from 2 s.
void editAutoReset(program::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.autoResetTime();
    if (program::chooseLabel(p, program::ITEM_AUTO_RESET, CHOICE_ON, OFF_ON_LABELS) == CHOICE_OFF) {
        time = 0;
    } else {
        if (time == 0) time = static_cast<std::int16_t>(AUTO_RESET_TIME_RULE.lower);
        runSingleValueEntry(p, AUTO_RESET_ENTRY, time);
    }
    writeAutoReset(p.state.romImage, time);
}

}  // namespace settings
