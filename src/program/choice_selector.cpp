// The choice-field selector.
#include "program/choice_selector.h"

#include "platform/keys.h"
#include "program/screen.h"

namespace program {

using namespace rom;

using namespace platform;

namespace {
constexpr int CELL_ROW = 17;
// Cells are six columns wide and touch: cell 0 covers columns 25 to 30 and cell 4 columns 49 to
// 54, inside the box interior of 23 to 55.
constexpr int cellColumn(int i) {
    return 25 + 6 * i;
}

void drawCell(Program& p, int i, const ChoiceLabels& labels, bool highlighted) {
    useColours(p, highlighted);
    drawChoiceCell(p, i, labels);
}
}  // namespace

// Sets no colours first, so the caller picks them beforehand, as drawCell does.
void drawChoiceCell(Program& p, int i, const ChoiceLabels& labels) {
    Console& con = p.con;
    con.window(cellColumn(i), CELL_ROW, cellColumn(i) + 5, CELL_ROW);
    con.clearWindow();
    con.print("%6s", labels.at(static_cast<std::size_t>(i)).data());
    con.textColor(LIGHT_GREY);
}

int chooseLabel(Program& p, int item, int maxIndex, const ChoiceLabels& labels) {
    drawFramedBox(p, 22, 14, 56, 20, GREEN);
    // These two items show cells 2 to 4 whatever maxIndex is; a label above it is visible but the
    // cursor cannot reach it.
    if (item == ITEM_CH_STEP || item == ITEM_SCAN_SPEED) {
        for (int i = 2; i <= 4; ++i) drawCell(p, i, labels, false);
    }
    drawCell(p, 1, labels, false);
    drawCell(p, 0, labels, true);
    int current = 0;
    showKeyHelp(p, HELP_CHOICE);
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) {
            setValueText(p.state, item, labels.at(static_cast<std::size_t>(current)));
            return current;
        }
        // At either end next stays equal to current and nothing is redrawn; keys other than Enter,
        // Left and Right, Esc included, are ignored.
        int next = current;
        if (key == KEY_LEFT && current > 0) next = current - 1;
        if (key == KEY_RIGHT && current < maxIndex) next = current + 1;
        if (next != current) {
            drawCell(p, current, labels, false);
            drawCell(p, next, labels, true);
            current = next;
        }
    }
}

}  // namespace program
