// The main screen every box opens over (title, setting labels, values), key help, boxes
// and the beep.
#include "program/screen.h"

namespace program {

using namespace rom;

using namespace platform;

namespace {

constexpr const char* TITLE = "ROM WRITER PROGRAM                        Ver 1.7";

// Labels have to stop short of the value columns in MenuItemColumn: "TIME OUT TIMER " fills
// columns 5 to 19 and its value starts at 20.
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

// from and to are screen columns on row 25. The text starts at the window's second column, so the
// first bar, 20 to 58, is 39 wide for 37 characters and a blank at each end.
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

}  // namespace

void useNormalColours(Program& p) {
    p.con.textColor(LIGHT_GREY);
    p.con.textBackground(BLACK);
}

void useHighlightColours(Program& p) {
    p.con.textColor(BLACK);
    p.con.textBackground(LIGHT_GREY);
}

void useColours(Program& p, bool highlighted) {
    if (highlighted) {
        useHighlightColours(p);
    } else {
        useNormalColours(p);
    }
}

// textMode comes first because writeAt counts from the current window, which may still be a box or
// a help bar.
void writeOnScreen(Program& p, const Label& label) {
    p.con.textMode();
    useNormalColours(p);
    p.con.writeAt(label.column, label.row, label.text);
}

// The cyan background is set before clearToEol so that the whole title row takes it; the labels
// then go back to normal colours. Values are left to drawMenuValues.
void drawMainScreen(Program& p) {
    Console& con = p.con;
    con.textMode();
    con.textBackground(CYAN);
    con.gotoxy(1, 1);
    con.clearToEol();
    con.textColor(BLACK);
    con.writeAt(30, 1, TITLE);
    for (const Label& label : SETTING_LABELS) writeOnScreen(p, label);
}

void clearScreen(Program& p) {
    useNormalColours(p);
    p.con.textMode();
    p.con.clearWindow();
}

// Uses the window and colours it finds, so the whole screen must be the window. The fixed width of
// six overwrites the old value completely.
void drawMenuValues(Program& p) {
    for (int k = 0; k <= ITEM_CH_DATA; ++k) {
        p.con.gotoxy(MenuItemColumn.at(k), MenuItemRow.at(k));
        p.con.print("%6s", p.state.valueText[k].data());
    }
}

void showKeyHelp(Program& p, KeyHelpBar v) {
    if (v < 0 || v >= static_cast<int>(KEY_HELP.size())) return;
    const KeyHelp& help = KEY_HELP.at(static_cast<std::size_t>(v));
    Console& con = p.con;
    useHighlightColours(p);
    con.window(help.from, 25, help.to, 25);
    con.clearWindow();
    con.writeAt(2, 1, help.text);
    // The background is still light grey and the window still row 25, so whoever draws next must
    // set both, as drawCell does.
    con.textColor(LIGHT_GREY);
}

// The frame is what remains of the first fill after the inside is cleared to black: 22,14 to 56,20
// leaves 23,15 to 55,19.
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
