// How the CH DATA fields draw their values: the normal, highlighted and open forms,
// and the texts for values a read image can hold but the screen cannot enter.
#include "channels/channel_display.h"

#include <gtest/gtest.h>

#include <functional>

#include "channel_screen_fixture.h"

namespace {

using namespace channel_testing;
using platform::BLACK;
using platform::LIGHT_GREY;
using rom::ChannelWork;

// Columns count from 1. For channel numbers, tones and switches the width includes the cells of
// the brackets, so closed and open forms are compared over the same cells. A frequency entry box
// is wider by one column on either side.
struct Area {
    int column, row, width;
};
// The value areas as the screen shows them.
constexpr Area AREAS[12] = {{30, 8, 4},  {60, 8, 4},  {30, 11, 9}, {60, 11, 8},
                            {30, 13, 9}, {60, 13, 8}, {30, 15, 7}, {60, 15, 7},
                            {30, 17, 7}, {60, 17, 7}, {30, 19, 7}, {60, 19, 7}};

TEST(FieldDisplay, ValueTexts) {
    struct Case {
        const char* name;
        // Index into AREAS: even fields stand in the left column, odd ones in the right. Fields 6
        // to 10 show channelSwitch[field - 6], so field 8 shows channelSwitch[2].
        int field;
        // 0 draws the closed form. The open forms here need 3 for a tone or switch and 2 for CH
        // IND.
        std::int16_t editState;
        std::function<void(ChannelWork&)> set;
        const char* expected;  // the whole value area
    };
    const Case cases[] = {
        {"receive off", 2, 0, [](ChannelWork&) {}, "  OFF    "},
        {"five decimals", 2, 0, [](ChannelWork& w) { w.rxFrequency = 145.0125; }, "145.01250"},
        {"below 100 MHz keeps the ninth column blank", 4, 0,
         [](ChannelWork& w) { w.txFrequency = 45.5; }, "45.50000 "},
        {"undefined receive from a read image", 2, 0, [](ChannelWork& w) { w.rxUndefined = true; },
         "UNDEFINED"},
        {"undefined transmit from a read image", 4, 0, [](ChannelWork& w) { w.txUndefined = true; },
         "UNDEFINED"},
        {"no tone", 3, 0, [](ChannelWork& w) { w.rxToneCode = 0xC0; }, " NOTONE "},
        {"tone", 5, 0,
         [](ChannelWork& w) {
             w.txTone = 67.0;
             w.txToneCode = 0xFC;
         },
         "  67.0  "},
        {"open tone", 3, 3,
         [](ChannelWork& w) {
             w.rxTone = 67.0;
             w.rxToneCode = 0xFC;
         },
         "[ 67.0] "},
        {"open no tone", 5, 3, [](ChannelWork& w) { w.txToneCode = 0xC0; }, "[NOTONE]"},
        {"code no tone row has", 3, 0, [](ChannelWork& w) { w.rxToneCode = 0x3F; }, " CODE3F "},
        {"250.3 Hz is code 0x00, a real tone", 5, 0,
         [](ChannelWork& w) {
             // Code 0x00 must not be taken for an absent tone: that is 0xC0, so a test of the code
             // against zero would lose 250.3 Hz.
             w.txTone = 250.3;
             w.txToneCode = 0x00;
         },
         " 250.3  "},
        {"switch off", 6, 0, [](ChannelWork&) {}, "  OFF  "},
        {"switch on", 8, 0, [](ChannelWork& w) { w.channelSwitch[2] = 1; }, "  ON   "},
        {"open switch off", 9, 3, [](ChannelWork&) {}, "[ OFF ]"},
        {"open switch on", 10, 3, [](ChannelWork& w) { w.channelSwitch[4] = 1; }, "[ ON  ]"},
        {"CH STORE has no value", 11, 0, [](ChannelWork&) {}, "       "},
        {"CH NO.", 0, 0, [](ChannelWork&) {}, "  5 "},
        {"CH IND", 1, 0, [](ChannelWork&) {}, " 42 "},
        {"open CH IND", 1, 2, [](ChannelWork&) {}, "[42]"},
    };
    for (const Case& c : cases) {
        ChannelScreen t;
        // Both codes start as no tone because 0x00 already means 250.3 Hz. The case's own setter
        // runs afterwards and can override them.
        t.work().rxToneCode = t.work().txToneCode = 0xC0;
        c.set(t.work());
        // The channel index counts from 0 and the screen from 1, so 4 is drawn as "  5 ". The CH
        // IND value is drawn as it stands, 42 as 42.
        t.state.workValues.currentChannel() = 4;
        t.state.workValues.chIndEdit() = 42;
        t.state.workValues.editState() = c.editState;
        channels::unhighlightField(t.prog, c.field);
        const Area& a = AREAS[c.field];
        EXPECT_EQ(t.text(a.column, a.row, a.width), c.expected) << c.name;
    }
}

TEST(FieldDisplay, HighlightCoversTheWholeArea) {
    for (int field = 0; field < 12; ++field) {
        ChannelScreen t;
        t.work().rxToneCode = t.work().txToneCode = 0xC0;
        channels::highlightField(t.prog, field);
        const Area& a = AREAS[field];
        EXPECT_TRUE(t.coloured(a.column, a.row, a.width, BLACK, LIGHT_GREY)) << field;
        // The cell just past the area must keep its normal colours, which catches a highlight
        // drawn one column too wide.
        EXPECT_TRUE(t.coloured(a.column + a.width, a.row, 1, LIGHT_GREY, BLACK)) << field;
        channels::unhighlightField(t.prog, field);
        EXPECT_TRUE(t.coloured(a.column, a.row, a.width, LIGHT_GREY, BLACK)) << field;
    }
}

TEST(FieldDisplay, ChNoDrawsNothingWhileAChoiceIsOpen) {
    for (std::int16_t open : {std::int16_t{1}, std::int16_t{2}}) {
        ChannelScreen t;
        t.state.workValues.currentChannel() = 6;
        // The choice is drawn in state 1 first, so that brackets stand on the screen before the
        // highlight is tried in either open state.
        t.state.workValues.editState() = 1;
        channels::drawChNoChoice(t.prog);
        t.state.workValues.editState() = open;
        channels::highlightField(t.prog, 0);
        // Index 6 shows as 7. A redraw in the closed form would replace the brackets with "  7 "
        // and turn the cells black on grey.
        EXPECT_EQ(t.text(30, 8, 4), "[ 7]") << open;
        EXPECT_TRUE(t.coloured(30, 8, 4, LIGHT_GREY, BLACK)) << open;
    }
}

}  // namespace
