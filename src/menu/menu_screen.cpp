// The main menu's action labels, its highlight and its navigation table.
#include "menu/menu_screen.h"

#include <array>

#include "platform/keys.h"
#include "program/screen.h"

namespace menu {

using namespace program;

using namespace platform;

namespace {

// Column, row and text: each label is 17 characters wide, so all four cover columns 28 to 44, on
// every second row.
constexpr std::array<Label, 4> ACTION_LABELS = {{
    {28, 14, "[    CH DATA    ]"},
    {28, 16, "[ DATA TRANSFER ]"},
    {28, 18, "[   DATA READ   ]"},
    {28, 20, "[      END      ]"},
}};

// The item each cursor key moves the highlight to: the settings are a grid of three
// columns, the actions a column under the middle one; the menu does not wrap.
struct Neighbours {
    // An item that names itself as a neighbour marks an edge: that key does nothing there.
    MenuItem up, down, left, right;
};
// Rows are indexed by item number, so they must keep the order of the items and of the handler
// table. Left and right follow that order across row ends: right from BATTERY_SAVE goes to
// TIME_OUT_TIMER, the start of the next row. Up from CH_DATA goes to AUTO_RESET, even when
// DW_PAUSE led down to it.
constexpr std::array<Neighbours, MENU_ITEM_COUNT> MENU_NEIGHBOURS = {{
    {ITEM_FREQ_RANGE, ITEM_TIME_OUT_TIMER, ITEM_FREQ_RANGE, ITEM_CH_STEP},
    {ITEM_CH_STEP, ITEM_SCAN_RESUME, ITEM_FREQ_RANGE, ITEM_BATTERY_SAVE},
    {ITEM_BATTERY_SAVE, ITEM_SCAN_SPEED, ITEM_CH_STEP, ITEM_TIME_OUT_TIMER},
    {ITEM_FREQ_RANGE, ITEM_DW_PAUSE, ITEM_BATTERY_SAVE, ITEM_SCAN_RESUME},
    {ITEM_CH_STEP, ITEM_NO_TONE_DELAY, ITEM_TIME_OUT_TIMER, ITEM_SCAN_SPEED},
    {ITEM_BATTERY_SAVE, ITEM_AUTO_RESET, ITEM_SCAN_RESUME, ITEM_DW_PAUSE},
    {ITEM_TIME_OUT_TIMER, ITEM_CH_DATA, ITEM_SCAN_SPEED, ITEM_NO_TONE_DELAY},
    {ITEM_SCAN_RESUME, ITEM_CH_DATA, ITEM_DW_PAUSE, ITEM_AUTO_RESET},
    {ITEM_SCAN_SPEED, ITEM_CH_DATA, ITEM_NO_TONE_DELAY, ITEM_CH_DATA},
    {ITEM_AUTO_RESET, ITEM_DATA_TRANSFER, ITEM_AUTO_RESET, ITEM_DATA_TRANSFER},
    {ITEM_CH_DATA, ITEM_DATA_READ, ITEM_CH_DATA, ITEM_DATA_READ},
    {ITEM_DATA_TRANSFER, ITEM_END, ITEM_DATA_TRANSFER, ITEM_END},
    {ITEM_DATA_READ, ITEM_END, ITEM_DATA_READ, ITEM_END},
}};

// Redraws one item's value in place, in a window just as wide as the value field. The format pads
// on the left to six characters, so "12" gets four blanks before it; it does not shorten a longer
// text.
void drawItemValue(Program& p, int k, bool highlighted) {
    useColours(p, highlighted);
    Console& con = p.con;
    const int column = MenuItemColumn.at(k);
    const int row = MenuItemRow.at(k);
    con.window(column, row, column + rom::VALUE_TEXT_WIDTH - 1, row);
    con.clearWindow();
    con.print("%6s", p.state.valueText[k].data());
}

}  // namespace

void drawActionLabels(Program& p) {
    for (const Label& label : ACTION_LABELS) writeOnScreen(p, label);
}

// No highlight is drawn here; the caller adds it afterwards, since the clear removes the old one.
void redrawMainScreen(Program& p) {
    clearScreen(p);
    drawMenuValues(p);
    drawMainScreen(p);
    drawActionLabels(p);
}

void highlightItem(Program& p, int k) {
    drawItemValue(p, k, true);
}

void unhighlightItem(Program& p, int k) {
    drawItemValue(p, k, false);
}

int navigateMenu(Program& p, int k) {
    for (;;) {
        const int key = p.keys.readKey();
        // Looked up again for every key, because k changes as the highlight moves.
        const Neighbours& n = MENU_NEIGHBOURS.at(static_cast<std::size_t>(k));
        int next = k;
        switch (key) {
            case KEY_UP:
                next = n.up;
                break;
            case KEY_DOWN:
                next = n.down;
                break;
            case KEY_LEFT:
                next = n.left;
                break;
            case KEY_RIGHT:
                next = n.right;
                break;
            case KEY_ENTER:
                // Enter takes the highlight off before the item is acted on; runMainMenu puts it
                // back after its redraw.
                unhighlightItem(p, k);
                return k;
            default:
                break;
        }
        // Unknown keys and moves off an edge leave next equal to k, so nothing is redrawn.
        if (next != k) {
            unhighlightItem(p, k);
            highlightItem(p, next);
            k = next;
        }
    }
}

}  // namespace menu
