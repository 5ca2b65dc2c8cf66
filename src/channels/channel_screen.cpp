// The channel overview, the CH DATA screen and the editor's key loop.
#include "channels/channel_screen.h"

#include <array>

#include "channels/channel_display.h"
#include "channels/channel_entry.h"
#include "channels/channel_store.h"
#include "platform/keys.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "rom/channel_rules.h"
#include "rom/tones.h"

namespace channels {

using namespace rom;

using namespace platform;

namespace {

using program::Label;

// Runs the channel editor as nested key loops. chooseChannel picks a slot on the overview, the CH
// DATA screen is drawn and loaded, and editChannel moves the highlight and passes Enter to
// actOnField, which starts the field's own loop. The loops share p.state: currentChannel is the
// slot index counted from 0, channelWork the record being edited and chIndEdit the CH IND number
// being edited. CH STORE hands these to storeChannel; picking another channel, or leaving with Esc
// and coming back, loads over unstored changes.
constexpr std::array<Label, 3> OVERVIEW_LABELS = {{
    {28, 16, "CH NO."},
    {28, 18, "CH IND"},
    {28, 20, "PRI"},
}};

// The frequency labels on rows 11 and 13 share their rows with the entry boxes of entryRow. They
// are 13 characters long from column 15, so they end at column 27, just short of the box at
// BOX_COLUMN, 29.
constexpr std::array<Label, 8> SCREEN_LABELS = {{
    {11, 5, "CH DATA"},
    {15, 8, "CH NO.                       CH IND   "},
    {15, 11, "Rx FREQ [MHz]             Rx TONE [Hz]"},
    {15, 13, "Tx FREQ [MHz]             Tx TONE [Hz]"},
    {15, 15, "Tx TIMER                  Tx inh TIMER"},
    {15, 17, "BUSY LOCK OUT             CTCSS BUSY LOCK OUT"},
    {15, 19, "PRIORITY"},
    {41, 19, "CH STORE"},
}};

// dividersWithBar writes the same text when its search ends, so a change here has to be made there
// too.
constexpr const char* ESCAPE_BAR = "   PRESS ESCAPE KEY TO MAIN MENU .  ";
constexpr const char* STORE_MESSAGE_BLANKS = "                              ";

// Leaves a cleared five-column window active, and the caller's next print lands in it. The values
// take three or four columns, so the last one stays free.
void drawOverviewCell(program::Program& p, int left, int row, bool highlighted) {
    program::useColours(p, highlighted);
    p.con.window(left, row, left + 4, row);
    p.con.clearWindow();
}

// The fields stand two to a row, in field order; the cursor keys stop at the edges
// (Left from a row's first field goes to the row above's last, as the order runs).
constexpr int FIELDS_PER_ROW = 2;
// Up from Rx TONE, field 3, gives field 1; Down from Tx FREQ, field 4, gives 6. A step outside the
// range returns f itself, which editChannel takes as no move.
int fieldNeighbour(int f, int key) {
    int next = f;
    if (key == KEY_UP) next = f - FIELDS_PER_ROW;
    if (key == KEY_DOWN) next = f + FIELDS_PER_ROW;
    if (key == KEY_LEFT) next = f - 1;
    if (key == KEY_RIGHT) next = f + 1;
    return next >= FIELD_CH_NO && next <= FIELD_CH_STORE ? next : f;
}

// The channels form a ring: slot 0 steps back to SLOT_COUNT - 1, and nextChannel closes it the
// other way.
int previousChannel(int c) {
    return c == 0 ? rom::SLOT_COUNT - 1 : c - 1;
}
int nextChannel(int c) {
    return c == rom::SLOT_COUNT - 1 ? 0 : c + 1;
}

// Returns a reference, so callers assign through it. The index counts from 0, and the overview
// shows it plus one.
std::int16_t& currentChannel(program::Program& p) {
    return p.state.workValues.currentChannel();
}

std::int16_t storedChIndOfCurrent(program::Program& p) {
    return static_cast<std::int16_t>(
        p.state.channelNumberTable.at(static_cast<std::size_t>(currentChannel(p))));
}

// Runs the Enter action of field f; a field whose condition does not hold ignores it.
void actOnField(program::Program& p, int f) {
    ChannelWork& w = p.state.channelWork;
    const bool hasRx = w.rxFrequency != 0.0;
    const bool hasTx = w.txFrequency != 0.0;
    switch (f) {
        case FIELD_CH_NO:
            chooseChannelNumber(p);
            break;
        case FIELD_CH_IND:
            chooseChIndNumber(p);
            break;
        case FIELD_RX_FREQ:
            acceptRxFrequency(p);
            break;
        case FIELD_RX_TONE:
            if (!hasRx) break;
            // The Rx ring opens on the first row whatever tone the channel had. The code is then
            // taken from the row chooseTone leaves, so both tone tables must keep the same row
            // order.
            p.state.toneIndex = 0;
            chooseTone(p, FIELD_RX_TONE);
            w.rxToneCode = ToneCodeTable.at(static_cast<std::size_t>(p.state.toneIndex));
            break;
        case FIELD_TX_FREQ:
            // A blank Tx entry copies the Rx frequency, so there has to be one first.
            if (hasRx) acceptTxFrequency(p);
            break;
        case FIELD_TX_TONE:
            // The Tx tone opens on the row last chosen for Rx, unless a Tx tone came since.
            if (!hasTx) break;
            chooseTone(p, FIELD_TX_TONE);
            w.txToneCode = ToneCodeTable.at(static_cast<std::size_t>(p.state.toneIndex));
            // If Rx was left on row 5, the first Tx choice opens on row 5 and a second one on row
            // 0.
            p.state.toneIndex = 0;
            break;
        case FIELD_TX_TIMER:
            if (!hasTx) break;
            toggleSwitch(p, FIELD_TX_TIMER);
            // The inhibit timer may not stay on without the Tx timer, and its own field ignores
            // Enter while that timer is off.
            if (w.channelSwitch[TX_TIMER] == 0) {
                w.channelSwitch[TX_INHIBIT_TIMER] = 0;
                drawField(p, FIELD_TX_INHIBIT_TIMER);
            }
            break;
        case FIELD_TX_INHIBIT_TIMER:
            if (w.channelSwitch[TX_TIMER] == 1) toggleSwitch(p, FIELD_TX_INHIBIT_TIMER);
            break;
        case FIELD_BUSY_LOCK_OUT:
        case FIELD_CTCSS_BUSY_LOCK_OUT:
        case FIELD_PRIORITY:
            if (hasRx) toggleSwitch(p, f);
            break;
        case FIELD_CH_STORE:
            storeAndGoOn(p);
            break;
        default:
            break;
    }
}

}  // namespace

void runChannelData(program::Program& p) {
    Console& con = p.con;
    for (;;) {
        if (chooseChannel(p) != KEY_ENTER) return;
        drawChannelScreen(p);
        // Loading comes after drawing, since drawChannelScreen clears the window that loadChannel
        // draws the fields into.
        loadChannel(p);
        editChannel(p);

        // CH STORE may have changed the slots, so the count is renewed before the menu values are
        // drawn again.
        recountStoredChannels(p.state);
        program::useNormalColours(p);
        useChannelWindow(p);
        con.clearWindow();
        program::drawMainScreen(p);
        program::drawMenuValues(p);
    }
}

// The arrows change currentChannel at once, so Esc leaves the last channel shown as the current
// one.
int chooseChannel(program::Program& p) {
    program::showKeyHelp(p, program::HELP_CHANNEL_SCREEN);
    program::drawFramedBox(p, 22, 14, 56, 22, GREEN);
    for (const Label& label : OVERVIEW_LABELS) program::writeOnScreen(p, label);
    drawOverviewValues(p);
    for (;;) {
        const int key = p.keys.readKey();
        switch (key) {
            case KEY_LEFT:
                currentChannel(p) = static_cast<std::int16_t>(previousChannel(currentChannel(p)));
                drawOverviewValues(p);
                break;
            case KEY_RIGHT:
                currentChannel(p) = static_cast<std::int16_t>(nextChannel(currentChannel(p)));
                drawOverviewValues(p);
                break;
            case KEY_ENTER:
            case KEY_ESC:
                return key;
            default:
                break;
        }
    }
}

void drawOverviewValues(program::Program& p) {
    Console& con = p.con;
    const int c = currentChannel(p);
    drawOverviewCell(p, 42, 16, true);
    con.print("%4d", c + 1);
    drawOverviewCell(p, 42, 18, false);
    con.print("%4d", static_cast<int>(storedChIndOfCurrent(p)));
    drawOverviewCell(p, 44, 20, false);
    // The header byte counts channels from 1: slot 0 matches a byte of 1, and a byte of 0 matches
    // no channel.
    const bool priority = p.state.romImage.headerByte(rom::header::PRIORITY_CHANNEL) == c + 1;
    con.write(priority ? "ON " : "OFF");
}

void drawChannelScreen(program::Program& p) {
    Console& con = p.con;
    program::useNormalColours(p);
    useChannelWindow(p);
    con.clearWindow();
    for (const Label& label : SCREEN_LABELS) program::writeOnScreen(p, label);
    program::useHighlightColours(p);
    con.window(22, 23, 56, 23);
    con.clearWindow();
    con.write(ESCAPE_BAR);
    // The bar has its own window and colours, so the channel window is selected again for the
    // field drawing that follows.
    program::useNormalColours(p);
    useChannelWindow(p);
}

void editChannel(program::Program& p) {
    // loadChannel ends with the highlight on CH NO., and f has to start on that same field.
    int f = FIELD_CH_NO;
    p.state.workValues.chIndEdit() = storedChIndOfCurrent(p);
    for (;;) {
        const int key = p.keys.readKey();
        int next = f;
        switch (key) {
            case KEY_UP:
            case KEY_DOWN:
            case KEY_LEFT:
            case KEY_RIGHT:
                next = fieldNeighbour(f, key);
                break;
            case KEY_ESC:
                return;
            case KEY_ENTER:
                actOnField(p, f);
                // storeAndGoOn loads the next channel, which moves the highlight to CH NO.; f must
                // follow, or the next arrow key would start from the wrong field.
                if (f == FIELD_CH_STORE) f = FIELD_CH_NO;
                // The field actions take the highlight off while they run, so it is put back here,
                // also when the field ignored Enter.
                highlightField(p, f);
                continue;
            default:
                continue;
        }
        if (next != f) {
            unhighlightField(p, f);
            highlightField(p, next);
            f = next;
        }
    }
}

void chooseChannelNumber(program::Program& p) {
    p.state.workValues.editState() = program::EDIT_CH_NO;
    program::useNormalColours(p);
    drawChNoChoice(p);
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) break;
        if (key == KEY_LEFT || key == KEY_RIGHT) {
            const int c = currentChannel(p);
            currentChannel(p) =
                static_cast<std::int16_t>(key == KEY_LEFT ? previousChannel(c) : nextChannel(c));
            program::useNormalColours(p);
            drawChNoChoice(p);
            // Whatever was changed and not stored is dropped here.
            loadChannel(p);
        }
        // Follows the channel just picked, so an unstored CH IND number is dropped along with the
        // record.
        p.state.workValues.chIndEdit() = storedChIndOfCurrent(p);
        drawChInd(p);
    }
    p.state.workValues.editState() = program::EDIT_NONE;
}

void chooseChIndNumber(program::Program& p) {
    // A reference to the shared value, so each arrow key changes chIndEdit itself, and
    // storeChannel later takes it from there.
    std::int16_t& number = p.state.workValues.chIndEdit();
    p.state.workValues.editState() = program::EDIT_CH_IND;
    program::useNormalColours(p);
    drawChInd(p);
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) break;
        if (key == KEY_LEFT) {
            if (number > 0) --number;
        } else if (key == KEY_RIGHT) {
            // The ends differ: Right goes from HIGHEST_CH_IND round to 0, while Left stops at 0.
            number = static_cast<std::int16_t>(number < HIGHEST_CH_IND ? number + 1 : 0);
        } else {
            continue;
        }
        drawChInd(p);
    }
    // A number below that of an earlier channel is refused without a message.
    if (checkChInd(number, currentChannel(p), p.state.channelNumberTable).verdict ==
        Verdict::CH_IND_BELOW_EARLIER) {
        // Goes back to the number in the table, not to the one that stood in the field when
        // editing began.
        number = storedChIndOfCurrent(p);
        drawChInd(p);
    }
    p.state.workValues.editState() = program::EDIT_NONE;
}

void storeAndGoOn(program::Program& p) {
    unhighlightField(p, FIELD_CH_STORE);
    storeChannel(p);
    // Must follow storeChannel, which writes to the slot of currentChannel. After the last channel
    // it goes on with the first.
    currentChannel(p) = static_cast<std::int16_t>(nextChannel(currentChannel(p)));
    messagePause(p);
    program::useNormalColours(p);
    useChannelWindow(p);
    // Row 21 counts from the window's top and is screen row 22, where the store message stands.
    p.con.writeAt(22, 21, STORE_MESSAGE_BLANKS);
    // Read after the store, because storing can renumber the channels that follow.
    p.state.workValues.chIndEdit() = storedChIndOfCurrent(p);
    loadChannel(p);
}

}  // namespace channels
