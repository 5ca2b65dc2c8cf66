// BATTERY SAVE and TIME OUT TIMER: the two editors with more than one time, moved
// between with Up and Down and set with Left and Right.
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

// BATTERY SAVE box, labels and value columns.
constexpr int BATTERY_BOX_BOTTOM = 22;
constexpr int BATTERY_LABEL_COLUMN = 25;
constexpr int BATTERY_FIRST_ROW = 16;  // rows 16, 18, 20
// Columns 42 to 45 give four cells, the width that "%4d" fills; a value of five digits would not
// fit the cleared area.
constexpr int BATTERY_VALUE_FROM = 42;
constexpr int BATTERY_VALUE_TO = 45;
constexpr const char* BATTERY_LABELS[3] = {
    "SAVE ON TIME           [msec]",
    "SAVE OFF TIME          [msec]",
    "RESUME TIME            [sec]",
};

using Limits = rom::TimeRule;
// The same order as BATTERY_LABELS and as the pointers in editBatterySave: one row index selects
// the label, the limits and the value, so a reordering has to be made in all three.
constexpr Limits BATTERY_LIMITS[3] = {SAVE_ON_TIME_RULE, SAVE_OFF_TIME_RULE, RESUME_TIME_RULE};

// TIME OUT TIMER box, labels and value columns.
constexpr int TIMEOUT_BOX_BOTTOM = 21;
constexpr int TIMEOUT_LABEL_COLUMN = 25;
// The gap is three rows here, so the positions are listed instead of being worked out as first row
// plus 2 * i.
constexpr int TIMEOUT_ROWS[2] = {16, 19};
constexpr int TIMEOUT_VALUE_FROM = 40;
constexpr int TIMEOUT_VALUE_TO = 43;
constexpr const char* TIMEOUT_LABELS[2] = {
    "Tx TIME               [min]",
    "Tx inh TIME           [sec]",
};
constexpr Limits TIMEOUT_LIMITS[2] = {TX_TIME_RULE, TX_INHIBIT_TIME_RULE};

// Clears the value area of one row in the row's colours; the value takes them.
void startValue(program::Program& p, int from, int to, int row, bool highlighted) {
    program::useColours(p, highlighted);
    // The window stays on this row's value cells after the return, and the callers print straight
    // away without placing the cursor themselves.
    p.con.window(from, row, to, row);
    p.con.clearWindow();
}

// One key of an Up/Down/Left/Right editor; returns true when a value or the row changed.
bool stepRows(int key, int& row, int rowCount, std::int16_t* const values[],
              const Limits limits[]) {
    // `row` must be within 0..rowCount - 1 on entry, since it indexes both arrays before any
    // check; the Up and Down cases keep it there.
    const Limits& l = limits[row];
    // A reference, so a step changes the caller's stored value at once, not a copy.
    std::int16_t& v = *values[row];
    const std::int16_t before = v;
    switch (key) {
        case KEY_UP:
            // The rows do not wrap: Up on the first row, like Down on the last, changes nothing
            // and asks for no redraw.
            if (row == 0) return false;
            --row;
            return true;
        case KEY_DOWN:
            if (row == rowCount - 1) return false;
            ++row;
            return true;
        case KEY_RIGHT:
            v = stepUp(v, l.step, l.upper);
            // A step that leaves the value as it was returns false, which spares the caller a
            // redraw.
            return v != before;
        case KEY_LEFT:
            v = stepDown(v, l.step, l.lower);
            return v != before;
        default:
            return false;
    }
}

}  // namespace

// Repaints all three values even when only the highlight moved, because the row just left must
// lose its highlight. With `row` 1, the value on screen row 18 is highlighted and those on 16 and
// 20 are normal.
void drawBatterySaveValues(program::Program& p, int row, int onTime, int offTime, int resumeTime) {
    const int values[3] = {onTime, offTime, resumeTime};
    for (int i = 0; i < 3; ++i) {
        startValue(p, BATTERY_VALUE_FROM, BATTERY_VALUE_TO, BATTERY_FIRST_ROW + 2 * i, i == row);
        p.con.print("%4d", values[i]);
    }
    // With `row` 2 the last value drawn is the highlighted one, so its colours would otherwise
    // carry over to later output.
    program::useNormalColours(p);
}

// Left and Right change WorkValues directly, while the ROM image is written once, after Enter. No
// key abandons the edit.
void editBatterySave(program::Program& p) {
    program::ProgramState& s = p.state;
    if (!s.rangeChosen()) {
        program::refusalBeep(p);
        return;
    }
    rom::RomImage& rom = s.romImage;
    if (program::chooseLabel(p, program::ITEM_BATTERY_SAVE, CHOICE_ON, OFF_ON_LABELS) ==
        CHOICE_OFF) {
        // The times stay in WorkValues for the next ON.
        writeBatterySave(rom, false, 0, 0, 0);
        return;
    }
    program::WorkValues& w = s.workValues;
    program::showKeyHelp(p, program::HELP_ROWS_OF_TIMES);
    program::drawFramedBox(p, 22, 14, 56, BATTERY_BOX_BOTTOM, GREEN);
    for (int i = 0; i < 3; ++i) {
        program::writeOnScreen(
            p, {BATTERY_LABEL_COLUMN, BATTERY_FIRST_ROW + 2 * i, BATTERY_LABELS[i]});
    }
    std::int16_t* const values[3] = {&w.saveOnTime(), &w.saveOffTime(), &w.resumeTime()};
    int row = 0;
    drawBatterySaveValues(p, row, w.saveOnTime(), w.saveOffTime(), w.resumeTime());
    // Keys that stepRows does not handle return false and are ignored; Enter alone ends the loop.
    for (int key = p.keys.readKey(); key != KEY_ENTER; key = p.keys.readKey()) {
        if (stepRows(key, row, 3, values, BATTERY_LIMITS)) {
            drawBatterySaveValues(p, row, w.saveOnTime(), w.saveOffTime(), w.resumeTime());
        }
    }
    writeBatterySave(rom, true, w.saveOnTime(), w.saveOffTime(), w.resumeTime());
}

// `txTime` counts tenths, so 85 is shown as " 8.5", while `txInhTime` is printed as a whole
// number.
void drawTimeOutValues(program::Program& p, int row, int txTime, int txInhTime) {
    startValue(p, TIMEOUT_VALUE_FROM, TIMEOUT_VALUE_TO, TIMEOUT_ROWS[0], row == 0);
    p.con.print("%4.1f", static_cast<double>(txTime) / 10.0);
    startValue(p, TIMEOUT_VALUE_FROM, TIMEOUT_VALUE_TO, TIMEOUT_ROWS[1], row == 1);
    p.con.print("%4d", txInhTime);
    program::useNormalColours(p);
}

// No on/off choice here: the time-out timer is always set.
void editTimeOutTimer(program::Program& p) {
    program::ProgramState& s = p.state;
    if (!s.rangeChosen()) {
        program::refusalBeep(p);
        return;
    }
    program::WorkValues& w = s.workValues;
    program::showKeyHelp(p, program::HELP_ROWS_OF_TIMES);
    program::drawFramedBox(p, 22, 14, 56, TIMEOUT_BOX_BOTTOM, GREEN);
    for (int i = 0; i < 2; ++i)
        program::writeOnScreen(p, {TIMEOUT_LABEL_COLUMN, TIMEOUT_ROWS[i], TIMEOUT_LABELS[i]});
    // Pointers into WorkValues in the order of TIMEOUT_LIMITS; the draw call in the loop therefore
    // reads the stepped values afresh.
    std::int16_t* const values[2] = {&w.txTime(), &w.txInhTime()};
    int row = 0;
    drawTimeOutValues(p, row, w.txTime(), w.txInhTime());
    for (int key = p.keys.readKey(); key != KEY_ENTER; key = p.keys.readKey()) {
        if (stepRows(key, row, 2, values, TIMEOUT_LIMITS)) {
            drawTimeOutValues(p, row, w.txTime(), w.txInhTime());
        }
    }
    // Runs even if no value was changed, so Enter alone still writes the current times to the
    // image.
    writeTimeOutTimer(s.romImage, w.txTime(), w.txInhTime());
    // The item's text is made from the first time only; the second is passed just to the image
    // writer.
    program::setValueText(s, program::ITEM_TIME_OUT_TIMER, tenthsText(w.txTime()));
}

}  // namespace settings
