// The pieces every screen is drawn from: the normal and highlight colours, labels, the main
// screen's labels and values (which CH DATA redraws too), the framed boxes, the key-help bar
// and the refusal beep. The menu's own highlight and keys are menu/'s.
#pragma once

#include <array>

#include "program/program.h"

namespace program {

inline constexpr int MENU_ITEM_COUNT = 13;
inline constexpr std::array<int, MENU_ITEM_COUNT> MenuItemRow = {4,  4,  4,  7,  7,  7, 10,
                                                                 10, 10, 14, 16, 18, 20};
inline constexpr std::array<int, MENU_ITEM_COUNT> MenuItemColumn = {20, 45, 68, 20, 45, 68, 20,
                                                                    45, 68, 46, 46, 46, 46};

// Light grey on black: everything that is not under the cursor.
void useNormalColours(Program& p);
// Black on light grey: the item, cell or value under the cursor.
void useHighlightColours(Program& p);
// The one or the other: whether the item, cell or value is under the cursor.
void useColours(Program& p, bool highlighted);

// A text at its place on the screen (1-based column and row).
struct Label {
    int column, row;
    const char* text;
};
// In normal colours; leaves the whole screen as the window.
void writeOnScreen(Program& p, const Label& label);

void drawMainScreen(Program& p);
// The whole screen as the window, cleared in light grey on black.
void clearScreen(Program& p);
// ValueText 0..9 beside their items, as the redraw after every item writes them.
void drawMenuValues(Program& p);

// The key-help bars on row 25, each for the kind of box that shows it.
enum KeyHelpBar : int {
    HELP_CHOICE = 0,      // a choice box: <-, -> select
    HELP_ROWS_OF_TIMES,   // BATTERY SAVE and TIME OUT TIMER: rows and values
    HELP_ONE_VALUE,       // one value stepped with <-, ->
    HELP_CHANNEL_SCREEN,  // CH DATA, left with Esc
};
// Any other value draws nothing.
void showKeyHelp(Program& p, KeyHelpBar v);
// Leaves the interior as the current window, background black.
void drawFramedBox(Program& p, int left, int top, int right, int bottom, int frameColour);
void refusalBeep(Program& p);

}  // namespace program
