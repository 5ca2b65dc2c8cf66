// A technician's whole working session, in the real program: a V radio with the 2.5 kHz
// step, every radio-wide setting changed, channels in both banks, DATA TRANSFER into an
// image file and END; then a fresh program reads the file back and shows the same
// settings and channels, and --dump lists them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::Key;
using e2e::mainMenuValues;
using e2e::TerminalSession;
using namespace std::chrono_literals;

bool onMainMenu(TerminalSession& term) {
    return term.waitForText(28, 20, "[      END      ]", 10s) &&
           term.waitForText(5, 4, "FREQ RANGE", 2s);
}

void chooseV(TerminalSession& term) {
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(25, 17, "  U     V   ")) << term.screen();
    term.press(Key::Right);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(20, 4, "  V   ")) << term.screen();
}

void typeFrequency(TerminalSession& term, const std::string& mhz) {
    term.press(Key::Enter);
    term.type(mhz);
    term.press(Key::Enter);
}

struct ImageFile {
    std::string path = "/tmp/romwriter-session-" + std::to_string(getpid()) + ".rom";
    ~ImageFile() { std::remove(path.c_str()); }
};

TEST(TechnicianSession, SettingsAndChannelsSurviveATransferAndAReadBack) {
    ImageFile image;
    std::array<std::string, 10> entered;
    {
        TerminalSession term({"--image", image.path, "--pace", "100"});
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        chooseV(term);

        const Key R = Key::Right, L = Key::Left, E = Key::Enter;
        term.press({R, E, E});           // MINIMUM CH STEP: 2.5 kHz, the first choice
        term.press({R, E, R, E, R, E});  // BATTERY SAVE ON, SAVE ON TIME one step up
        term.press({R, E, R, E});        // TIME OUT TIMER one step up
        term.press({R, E, R, E});        // SCAN RESUME one step up
        term.press({R, E, R, E});        // SCAN SPEED 40
        term.press({R, E, R, E, L, E});  // DW PAUSE BUSYCH with 9.9 s
        term.press({R, E, R, E, R, E});  // NO TONE DELAY ON at 100 ms
        term.press({R, E, R, E, R, E});  // AUTO RESET ON at 4 s
        ASSERT_TRUE(term.waitForText(68, 10, " ON   ")) << term.screen();
        term.settle();
        entered = mainMenuValues(term);
        EXPECT_EQ(entered[1], "2.5");
        EXPECT_EQ(entered[2], "ON");
        EXPECT_EQ(entered[3], "1.0");
        EXPECT_EQ(entered[4], "2.6");
        EXPECT_EQ(entered[5], "40");
        EXPECT_EQ(entered[6], "BUSYCH");

        // CH DATA: channel 1, a searched 2.5 kHz pair, Tx as Rx, Rx tone 71.9 Hz.
        term.press(Key::Right);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
        term.press(Key::Right, 2);
        typeFrequency(term, "150.0025");
        ASSERT_TRUE(term.waitForText(30, 11, "150.00250")) << term.screen();
        term.press(Key::Down);
        term.press(Key::Enter, 2);
        ASSERT_TRUE(term.waitForText(30, 13, "150.00250")) << term.screen();
        term.press(Key::Up);
        term.press(Key::Right);
        term.press(Key::Enter);
        term.press(Key::Right);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(60, 11, "  71.9")) << term.screen();
        term.press(Key::Down, 4);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 8, "  2")) << term.screen();

        // Channel 2: a fixed 7.5 kHz pair, Tx TIMER on.
        term.press(Key::Right, 2);
        typeFrequency(term, "146.0075");
        ASSERT_TRUE(term.waitForText(30, 11, "146.00750")) << term.screen();
        term.press(Key::Down);
        term.press(Key::Enter, 2);
        term.press(Key::Down);
        term.press(Key::Enter);
        term.press(Key::Right);
        term.press(Key::Enter);
        term.press(Key::Down, 2);
        term.press(Key::Right);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 8, "  3")) << term.screen();

        // Channel 19, in bank 1: PRIORITY on.
        term.press(Key::Enter);
        term.press(Key::Right, 16);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 8, " 19")) << term.screen();
        term.press(Key::Right, 2);
        typeFrequency(term, "155.0");
        ASSERT_TRUE(term.waitForText(30, 11, "155.00000")) << term.screen();
        term.press(Key::Down);
        term.press(Key::Enter, 2);
        term.press(Key::Down, 3);
        term.press(Key::Enter);
        term.press(Key::Right);
        term.press(Key::Enter);
        term.press(Key::Right);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 8, " 20")) << term.screen();

        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(46, 14, "   3  ")) << term.screen();

        // DATA TRANSFER until both banks have gone out, then END.
        term.press(Key::Down);
        term.press(Key::Enter, 2);
        ASSERT_TRUE(term.waitForText(29, 18, "[ DATA TRANSFER ]")) << term.screen();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (term.screen().find("PASSES SENT      3") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            term.settle(20ms);
        }
        term.press(Key::Esc);
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        term.press(Key::Down, 2);
        term.press(Key::Enter);
        EXPECT_EQ(term.waitForExit(), 0);
    }

    {
        TerminalSession term({"--image", image.path});
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        chooseV(term);
        term.press(Key::Down, 5);
        term.press(Key::Enter, 2);
        ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]")) << term.screen();
        term.press(Key::Esc);
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        term.settle();
        const std::array<std::string, 10> read = mainMenuValues(term);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(read[k], entered[k]) << "item " << k;
        EXPECT_EQ(read[9], "3");

        term.press(Key::Up, 2);
        term.press(Key::Enter, 2);
        ASSERT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
        ASSERT_TRUE(term.waitForText(30, 11, "150.00250")) << term.screen();
        EXPECT_TRUE(term.waitForText(30, 13, "150.00250")) << term.screen();
        EXPECT_TRUE(term.waitForText(60, 11, "  71.9  ")) << term.screen();
        term.press(Key::Enter);
        term.press(Key::Right);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 11, "146.00750")) << term.screen();
        EXPECT_TRUE(term.waitForText(30, 15, "  ON  ")) << term.screen();
        term.press(Key::Enter);
        term.press(Key::Right, 17);
        term.press(Key::Enter);
        ASSERT_TRUE(term.waitForText(30, 11, "155.00000")) << term.screen();
        EXPECT_TRUE(term.waitForText(30, 19, "  ON  ")) << term.screen();
    }

    const std::string dump = e2e::runCommand("--dump " + image.path).out;
    for (const char* expected : {"150.00250", "146.00750", "155.00000", "71.9", "BUSYCH"}) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    }
}

}  // namespace
