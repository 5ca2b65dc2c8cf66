// Drawing the values of the twelve CH DATA fields.
#include "channels/channel_display.h"

#include <array>
#include <cstdio>

#include "program/field_text.h"
#include "program/screen.h"
#include "rom/tones.h"

namespace channels {

using namespace rom;

using namespace platform;

namespace {

// Draws the value of a CH DATA field into its own one-row area of the console. drawField picks the
// area and the text by field number, taking the values from channelWork and the editing state from
// workValues, and leaves switches and CH IND to drawSwitch and drawChInd. Drawing narrows the
// console window to that area and leaves it so; highlightField and unhighlightField widen it
// again, while code that calls another draw function directly must call useChannelWindow itself.
struct ValueArea {
    int left, right, row;
};

// Where each field's value stands; under the cursor the whole area is highlighted.
constexpr std::array<ValueArea, FIELD_COUNT> VALUE_AREAS = {{
    {30, 33, 8},   // CH NO.
    {60, 63, 8},   // CH IND
    {30, 38, 11},  // Rx FREQ
    {60, 67, 11},  // Rx TONE
    {30, 38, 13},  // Tx FREQ
    {60, 67, 13},  // Tx TONE
    {30, 36, 15},  // Tx TIMER
    {60, 66, 15},  // Tx inh TIMER
    {30, 36, 17},  // BUSY LOCK OUT
    {60, 66, 17},  // CTCSS BUSY LOCK OUT
    {30, 36, 19},  // PRIORITY
    {60, 66, 19},  // CH STORE
}};

// An area is one row high, so its row serves as both top and bottom. The at() throws for k outside
// 0..11.
void openValueArea(Console& con, int k) {
    const ValueArea& a = VALUE_AREAS.at(static_cast<std::size_t>(k));
    con.window(a.left, a.row, a.right, a.row);
    con.clearWindow();
}

// Looks at the editing state alone, not at which field is open: a tone or switch field drawn
// during EDIT_CHOICE gets brackets whichever field the choice belongs to.
bool fieldOpen(const program::Program& p) {
    return p.state.workValues.editState() == program::EDIT_CHOICE;
}

void drawFrequency(Console& con, double frequency, bool undefined) {
    con.write(program::frequencyFieldText(frequency, undefined).data());
}

void drawTone(Console& con, double tone, std::uint16_t code, bool open) {
    if (open) {
        if (tone == 0.0) {
            con.write("[NOTONE]");
        } else {
            // 88.5 gives "[ 88.5]", seven characters in the eight columns 60..67.
            con.print("[%5.1f]", tone);
        }
        return;
    }
    con.write(program::toneFieldText(tone, code).data());
}

}  // namespace

void useChannelWindow(program::Program& p) {
    p.con.window(1, 2, SCREEN_COLUMNS, SCREEN_ROWS);
}

void drawField(program::Program& p, int k) {
    Console& con = p.con;
    const ChannelWork& w = p.state.channelWork;
    switch (k) {
        case FIELD_CH_NO:
            // While CH NO. or CH IND is open the bracketed number stays on screen.
            if (p.state.workValues.editState() != program::EDIT_NONE) return;
            openValueArea(con, k);
            // currentChannel counts from 0 and the screen from 1, so 0 is shown as 1.
            con.print("%3d", p.state.workValues.currentChannel() + 1);
            return;
        case FIELD_CH_IND:
            drawChInd(p);
            return;
        case FIELD_RX_FREQ:
            openValueArea(con, k);
            drawFrequency(con, w.rxFrequency, w.rxUndefined);
            return;
        case FIELD_TX_FREQ:
            openValueArea(con, k);
            drawFrequency(con, w.txFrequency, w.txUndefined);
            return;
        case FIELD_RX_TONE:
            openValueArea(con, k);
            drawTone(con, w.rxTone, w.rxToneCode, fieldOpen(p));
            return;
        case FIELD_TX_TONE:
            openValueArea(con, k);
            drawTone(con, w.txTone, w.txToneCode, fieldOpen(p));
            return;
        case FIELD_CH_STORE:
            openValueArea(con, k);
            con.write("      ");
            return;
        default:
            if (k >= FIELD_TX_TIMER && k <= FIELD_PRIORITY) drawSwitch(p, k);
            return;
    }
}

void drawSwitch(program::Program& p, int k) {
    if (k < FIELD_TX_TIMER || k > FIELD_PRIORITY) return;
    Console& con = p.con;
    openValueArea(con, k);
    const bool on = p.state.channelWork.channelSwitch.at(switchOfField(k)) != 0;
    if (fieldOpen(p)) {
        // Open and closed texts both put the word at the third column, so it does not move when
        // the brackets appear.
        con.write(on ? "[ ON  ]" : "[ OFF ]");
    } else {
        con.write(on ? "  ON  " : "  OFF ");
    }
}

void highlightField(program::Program& p, int k) {
    program::useHighlightColours(p);
    drawField(p, k);
    program::useNormalColours(p);
    useChannelWindow(p);
}

void unhighlightField(program::Program& p, int k) {
    program::useNormalColours(p);
    drawField(p, k);
    useChannelWindow(p);
}

void drawChNoChoice(program::Program& p) {
    openValueArea(p.con, FIELD_CH_NO);
    // Brackets are drawn without a test of the editing state, so the caller decides when the
    // choice is open; channel index 4 gives "[ 5]".
    p.con.print("[%2d]", p.state.workValues.currentChannel() + 1);
}

void drawChInd(program::Program& p) {
    openValueArea(p.con, FIELD_CH_IND);
    const int number = p.state.workValues.chIndEdit();
    // CH IND has an editing state of its own, so fieldOpen, which tests for EDIT_CHOICE, would not
    // do here.
    if (p.state.workValues.editState() == program::EDIT_CH_IND) {
        p.con.print("[%2d]", number);
    } else {
        p.con.print("%3d", number);
    }
}

}  // namespace channels
