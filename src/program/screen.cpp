// The main screen, the menu highlight and its navigation, key help, boxes and the beep.
#include "program/screen.h"

#include "platform/keys.h"

namespace program {

using namespace rom;

using namespace platform;

namespace {

struct Label {
    int column, row;
    const char* text;
};

constexpr const char* TITLE = "ROM WRITER PROGRAM                        Ver 1.7";

// The redraw writes values before labels, so a label must end left of its value's column. "TIME
// OUT TIMER " takes 15 columns from 5 to 19, and its value starts at 20.
constexpr std::array<Label, 11> SETTING_LABELS = {{
    {5, 4, "FREQ RANGE "},
    {29, 4, "MINIMUM CH STEP"},
    {55, 4, "BATTERY SAVE "},
    {48, 5, "[KHz]"},
    {5, 7, "TIME OUT TIMER "},
    {29, 7, "SCAN RESUME "},
    {55, 7, "SCAN SPEED "},
    {22, 8, "[min]                     [sec]                  [msec]"},
    {5, 10, "DW PAUSE "},
    {29, 10, "NO TONE DELAY "},
    {55, 10, "AUTO RESET "},
}};

// Rows match MenuItemRow for items 9..12. Each label is 17 columns wide, 28 to 44, which leaves
// the highlight at column 46 clear.
constexpr std::array<Label, 4> ACTION_LABELS = {{
    {28, 14, "[    CH DATA    ]"},
    {28, 16, "[ DATA TRANSFER ]"},
    {28, 18, "[   DATA READ   ]"},
    {28, 20, "[      END      ]"},
}};

// First and last screen column of the bar, and its text. The bar is two columns wider than the
// text, for a blank at each end: 37 characters from column 20 need to = 20 + 37 + 1 = 58.
struct KeyHelp {
    int from, to;
    const char* text;
};

// In the order of KeyHelpBar.
constexpr std::array<KeyHelp, 4> KEY_HELP = {{
    {20, 58, "<-, -> = SELECT  /  Enter = ESTABLISH"},
    {10, 70, "UP,DOWN = SELECT / <-, -> = NEXT DATA  /  Enter = ESTABLISH"},
    {19, 60, "<-, -> = NEXT DATA  /  Enter = ESTABLISH"},
    {10, 68, "<-, -> = SELECT  /  Enter = ESTABLISH  /  Esc = MAIN MENU"},
}};

// The item each cursor key moves the highlight to: the settings are a grid of three
// columns, the actions a column under the middle one; the menu does not wrap.
struct Neighbours {
    // An item that names itself does not move for that key.
    MenuItem up, down, left, right;
};
// Indexed by item number, so the rows must keep the order of MenuItem. Left and Right step through
// the items in number order, even across grid rows: Right from BATTERY SAVE (2) goes to TIME OUT
// TIMER (3). Among the actions they do the same as Up and Down.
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

// Clearing a one-row window paints the whole field in the background colour before the text goes
// in. That small window stays current afterwards, so code that draws elsewhere must set its own
// window or call textMode first.
void drawItemValue(Program& p, int k, int background, int foreground) {
    Console& con = p.con;
    con.textBackground(background);
    const int column = MenuItemColumn.at(k);
    const int row = MenuItemRow.at(k);
    con.window(column, row, column + VALUE_TEXT_WIDTH - 1, row);
    con.clearWindow();
    con.textColor(foreground);
    con.print("%6s", p.state.valueText[k].data());
}

}  // namespace

// In a redraw the menu values are already on the screen, so nothing here may clear more than the
// title row.
void drawMainScreen(Program& p) {
    Console& con = p.con;
    con.textMode();
    con.textBackground(CYAN);
    con.gotoxy(1, 1);
    // Cyan is already the background, so this paints the full width of row 1 and not just the
    // cells under the title.
    con.clearToEol();
    con.textColor(BLACK);
    con.writeAt(30, 1, TITLE);
    con.textBackground(BLACK);
    con.textColor(LIGHT_GREY);
    for (const Label& label : SETTING_LABELS) {
        con.writeAt(label.column, label.row, label.text);
    }
}

void drawActionLabels(Program& p) {
    for (const Label& label : ACTION_LABELS) p.con.writeAt(label.column, label.row, label.text);
}

void clearScreen(Program& p) {
    Console& con = p.con;
    con.textColor(LIGHT_GREY);
    con.textBackground(BLACK);
    con.textMode();
    con.clearWindow();
}

// Sets no colours and no window: it relies on clearScreen for light grey on black and for
// positions that count from the screen's corner. Items 10..12 are actions and have no value to
// show.
void drawMenuValues(Program& p) {
    for (int k = 0; k <= ITEM_CH_DATA; ++k) {
        p.con.gotoxy(MenuItemColumn.at(k), MenuItemRow.at(k));
        p.con.print("%6s", p.state.valueText[k].data());
    }
}

void redrawMainScreen(Program& p) {
    clearScreen(p);
    drawMenuValues(p);
    drawMainScreen(p);
    drawActionLabels(p);
}

void highlightItem(Program& p, int k) {
    drawItemValue(p, k, LIGHT_GREY, BLACK);
}

void unhighlightItem(Program& p, int k) {
    drawItemValue(p, k, BLACK, LIGHT_GREY);
}

// `k` must be 0..12, and the caller highlights it first, since nothing is drawn until a key moves
// the bar. Enter is the only way out; it removes the highlight and returns the item.
int navigateMenu(Program& p, int k) {
    for (;;) {
        const int key = p.keys.readKey();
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
                unhighlightItem(p, k);
                return k;
            default:
                break;
        }
        // At an edge the neighbour is the item itself, as with Up on FREQ RANGE, and nothing is
        // redrawn.
        if (next != k) {
            unhighlightItem(p, k);
            highlightItem(p, next);
            k = next;
        }
    }
}

void showKeyHelp(Program& p, KeyHelpBar v) {
    if (v < 0 || v >= static_cast<int>(KEY_HELP.size())) return;
    const KeyHelp& help = KEY_HELP.at(static_cast<std::size_t>(v));
    Console& con = p.con;
    con.textBackground(LIGHT_GREY);
    con.textColor(BLACK);
    con.window(help.from, 25, help.to, 25);
    con.clearWindow();
    // Counted from the bar's own window, so the text starts one column right of help.from.
    con.writeAt(2, 1, help.text);
    // The background is still light grey and the bar is still the window, so the next drawing must
    // set both before it writes.
    con.textColor(LIGHT_GREY);
}

// The frame is what remains of the coloured box once its inside is painted black, one cell on each
// side. A box from 10,5 to 30,12 leaves an interior from 11,6 to 29,11, and later writes count
// from that corner. It must be at least three cells each way to have an interior.
void drawFramedBox(Program& p, int left, int top, int right, int bottom, int frameColour) {
    Console& con = p.con;
    con.textBackground(frameColour);
    con.window(left, top, right, bottom);
    con.clearWindow();
    con.textBackground(BLACK);
    con.window(left + 1, top + 1, right - 1, bottom - 1);
    con.clearWindow();
}

void refusalBeep(Program& p) {
    p.speaker.beep();
}

}  // namespace program
