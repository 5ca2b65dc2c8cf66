// SCAN RESUME, SCAN SPEED, DW PAUSE, NO TONE DELAY and AUTO RESET: a choice, a single
// time set with Left and Right, or both.
#include "app/choice_selector.h"
#include "app/handlers.h"
#include "app/screen.h"
#include "platform/keys.h"
#include "settings/editors.h"
#include "settings/encoding.h"

namespace settings {

using app::text6;
using namespace platform;
using image::header::DW_PAUSE;
using image::header::NO_TONE_DELAY;
using image::header::PRI_DELAY;
using image::header::SCAN_RESUME;
using image::header::SCAN_SPEED_AUTO_RESET;

namespace {

constexpr app::ChoiceLabels SCAN_SPEED_LABELS = {text6("  30  "), text6("  40  "), text6("  50  "),
                                                 text6(" 100  "), app::SIX_BLANKS};
constexpr app::ChoiceLabels DW_PAUSE_LABELS = {text6("PRICH "), text6("BUSYCH"), app::SIX_BLANKS,
                                               app::SIX_BLANKS, app::SIX_BLANKS};

// One time in a box of its own, stepped with Left and Right between its limits.
struct SingleValue {
    const char* label;
    int labelColumn;
    int valueColumn;
    bool tenths;  // shown as seconds with one decimal, else as a whole number
    int step, lower, upper;
    int headerByteOnDraw;  // the byte that follows the value as it is drawn, or -1
};

constexpr int ENTRY_ROW = 17;

constexpr SingleValue SCAN_RESUME_ENTRY = {
    "SCAN RESUME TIME      [sec]", 26, 43, true, 2, 0, 100, SCAN_RESUME};
constexpr SingleValue PRI_DELAY_ENTRY = {
    "PRI DELAY TIME        [sec]", 25, 42, true, 1, 0, 250, PRI_DELAY};
constexpr SingleValue NO_TONE_DELAY_ENTRY = {
    "NO TONE DELAY TIME      [msec]", 25, 44, false, 50, 50, 2000, -1};
constexpr SingleValue AUTO_RESET_ENTRY = {
    "AUTO RESET TIME        [sec]", 25, 42, false, 2, 2, 30, -1};

void drawSingleValue(app::Program& p, const SingleValue& e, std::int16_t value) {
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
void runSingleValueEntry(app::Program& p, const SingleValue& e, std::int16_t& value) {
    app::showKeyHelp(p, 2);
    app::drawFramedBox(p, 22, 14, 56, 20, GREEN);
    writeAt(p, e.labelColumn, ENTRY_ROW, e.label);
    drawSingleValue(p, e, value);
    for (int key = p.keys.readKey(); key != KEY_ENTER; key = p.keys.readKey()) {
        const std::int16_t before = value;
        if (key == KEY_RIGHT) value = stepUp(value, e.step, e.upper);
        if (key == KEY_LEFT) value = stepDown(value, e.step, e.lower);
        if (value != before) drawSingleValue(p, e, value);
    }
}

bool refuseWithoutRange(app::Program& p) {
    if (p.state.rangeChosen()) return false;
    app::refusalBeep(p);
    return true;
}

}  // namespace

void editScanResume(app::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.scanResumeTime();
    runSingleValueEntry(p, SCAN_RESUME_ENTRY, time);
    app::setValueText(p.state, app::ITEM_SCAN_RESUME, tenthsText(time));
}

void chooseScanSpeed(app::Program& p) {
    if (refuseWithoutRange(p)) return;
    const int choice = app::chooseLabel(p, app::ITEM_SCAN_SPEED, 3, SCAN_SPEED_LABELS);
    std::uint8_t& byte9 = p.state.romImage.headerByte(SCAN_SPEED_AUTO_RESET);
    byte9 = withScanSpeed(byte9, choice);
}

// The delay is not shown on the main menu; PRICH keeps it for the next BUSYCH.
void editDwPause(app::Program& p) {
    if (refuseWithoutRange(p)) return;
    image::RomImage& rom = p.state.romImage;
    if (app::chooseLabel(p, app::ITEM_DW_PAUSE, 1, DW_PAUSE_LABELS) == 0) {
        rom.headerByte(DW_PAUSE) = DW_PAUSE_PRICH;
        rom.headerByte(PRI_DELAY) = 0;
        return;
    }
    rom.headerByte(DW_PAUSE) = DW_PAUSE_BUSYCH;
    runSingleValueEntry(p, PRI_DELAY_ENTRY, p.state.workValues.priDelayTime());
}

// OFF forgets the time, so the next ON starts again from 50 ms.
void editNoToneDelay(app::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.noToneDelayTime();
    if (app::chooseLabel(p, app::ITEM_NO_TONE_DELAY, 1, ON_OFF_LABELS) == 0) {
        time = 0;
    } else {
        if (time == 0) time = 50;
        runSingleValueEntry(p, NO_TONE_DELAY_ENTRY, time);
    }
    p.state.romImage.headerByte(NO_TONE_DELAY) = timeCode(time);
}

// OFF forgets the time, so the next ON starts again from 2 s.
void editAutoReset(app::Program& p) {
    if (refuseWithoutRange(p)) return;
    std::int16_t& time = p.state.workValues.autoResetTime();
    if (app::chooseLabel(p, app::ITEM_AUTO_RESET, 1, ON_OFF_LABELS) == 0) {
        time = 0;
    } else {
        if (time == 0) time = 2;
        runSingleValueEntry(p, AUTO_RESET_ENTRY, time);
    }
    std::uint8_t& byte9 = p.state.romImage.headerByte(SCAN_SPEED_AUTO_RESET);
    byte9 = withAutoReset(byte9, time);
}

}  // namespace settings
