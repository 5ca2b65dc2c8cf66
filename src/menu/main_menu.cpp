// Start-up, the main loop, the confirmation boxes and END.
#include "menu/main_menu.h"

#include <array>

#include "channels/channel_screen.h"
#include "link/read.h"
#include "link/transfer.h"
#include "platform/keys.h"
#include "menu/menu_screen.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "program/unsent_image.h"
#include "settings/settings_items.h"

namespace menu {

using namespace program;

using namespace platform;

namespace {

using Handler = void (*)(Program&);

// What Enter on an item does once the main loop's own refusal test has passed; the
// editors of items 1..8 make their own refusal tests.
constexpr std::array<Handler, MENU_ITEM_COUNT> HANDLERS = {
    settings::chooseFreqRange,
    settings::chooseChannelStep,
    settings::editBatterySave,
    settings::editTimeOutTimer,
    settings::editScanResume,
    settings::chooseScanSpeed,
    settings::editDwPause,
    settings::editNoToneDelay,
    settings::editAutoReset,
    channels::runChannelData,
    writerlink::transferImage,
    writerlink::readImage,
    nullptr,
};

// The last test takes CH_DATA, DATA_TRANSFER and DATA_READ as one run, so their item numbers must
// stay adjacent. All three need a chosen range; DATA READ compares the range in the writer's image
// with it. One stored channel is enough to refuse a change of range.
bool refusedByMainLoop(const ProgramState& s, int k) {
    if (k == ITEM_FREQ_RANGE) return s.storedChannelCount != 0;
    if (k >= ITEM_CH_DATA && k <= ITEM_DATA_READ) return !s.rangeChosen();
    return false;
}

}  // namespace

bool confirmBox(Program& p, int item) {
    Console& con = p.con;
    // The box covers rows 14 to 22, where the action labels stand, so the main screen has to be
    // redrawn after either answer.
    drawFramedBox(p, 22, 14, 56, 22, GREEN);
    useNormalColours(p);
    con.textMode();
    con.writeAt(24, 17, "   IF YOU ARE READY,   ");
    con.writeAt(
        24, 19,
        item == ITEM_DATA_TRANSFER ? "             PRESS RETURN. " : "          PRESS RETURN. ");
    // The prompt's 35 characters fill columns 22 to 56 exactly; a longer text would not fit the
    // row.
    con.window(22, 25, 56, 25);
    con.clearWindow();
    con.write("   PRESS ESCAPE KEY TO MAIN MENU.  ");
    // Other keys are read and dropped.
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) return true;
        if (key == KEY_ESC) return false;
    }
}

void actOnItem(Program& p, int k) {
    if (refusedByMainLoop(p.state, k)) {
        refusalBeep(p);
        return;
    }
    // END leaves before the table is used, because its entry there is null and must not be called.
    if (k == ITEM_END) {
        endProgram(p);
        return;
    }
    if ((k == ITEM_DATA_TRANSFER || k == ITEM_DATA_READ) && !confirmBox(p, k)) return;
    HANDLERS.at(static_cast<std::size_t>(k))(p);
}

void endProgram(Program& p) {
    clearScreen(p);
    p.con.write(" END OF JOB \n");
}

void startUp(Program& p) {
    clearScreen(p);
    rom::fillBlankImage(p.state.romImage);
    rom::presetNoTone(p.state.romImage);
    numberChannels(p.state);
    drawMainScreen(p);
    drawActionLabels(p);
    highlightItem(p, ITEM_FREQ_RANGE);
}

void startUpWithImage(Program& p, const rom::RomImage& image) {
    startUp(p);
    // Start-up comes first, so the image is accepted over blank data. It is then marked as kept,
    // as after a DATA READ.
    acceptImage(p.state, image);
    markImageKept(p.state);
    redrawMainScreen(p);
    highlightItem(p, ITEM_FREQ_RANGE);
}

int runMainMenu(Program& p, const rom::RomImage* loaded) {
    if (loaded != nullptr) {
        startUpWithImage(p, *loaded);
    } else {
        startUp(p);
    }
    int current = ITEM_FREQ_RANGE;
    for (;;) {
        highlightItem(p, current);
        current = navigateMenu(p, current);
        actOnItem(p, current);
        // END returns before the redraw, which would clear the closing message. After other items,
        // refused or cancelled ones included, the screen is rebuilt and the same item highlighted
        // again.
        if (current == ITEM_END) return 0;
        redrawMainScreen(p);
    }
}

}  // namespace menu
