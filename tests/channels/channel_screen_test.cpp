// The channel overview, the CH DATA screen and its editor loop on the virtual screen:
// field moves, which fields Enter opens, CH NO., CH IND, CH STORE and the way out.
#include "channels/channel_screen.h"

#include <gtest/gtest.h>

#include "channel_screen_fixture.h"
#include "rom/tones.h"

namespace {

using namespace channel_testing;
using platform::BLACK;
using platform::GREEN;
using platform::LIGHT_GREY;

// Plays scripted keys into the channel overview and the editor, then checks the cells left on the
// virtual screen, the program state and the stored bytes. Each case starts from a fresh
// ChannelScreen, so nothing carries over between cases. Image and number table are seeded before
// openEditor where a test wants them loaded, while values put into work() come after it, or the
// load would replace them. A look in a script takes a snapshot that at(n) reads back, counted from
// 0; calls made directly on the fixture see the state at the end of the script.
struct Spot {
    int column, row;
};
// The index is the field number used throughout: even numbers stand in the left column, odd ones
// in the right, two to a row. Field 6 is therefore at column 30, row 15, the Tx TIMER value, and
// field 11 is CH STORE.
constexpr Spot VALUE_STARTS[12] = {{30, 8},  {60, 8},  {30, 11}, {60, 11}, {30, 13}, {60, 13},
                                   {30, 15}, {60, 15}, {30, 17}, {60, 17}, {30, 19}, {60, 19}};

// The one field shown under the cursor, or -1 when none or several are.
int cursorField(const platform::Console& screen) {
    int found = -1;
    for (int f = 0; f < 12; ++f) {
        // One cell stands for the whole value: the first character is enough to tell black on grey
        // from the normal colours.
        const platform::Cell& c = screen.cell(VALUE_STARTS[f].column, VALUE_STARTS[f].row);
        if (c.fg == BLACK && c.bg == LIGHT_GREY) {
            // A second highlighted field makes the result -1, so a test that expects a field
            // number also proves that the field the cursor left was drawn back in normal colours.
            if (found >= 0) return -1;
            found = f;
        }
    }
    return found;
}

// A stored V-range 5 kHz channel: 150.0 MHz both ways, 88.5 Hz receive tone, BUSY LOCK OUT.
void storeSampleChannel(ChannelScreen& t, int c) {
    // Byte 8, 0x38, is the code of 88.5 Hz and byte 9, 0xC0, means no transmit tone. The last
    // byte, 0x09, is 0x01 for equal receive and transmit frequencies plus 0x08 for BUSY LOCK OUT.
    rom::writeRecord(t.state.romImage, c,
                     {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0x38, 0xC0, 0x7F, 0x09});
}

TEST(ChannelOverview, PicksAChannelWithWrap) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> keys;
        const char* chNo;
    } cases[] = {
        {"opens on the current channel", 4, {}, "   5 "},
        {"Left from 1 is 36", 0, key::Left, "  36 "},
        {"Right from 36 is 1", 35, key::Right, "   1 "},
        {"other keys do nothing", 2, seq({key::Up, key::Down, key::text("x")}), "   3 "},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.state.workValues.currentChannel() = static_cast<std::int16_t>(c.start);
        // Gives channel 36 a CH IND unlike its position, so a box that showed the table's number
        // as CH NO. would print 77 instead of 36.
        t.state.channelNumberTable[35] = 77;
        // No closing key is in the script, so the run ends when the keys do, with the box still
        // drawn for the checks below.
        t.runWith({c.keys}, channels::chooseChannel);
        EXPECT_EQ(t.text(42, 16, 5), c.chNo) << c.name;
        EXPECT_TRUE(t.coloured(42, 16, 5, BLACK, LIGHT_GREY)) << c.name;
    }
}

TEST(ChannelOverview, BoxLabelsAndValues) {
    ChannelScreen t;
    t.state.workValues.currentChannel() = 20;
    t.state.channelNumberTable[20] = 7;
    // The header byte counts channels from 1 while currentChannel() counts from 0, so 21 names the
    // channel at index 20.
    t.state.romImage.headerByte(rom::header::PRIORITY_CHANNEL) = 21;
    t.runWith({}, channels::chooseChannel);
    EXPECT_EQ(t.text(11, 25, 57), "<-, -> = SELECT  /  Enter = ESTABLISH  /  Esc = MAIN MENU");
    EXPECT_EQ(t.cell(22, 14).bg, GREEN);
    EXPECT_EQ(t.cell(56, 22).bg, GREEN);
    EXPECT_EQ(t.text(28, 16, 6), "CH NO.");
    EXPECT_EQ(t.text(28, 18, 6), "CH IND");
    EXPECT_EQ(t.text(28, 20, 3), "PRI");
    EXPECT_EQ(t.text(42, 18, 5), "   7 ");
    EXPECT_EQ(t.text(44, 20, 3), "ON ");
    for (int row : {16, 18, 20}) {
        EXPECT_TRUE(t.coloured(28, row, 3, LIGHT_GREY, BLACK)) << "label on row " << row;
    }
    EXPECT_TRUE(t.coloured(44, 20, 5, LIGHT_GREY, BLACK)) << "only CH NO. is highlighted";
    // PRI follows the header only: one channel on, its neighbours off.
    t.runWith({key::Right}, channels::chooseChannel);
    // Right moved to index 21, which is channel 22, and the header still names 21.
    EXPECT_EQ(t.text(44, 20, 3), "OFF");
    EXPECT_TRUE(t.coloured(42, 18, 5, LIGHT_GREY, BLACK));
}

TEST(ChannelOverview, EnterAndEscCloseIt) {
    for (int closing : {platform::KEY_ENTER, platform::KEY_ESC}) {
        ChannelScreen t;
        int result = -1;
        // Right comes first so that there is a moved choice to look at: from index 0 it goes to 1,
        // and Esc keeps that just as Enter does.
        t.runWith({key::Right, {closing}},
                  [&](program::Program& p) { result = channels::chooseChannel(p); });
        EXPECT_EQ(result, closing);
        EXPECT_EQ(t.state.workValues.currentChannel(), 1);
    }
}

TEST(ChannelScreenLayout, LabelsWhereTheFieldsAre) {
    ChannelScreen t;
    // Written before the editor opens, to show that drawing the screen does not clear row 1.
    t.console.gotoxy(1, 1);
    t.console.write("title");
    t.openEditor(2);
    const struct {
        int column, row;
        const char* text;
    } labels[] = {
        {11, 5, "CH DATA"},
        {15, 8, "CH NO."},
        {44, 8, "CH IND"},
        {15, 11, "Rx FREQ [MHz]"},
        {41, 11, "Rx TONE [Hz]"},
        {15, 13, "Tx FREQ [MHz]"},
        {41, 13, "Tx TONE [Hz]"},
        {15, 15, "Tx TIMER"},
        {41, 15, "Tx inh TIMER"},
        {15, 17, "BUSY LOCK OUT"},
        {41, 17, "CTCSS BUSY LOCK OUT"},
        {15, 19, "PRIORITY"},
        {41, 19, "CH STORE"},
        {22, 23, "   PRESS ESCAPE KEY TO MAIN MENU . "},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(t.text(l.column, l.row, static_cast<int>(std::string(l.text).size())), l.text)
            << l.text;
    }
    EXPECT_EQ(t.text(1, 1, 5), "title") << "the title row stays";
    EXPECT_TRUE(t.coloured(22, 23, 35, BLACK, LIGHT_GREY));
    // The highlighted bar is 35 cells wide, columns 22 to 56, so column 57 is the first cell that
    // must be normal again.
    EXPECT_TRUE(t.coloured(57, 23, 1, LIGHT_GREY, BLACK));
    // The loaded empty channel, cursor on CH NO.
    EXPECT_EQ(t.text(30, 8, 4), "  3 ");
    EXPECT_EQ(t.text(60, 8, 4), "  3 ");
    EXPECT_EQ(t.text(30, 11, 9), "  OFF    ");
    EXPECT_EQ(t.text(60, 13, 8), " NOTONE ");
    EXPECT_EQ(cursorField(t.console), 0);
}

// Left and Right step the field number by one and so run on across rows, as from 1 to 2; Up and
// Down step by two and stay in their column. A move that would leave 0 to 11 is dropped. The
// letters H, P, K and M act as Up, Down, Left and Right because they equal the second codes of
// those arrow keys.
TEST(ChannelEditor, CursorMovesAndStopsAtTheEdges) {
    struct Case {
        int from;
        std::vector<int> keys;
        int to;
    } cases[] = {
        {0, key::Up, 0},        {1, key::Up, 1},        {0, key::Left, 0},
        {11, key::Right, 11},   {10, key::Down, 10},    {11, key::Down, 11},
        {1, key::Right, 2},     {2, key::Left, 1},      {5, key::Up, 3},
        {4, key::Down, 6},      {9, key::Left, 8},      {0, key::text("H"), 0},
        {2, key::text("P"), 4}, {3, key::text("K"), 2}, {3, key::text("M"), 4},
        {6, key::text("x"), 6},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.openEditor();
        // The look between the two moves confirms the starting field, so a wrong toField cannot
        // pass for a wrong key.
        t.edit({toField(c.from), look, c.keys});
        ASSERT_EQ(cursorField(t.at(0).screen), c.from);
        EXPECT_EQ(cursorField(t.console), c.to) << "from " << c.from << " key " << c.keys.back();
    }
}

TEST(ChannelEditor, EnterOpensAFieldOnlyWhenItsConditionHolds) {
    enum Setup { EMPTY, RX_ONLY, RX_TX, RX_TX_TIMER };
    struct Case {
        const char* name;
        Setup setup;
        int field;
        bool opens;
    } cases[] = {
        {"Rx TONE without Rx FREQ", EMPTY, 3, false},
        {"Tx FREQ without Rx FREQ", EMPTY, 4, false},
        {"Tx TIMER without Rx FREQ", EMPTY, 6, false},
        {"BUSY LOCK OUT without Rx FREQ", EMPTY, 8, false},
        {"CTCSS BUSY LOCK OUT without Rx FREQ", EMPTY, 9, false},
        {"PRIORITY without Rx FREQ", EMPTY, 10, false},
        {"Rx TONE", RX_ONLY, 3, true},
        {"Tx FREQ", RX_ONLY, 4, true},
        {"Tx TONE without Tx FREQ", RX_ONLY, 5, false},
        {"Tx TIMER without Tx FREQ", RX_ONLY, 6, false},
        {"PRIORITY", RX_ONLY, 10, true},
        {"Tx TONE", RX_TX, 5, true},
        {"Tx TIMER", RX_TX, 6, true},
        {"Tx inh TIMER with Tx TIMER off", RX_TX, 7, false},
        {"Tx inh TIMER", RX_TX_TIMER, 7, true},
        {"Rx FREQ always", EMPTY, 2, true},
        {"CH IND always", EMPTY, 1, true},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.openEditor();
        // Set directly rather than typed, so the conditions are tested apart from frequency entry.
        if (c.setup != EMPTY) t.work().rxFrequency = 150.0;
        if (c.setup == RX_TX || c.setup == RX_TX_TIMER) t.work().txFrequency = 150.0;
        if (c.setup == RX_TX_TIMER) t.work().channelSwitch[0] = 1;
        // Kept to show that Enter on a closed field changes no switch either.
        const rom::ChannelWork before = t.work();
        t.edit({toField(c.field), key::Enter});
        // An opened field is still waiting for its own keys when the script ends.
        const bool waitingInBox = t.text(29, 11, 1) == "[" || t.text(29, 13, 1) == "[";
        // Two signs are needed: a choice field leaves editState() nonzero, while an open frequency
        // box is known by its bracket at column 29, one cell before the value on row 11 or 13.
        const bool opened = t.state.workValues.editState() != 0 || waitingInBox;
        EXPECT_EQ(opened, c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(cursorField(t.console), c.field) << c.name << ": only highlighted again";
            EXPECT_EQ(t.work().channelSwitch, before.channelSwitch) << c.name;
        }
    }
}

TEST(ChannelEditor, WhereEachToneFieldOpens) {
    ChannelScreen t;
    t.openEditor();
    t.work().rxFrequency = t.work().txFrequency = 150.0;
    // A leftover index that the first Rx choice must ignore; opening there would spoil the 67.0
    // expected in snapshot 0.
    t.state.toneIndex = 12;
    // Seven Rights lead from 67.0 to 88.5. The cursor stays on Rx TONE after a choice, so one Down
    // reaches field 5, Tx TONE, where a single Right from the carried-over 88.5 gives 91.5.
    t.edit({toField(3), key::Enter, look,                        // 0: Rx opened
            key::Enter, look,                                    // 1: 67.0 taken
            key::Enter, key::repeat(key::Right, 7), key::Enter,  // Rx 88.5
            key::Down, key::Enter, look,                         // 2: Tx opened
            key::Right, key::Enter, look,                        // 3: Tx 91.5 taken
            key::Enter, look});                                  // 4: Tx opened again
    // The Rx tone always opens on 67.0; Enter at once takes it.
    EXPECT_EQ(t.at(0).text(60, 11, 8), "[ 67.0] ");
    EXPECT_EQ(t.at(1).state.channelWork.rxTone, 67.0);
    EXPECT_EQ(t.at(1).state.channelWork.rxToneCode, 0xFC);
    EXPECT_EQ(t.at(1).text(60, 11, 8), "  67.0  ");
    // After 88.5 for Rx, Tx opens on 88.5 at once.
    EXPECT_EQ(t.at(2).state.channelWork.rxToneCode, 0x38);
    EXPECT_EQ(t.at(2).text(60, 13, 8), "[ 88.5] ");
    EXPECT_EQ(t.at(3).state.channelWork.txTone, 91.5);
    EXPECT_EQ(t.at(3).state.channelWork.txToneCode, 0xEC);
    // After a Tx choice the next Tx choice opens on 67.0.
    EXPECT_EQ(t.at(4).text(60, 13, 8), "[ 67.0] ");
}

TEST(ChannelEditor, TxTimerOffTurnsTxInhibitTimerOff) {
    ChannelScreen t;
    t.openEditor();
    t.work().rxFrequency = t.work().txFrequency = 150.0;
    // With two values either arrow switches to the other one, so Right turns Tx TIMER on here and
    // Left later turns it off.
    t.edit({toField(6), key::Enter, key::Right, key::Enter,  // Tx TIMER on
            key::Right, key::Enter, key::Left, key::Enter,   // Tx inh TIMER on
            look, key::Left, key::Enter, key::Left, key::Enter});
    EXPECT_EQ(t.at(0).state.channelWork.channelSwitch[1], 1);
    EXPECT_EQ(t.at(0).text(60, 15, 7), "  ON   ");
    EXPECT_EQ(t.work().channelSwitch[0], 0);
    // Cleared without its field being opened. Enter does not open Tx inh TIMER while Tx TIMER is
    // off, so a switch left on could not be reached to turn it off.
    EXPECT_EQ(t.work().channelSwitch[1], 0);
    EXPECT_EQ(t.text(60, 15, 7), "  OFF  ");
    EXPECT_EQ(cursorField(t.console), 6);
}

TEST(ChannelEditor, ChNoChoiceLoadsEachChannelAndDropsUnsavedEdits) {
    ChannelScreen t;
    storeSampleChannel(t, 0);
    t.state.channelNumberTable[35] = 50;
    t.openEditor(0);
    ASSERT_EQ(t.text(30, 11, 9), "150.00000");
    // Turn BUSY LOCK OUT off without storing, then step to 36 and back.
    t.edit({toField(8), key::Enter, key::Right, key::Enter, look,  // 0: edited
            key::repeat(key::Up, 4), key::Enter, key::Left, look,  // 1: on 36
            key::Esc, key::Up, key::Down, key::text("5"), look,    // 2: still open
            key::Right, key::Enter});
    EXPECT_EQ(t.at(0).state.channelWork.channelSwitch[2], 0);
    EXPECT_EQ(t.at(1).text(30, 8, 4), "[36]");
    EXPECT_EQ(t.at(1).text(60, 8, 4), " 50 ");
    EXPECT_EQ(t.at(1).text(30, 11, 9), "  OFF    ");
    EXPECT_EQ(t.at(2).state.workValues.currentChannel(), 35) << "only Left, Right, Enter act";
    // 1 is the open CH NO. choice: Esc inside it neither closes it nor leaves the editor.
    EXPECT_EQ(t.at(2).state.workValues.editState(), 1);
    EXPECT_EQ(t.at(2).text(30, 8, 4), "[36]");
    EXPECT_EQ(t.state.workValues.editState(), 0);
    EXPECT_EQ(t.text(30, 8, 4), "  1 ");
    EXPECT_EQ(cursorField(t.console), 0);
    EXPECT_EQ(t.text(30, 17, 7), "  ON   ") << "the stored BUSY LOCK OUT, not the edit";
    EXPECT_EQ(t.text(60, 11, 8), "  88.5  ");
    // Snapshot 0 had this switch at 0; coming back to channel 1 read the record again.
    EXPECT_EQ(t.work().channelSwitch[2], 1);
}

// Channels start with their own number as CH IND, so index 4 holds 5 and the one before it 4. One
// Left gives 4, which is taken; a second would give 3, below the channel before, and the result is
// the stored 5, not the last allowed 4.
TEST(ChannelEditor, ChIndChoice) {
    struct Case {
        const char* name;
        int channel;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"Right from 99 gives 0", 0, seq({key::repeat(key::Right, 98), key::Right}), 0},
        {"Left at 0 stays 0", 0, seq({key::Left, key::Left}), 0},
        {"the first channel takes any number", 0, key::repeat(key::Right, 40), 41},
        {"equal to the channel before is taken", 4, key::Left, 4},
        {"below the channel before is refused", 4, key::repeat(key::Left, 2), 5},
        {"Esc, Up and Down do nothing", 4, seq({key::Esc, key::Up, key::Down}), 5},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        t.openEditor(c.channel);
        t.edit({key::Right, key::Enter, c.keys, look, key::Enter});
        EXPECT_EQ(t.at(0).state.workValues.editState(), 2) << c.name;
        EXPECT_EQ(t.state.workValues.chIndEdit(), c.result) << c.name;
        EXPECT_EQ(t.state.workValues.editState(), 0) << c.name;
        // Pads to the four cells of the field: 5 becomes two blanks, the digit and a blank, 41 one
        // blank, both digits and a blank.
        const std::string shown = (c.result < 10 ? "  " : " ") + std::to_string(c.result) + " ";
        EXPECT_EQ(t.text(60, 8, 4), shown) << c.name;
        EXPECT_EQ(t.state.channelNumberTable[static_cast<std::size_t>(c.channel)], c.channel + 1)
            << c.name << ": only CH STORE writes the table";
    }
}

// A CH IND number chosen and not stored goes with the channel's other unstored edits:
// every key of an open CH NO. choice brings the stored number back, and CH STORE keeps it.
TEST(ChannelEditor, ChNoChoiceGivesBackTheStoredChInd) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    } cases[] = {
        {"Esc", key::Esc},
        {"Up", key::Up},
        {"a letter", key::text("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelScreen t;
        t.openEditor(4);
        // Three Rights raise CH IND from 5 to 8. Left then returns to CH NO., whose choice gets
        // one key that does not change the channel, and the snapshot is taken before Enter closes
        // it.
        t.edit({key::Right, key::Enter, key::repeat(key::Right, 3), key::Enter, look,  // 0: 8
                key::Left, key::Enter, c.keys, look,                                   // 1
                key::Enter, toField(channels::FIELD_CH_STORE), key::Enter});
        EXPECT_EQ(t.at(0).text(60, 8, 4), "  8 ");
        EXPECT_EQ(t.at(1).state.workValues.editState(), 1) << "the CH NO. choice is open";
        EXPECT_EQ(t.at(1).text(60, 8, 4), "  5 ");
        EXPECT_EQ(t.state.workValues.currentChannel(), 5) << "CH STORE went on";
        // Had the 8 survived, the store would have renumbered from here on and these two would
        // read 8 and 9.
        EXPECT_EQ(t.state.channelNumberTable[4], 5);
        EXPECT_EQ(t.state.channelNumberTable[5], 6);
    }
}

TEST(ChannelEditor, ChStoreOnChannel36GoesOnToChannel1) {
    ChannelScreen t;
    storeSampleChannel(t, 0);
    t.openEditor(35);
    // The cursor stays on Rx FREQ after the entry, so four Downs reach PRIORITY and Right reaches
    // CH STORE.
    t.edit({toField(2), key::Enter, entry("150.0"), key::repeat(key::Down, 4), key::Right,
            key::Enter});
    // Tx FREQ was never entered, so the transmit half holds the empty pattern 00 02 00 00, and the
    // last byte is 0 because the two frequencies are not equal.
    EXPECT_EQ(t.record(35), (rom::ChannelRecord{0x00, 0x01, 0x30, 0x8E, 0x00, 0x02, 0x00, 0x00,
                                                0xC0, 0xC0, 0x7F, 0x00}));
    EXPECT_EQ(t.state.workValues.twoBanks(), 1);
    // The message stood for the whole pause and is gone.
    ASSERT_EQ(t.snapshots.longPauses, 9);
    EXPECT_EQ(t.linkPauses.events, "") << "a message stands for the screen's pauses, not --pace";
    // The captured row counts from 0 and screen columns from 1, so position 21 is column 22.
    // Checking the first and last captures shows the message from the start of the pause to its
    // end.
    EXPECT_EQ(t.snapshots.row22.front().substr(21, 33), "      END OF CH DATA STORE .     ");
    EXPECT_EQ(t.snapshots.row22.back().substr(21, 33), "      END OF CH DATA STORE .     ");
    EXPECT_EQ(t.text(16, 22, 50), std::string(50, ' '));
    // On to channel 1, with its stored values and the cursor on CH NO.
    EXPECT_EQ(t.state.workValues.currentChannel(), 0);
    EXPECT_EQ(t.text(30, 8, 4), "  1 ");
    EXPECT_EQ(cursorField(t.console), 0);
    EXPECT_EQ(t.text(30, 11, 9), "150.00000");
    EXPECT_EQ(t.text(60, 19, 7), "       ");
    // CH STORE has no value text of its own, so a highlight left behind would be the one trace of
    // the cursor there.
    EXPECT_TRUE(t.coloured(60, 19, 7, LIGHT_GREY, BLACK));
}

TEST(ChannelEditor, EscLeavesTheImageAsItWas) {
    ChannelScreen t;
    storeSampleChannel(t, 3);
    t.openEditor(3);
    const rom::RomImage before = t.state.romImage;
    const auto numbersBefore = t.state.channelNumberTable;
    // Leaves both a new frequency and a new CH IND unstored before Esc, so the image and the
    // number table each have an edit that could leak into them.
    t.edit({toField(2), key::Enter, entry("160.0"), key::Up, key::Right, key::Enter, key::Right,
            key::Enter, key::Esc, key::Down});
    EXPECT_EQ(t.state.romImage, before);
    EXPECT_EQ(t.state.channelNumberTable, numbersBefore);
    EXPECT_EQ(cursorField(t.console), 1) << "the editor returned on Esc; Down was never read";
    // An arrow key is two codes, and both of Down's are still queued.
    EXPECT_EQ(t.keys.remaining(), 2u);
}

TEST(ChannelData, StoredChannelCountOnTheWayBack) {
    ChannelScreen t;
    // Starts from a count of 0 on screen, so the 1 expected below has to come from the store.
    t.state.valueText[9] = rom::text6("   0  ");
    t.runWith({key::Enter, toField(2), key::Enter, entry("150.0"), key::repeat(key::Down, 4),
               key::Right, key::Enter, key::Esc},
              channels::runChannelData);
    EXPECT_EQ(t.state.storedChannelCount, 1);
    EXPECT_EQ(std::string(rom::view(t.state.valueText[9])), "   1  ");
    // The overview is up again over the main screen, on the channel after the stored one.
    EXPECT_EQ(t.text(42, 16, 5), "   2 ");
    EXPECT_EQ(t.cell(22, 14).bg, GREEN);
    EXPECT_EQ(t.text(5, 4, 10), "FREQ RANGE");
    EXPECT_EQ(t.text(20, 4, 6), "  V   ");
    EXPECT_EQ(t.text(11, 5, 7), "       ") << "the CH DATA screen is gone";
    // Esc in the overview ends the item.
    t.keys.add(key::Esc);
    bool returned = false;
    t.runWith({}, [&](program::Program& p) {
        channels::runChannelData(p);
        // Reached only if runChannelData returns by itself; a run that merely used up its keys
        // would leave the flag false.
        returned = true;
    });
    EXPECT_TRUE(returned);
}

}  // namespace
