// The frequency, tone and switch fields of the CH DATA screen.
#include "channels/channel_entry.h"

#include <charconv>

#include "channels/channel_display.h"
#include "platform/keys.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "rom/channel_rules.h"
#include "rom/image.h"
#include "rom/synthesizer.h"
#include "rom/tones.h"

namespace channels {

using namespace rom;

using namespace platform;

namespace {

// Takes the operator's keys in the channel window into p.state.channelWork, the working record,
// and redraws the fields that change. A frequency passes through fixed steps: the box is read as
// text, the text becomes a number, the number is checked, the dividers are computed from it and
// then checked in turn. A refusal at either check shows the message and empties what depended on
// the entry. The tone ring and the switches write into the record at every arrow key, so Enter
// just ends their loops and there is no way back to the old value.
constexpr int BOX_COLUMN = 29;  // the opening bracket; the text starts one on
constexpr int MESSAGE_ROW = 22;
constexpr int BAR_ROW = 23;

constexpr int entryRow(int k) {
    return k == FIELD_RX_FREQ ? 11 : 13;
}

// Screen coordinates inside the channel window, which starts on row 2.
void writeOnChannelScreen(program::Program& p, int column, int row, const char* text) {
    // The window is selected anew because showBottomBar leaves the bar's own window active, and
    // writeAt counts from the current window. Screen row 22 becomes row 21 here.
    useChannelWindow(p);
    p.con.writeAt(column, row - 1, text);
}

void showBottomBar(program::Program& p, const char* text) {
    p.con.window(22, BAR_ROW, 56, BAR_ROW);
    p.con.clearToEol();
    p.con.print("%s", text);
}

// After the dividers of an accepted frequency: the rom rule on whether the record holds
// them (a search that found no pair has already said so and emptied the frequency).
bool dividersRefused(const program::Program& p, double f, std::int32_t divider,
                     std::int32_t reference) {
    // The pair is built reference first, the reverse of this function's parameter order.
    return f != 0.0 && checkDividers(f, {reference, divider}, synthesizerSettings(p.state)) !=
                           Verdict::ACCEPTED;
}

// Empties what hangs on the transmit frequency. The zero frequency also makes actOnField ignore
// Enter on Tx TONE and Tx TIMER, and the cleared timer does the same for Tx inh TIMER.
void dropTransmitFrequency(program::Program& p) {
    ChannelWork& w = p.state.channelWork;
    w.txFrequency = 0.0;
    w.txToneCode = rom::NO_TONE_CODE;
    w.txTone = 0.0;
    drawField(p, FIELD_TX_TONE);
    w.channelSwitch[TX_TIMER] = 0;
    w.channelSwitch[TX_INHIBIT_TIMER] = 0;
    drawField(p, FIELD_TX_TIMER);
    drawField(p, FIELD_TX_INHIBIT_TIMER);
}

// The dividers of a half on f by the rom rule; the 2.5 kHz search runs while the bar says
// to wait.
DividerPair dividersWithBar(program::Program& p, double f, bool receive) {
    const rom::SynthesizerSettings synth = synthesizerSettings(p.state);
    if (!dividersPerChannel(synth.step)) return halfDividers(f, receive, synth);
    program::useHighlightColours(p);
    showBottomBar(p, "          WAIT A MOMENT           ");
    const DividerPair pair = halfDividers(f, receive, synth);
    // A main divider of 0 means the search found no pair. The message must stand for its pause
    // before the usual bar text overwrites it.
    if (pair.main == 0) {
        p.con.window(16, BAR_ROW, 50, BAR_ROW);
        p.con.clearToEol();
        p.con.print("\t\tDATA MISTAKE            ");
        messagePause(p);
    }
    showBottomBar(p, "   PRESS ESCAPE KEY TO MAIN MENU .  ");
    program::useNormalColours(p);
    // Callers go on drawing in the channel window, so window and colours are put back after the
    // last bar text.
    useChannelWindow(p);
    return pair;
}

// The dividers of the half just entered; with 2.5 kHz and no pair, no frequency.
void computeDividers(program::Program& p, bool receive) {
    ChannelWork& w = p.state.channelWork;
    // A reference into the record: setting it to 0.0 below empties the stored frequency itself,
    // which is how the accept functions learn that the search failed.
    double& frequency = receive ? w.rxFrequency : w.txFrequency;
    const DividerPair pair = dividersWithBar(p, frequency, receive);
    (receive ? w.rxDivider : w.txDivider) = pair.main;
    // For other steps the record's reference divider and the frequency stay as they were.
    if (!dividersPerChannel(p.state.stepIndex)) return;
    if (pair.main == 0) frequency = 0.0;
    (receive ? w.rxReference : w.txReference) = pair.reference;
}

}  // namespace

// Scans to the first character that cannot belong to the number and converts what stands before
// it. "12.3.4" stops at the second point and gives 12.3; blanks or a lone point give 0.0.
double entryTextValue(const FreqText& text) {
    int end = 0;
    bool point = false;
    bool digit = false;
    for (; end < FREQ_TEXT_LENGTH; ++end) {
        const char c = text.at(static_cast<std::size_t>(end));
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) return 0.0;
    double value = 0.0;
    // from_chars reads the C locale's point whatever locale the terminal set up.
    std::from_chars(text.data(), text.data() + end, value);
    return value;
}

void messagePause(program::Program& p) {
    for (int i = 0; i < 9; ++i) p.pauses.longPause();
}

void enterFrequencyText(program::Program& p, int k) {
    Console& con = p.con;
    unhighlightField(p, k);
    FreqText& text =
        k == FIELD_RX_FREQ ? p.state.channelWork.rxFreqText : p.state.channelWork.txFreqText;
    // The old text is gone before the first key, so Enter at once leaves blanks, which both accept
    // functions recognise by the first character.
    text = blankFreqText();
    const int row = entryRow(k);
    writeOnChannelScreen(p, BOX_COLUMN, row, "[         ]");
    con.gotoxy(BOX_COLUMN + 1, row - 1);
    int n = 0;
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) break;
        if (key == KEY_BACKSPACE) {
            if (n > 0) {
                --n;
                // Writing the blank moves the cursor on, so it is placed twice. With four
                // characters typed, n drops to 3 and column 33 is blanked and then typed over.
                con.gotoxy(BOX_COLUMN + 1 + n, row - 1);
                con.put(' ');
                con.gotoxy(BOX_COLUMN + 1 + n, row - 1);
            }
        } else if ((key >= '0' && key <= '9') || key == '.') {
            if (n < FREQ_TEXT_LENGTH) {
                const char c = static_cast<char>(key);
                con.put(c);
                text.at(static_cast<std::size_t>(n)) = c;
                ++n;
            }
        }
    }
    // Backspace lowers n but leaves the character in the text. After "1455" and one Backspace, the
    // last 5 is still at index 3 until this loop blanks it.
    for (int i = n; i < FREQ_TEXT_LENGTH; ++i) text.at(static_cast<std::size_t>(i)) = ' ';
    writeOnChannelScreen(p, BOX_COLUMN, row, "           ");
}

// Blanks the text but not the number; emptying the frequency and its dependent fields is left to
// the caller.
void refuseFrequencyEntry(program::Program& p, FreqText& text) {
    program::useNormalColours(p);
    writeOnChannelScreen(p, 20, MESSAGE_ROW, "DATA MISTAKE");
    text = blankFreqText();
    messagePause(p);
    writeOnChannelScreen(p, 16, MESSAGE_ROW, "                              ");
}

void acceptRxFrequency(program::Program& p) {
    ChannelWork& w = p.state.channelWork;
    enterFrequencyText(p, FIELD_RX_FREQ);
    w.rxFrequency = entryTextValue(w.rxFreqText);
    w.rxUndefined = false;
    if (checkFrequencyValue(w.rxFrequency, p.state.stepIndex) != Verdict::ACCEPTED) {
        refuseFrequencyEntry(p, w.rxFreqText);
    } else {
        computeRxDivider(p);
        if (dividersRefused(p, w.rxFrequency, w.rxDivider, w.rxReference)) {
            refuseFrequencyEntry(p, w.rxFreqText);
        }
    }
    // Two kinds of failure meet here. A refusal leaves rxFrequency standing but blanks the text; a
    // failed divider search leaves the text but sets the frequency to 0.0. Either one empties the
    // whole record, the transmit half included.
    if (w.rxFrequency == 0.0 || w.rxFreqText[0] == ' ') clearChannel(p);
}

void acceptTxFrequency(program::Program& p) {
    ChannelWork& w = p.state.channelWork;
    enterFrequencyText(p, FIELD_TX_FREQ);
    w.txFrequency = entryTextValue(w.txFreqText);
    w.txUndefined = false;
    // Nothing typed: the channel transmits on its receive frequency.
    if (w.txFreqText[0] == ' ') w.txFrequency = w.rxFrequency;
    if (checkTransmitValue(w.txFrequency, p.state.stepIndex) != Verdict::ACCEPTED) {
        refuseFrequencyEntry(p, w.txFreqText);
        // Returning here keeps the dividers from being computed from a refused value.
        dropTransmitFrequency(p);
        return;
    }
    computeTxDivider(p);
    if (dividersRefused(p, w.txFrequency, w.txDivider, w.txReference)) {
        refuseFrequencyEntry(p, w.txFreqText);
        dropTransmitFrequency(p);
    }
}

void clearChannel(program::Program& p) {
    p.state.channelWork.empty();
    for (int k = FIELD_CH_IND; k <= FIELD_PRIORITY; ++k) drawField(p, k);
}

void chooseTone(program::Program& p, int k) {
    ChannelWork& w = p.state.channelWork;
    double& tone = k == FIELD_RX_TONE ? w.rxTone : w.txTone;
    // Shared with actOnField, which looks up the tone code by this row after the return.
    int& row = p.state.toneIndex;
    if (row < 0 || row >= TONE_ROWS) row = 0;
    // Set before the first key, so Enter at once still chooses this row.
    tone = CtcssToneTable.at(static_cast<std::size_t>(row));
    p.state.workValues.editState() = program::EDIT_CHOICE;
    unhighlightField(p, k);
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) break;
        // Left from row 0 adds TONE_ROWS - 1 and lands on the last row; a plain row - 1 would give
        // a negative remainder.
        if (key != KEY_LEFT && key != KEY_RIGHT) continue;
        // The rows form a ring: 67.0 ... 250.3, NOTONE, 67.0 ...
        row = key == KEY_LEFT ? (row + TONE_ROWS - 1) % TONE_ROWS : (row + 1) % TONE_ROWS;
        tone = CtcssToneTable.at(static_cast<std::size_t>(row));
        drawField(p, k);
    }
    p.state.workValues.editState() = program::EDIT_NONE;
}

void toggleSwitch(program::Program& p, int k) {
    std::int16_t& value = p.state.channelWork.channelSwitch.at(switchOfField(k));
    p.state.workValues.editState() = program::EDIT_CHOICE;
    unhighlightField(p, k);
    for (;;) {
        const int key = p.keys.readKey();
        if (key == KEY_ENTER) break;
        if (key != KEY_LEFT && key != KEY_RIGHT) continue;
        // Both arrows flip the switch, and the result is 0 or 1, which actOnField relies on when
        // it compares with 1.
        value = value == 0 ? 1 : 0;
        drawField(p, k);
    }
    p.state.workValues.editState() = program::EDIT_NONE;
}

void computeRxDivider(program::Program& p) {
    computeDividers(p, true);
}

void computeTxDivider(program::Program& p) {
    computeDividers(p, false);
}

}  // namespace channels
