// The road of one channel in a real terminal: V range, 5 kHz, CH DATA, Rx FREQ 150.0,
// CH STORE, and the stored-channel count beside CH DATA on the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::Key;
using e2e::TerminalSession;

constexpr int LIGHT_GREY = 7;

std::string imagePath() {
    return "/tmp/romwriter-chdata-" + std::to_string(getpid()) + ".rom";
}

TEST(ChannelDataEndToEnd, OneChannelFromEntryToTheMainMenu) {
    // --pace 0 paces the link alone: the CH STORE message still stands long enough to read.
    TerminalSession term{{"--image", imagePath(), "--pace", "0"}};
    ASSERT_TRUE(term.waitForText(28, 20, "[      END      ]")) << term.screen();

    // FREQ RANGE: V; the step stays 5 kHz.
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(25, 17, "  U   ")) << term.screen();
    term.press(Key::Right);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(20, 4, "  V   ")) << term.screen();
    ASSERT_TRUE(term.waitForText(45, 4, "  5   ")) << term.screen();

    // CH DATA, then Enter in the overview on CH NO. 1.
    term.press(Key::Down, 3);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
    ASSERT_TRUE(term.waitForText(42, 16, "   1")) << term.screen();
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
    ASSERT_TRUE(term.waitForText(30, 11, "  OFF")) << term.screen();
    term.settle();
    EXPECT_EQ(term.text(15, 8, 6), "CH NO.");
    EXPECT_EQ(term.text(44, 8, 6), "CH IND");
    EXPECT_EQ(term.text(30, 8, 4), "  1 ");
    EXPECT_EQ(term.text(60, 8, 4), "  1 ");
    EXPECT_EQ(term.text(60, 11, 8), " NOTONE ");
    EXPECT_EQ(term.text(22, 23, 35), "   PRESS ESCAPE KEY TO MAIN MENU . ");
    EXPECT_EQ(term.cell(30, 8).bg, LIGHT_GREY) << "the cursor starts on CH NO.";

    // Rx FREQ 150.0.
    term.press(Key::Right, 2);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(29, 11, "[         ]")) << term.screen();
    term.type("150.0");
    ASSERT_TRUE(term.waitForText(29, 11, "[150.0    ]")) << term.screen();
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(30, 11, "150.00000")) << term.screen();
    term.settle();
    EXPECT_EQ(term.cell(30, 11).bg, LIGHT_GREY);
    EXPECT_EQ(term.cell(38, 11).bg, LIGHT_GREY);
    EXPECT_EQ(term.text(30, 13, 9), "  OFF    ");
    EXPECT_EQ(term.text(30, 17, 7), "  OFF  ");

    // CH STORE: the message, then channel 2 with the cursor on CH NO.
    term.press(Key::Down, 4);
    term.press(Key::Right);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(28, 22, "END OF CH DATA STORE .")) << term.screen();
    ASSERT_TRUE(term.waitForText(30, 8, "  2 ")) << term.screen();
    ASSERT_TRUE(term.waitForText(28, 22, "                      ")) << term.screen();
    term.settle();
    EXPECT_EQ(term.text(30, 11, 9), "  OFF    ");
    EXPECT_EQ(term.cell(30, 8).bg, LIGHT_GREY);

    // Esc to the overview, now on channel 2; Esc to the main menu.
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(42, 16, "   2")) << term.screen();
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(28, 14, "[    CH DATA    ]")) << term.screen();
    ASSERT_TRUE(term.waitForText(46, 14, "   1  ")) << term.screen();
    // A stored channel locks the range: CH DATA, AUTO RESET, SCAN SPEED, BATTERY SAVE, ...
    term.press(Key::Up, 3);
    term.press(Key::Left, 2);
    term.press(Key::Enter);
    term.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(term.bells(), 1) << term.screen();
}

}  // namespace
