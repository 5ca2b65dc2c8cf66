// The serial port as the program leaves it: its settings put back when a signal ends
// the program mid-transfer, and the program's own terminal refused as a port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "e2e/terminal_fixture.h"

namespace {

using namespace std::chrono_literals;
using e2e::Key;
using e2e::SerialPeer;
using e2e::TerminalSession;
using e2e::TITLE;

// From the main menu, range U chosen, into DATA TRANSFER (4 down) or DATA READ (5 down).
void startLink(TerminalSession& term, int downs) {
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    // The first Enter opens the range field, the second takes U, the choice it opens on.
    term.press(Key::Enter);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(20, 4, "  U   ")) << term.screen();
    term.press(Key::Down, downs);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(24, 17, "   IF YOU ARE READY,   ")) << term.screen();
    term.press(Key::Enter);
}

// Compares field by field, since a memcmp of the whole struct would also count padding and members
// that are not line settings.
bool sameLine(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b) && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(PortOnSignal, SettingsPutBackWhenASignalEndsATransferOrARead) {
    struct Case {
        const char* name;
        int sig;
        // Steps down the main menu, and also which sign of a busy link is awaited below: 4 looks
        // for bytes on the wire, 5 for the counter on the screen.
        int downs;
    } cases[] = {
        {"SIGTERM during DATA TRANSFER", SIGTERM, 4},
        {"SIGHUP during DATA TRANSFER", SIGHUP, 4},
        {"SIGINT during DATA TRANSFER", SIGINT, 4},
        {"SIGTERM during DATA READ", SIGTERM, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPeer peer;
        // The test's own view of the line, opened before the program holds the port.
        const int view = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(view, 0);
        termios before{};
        ASSERT_EQ(tcgetattr(view, &before), 0);
        {
            // The inner block ends the session before the settings are read again, while the peer
            // outside it keeps the line open.
            TerminalSession term{{"--port", peer.devicePath(), "--pace", "50"}};
            startLink(term, c.downs);
            if (c.downs == 4) {
                ASSERT_EQ(peer.receive(100, 5s).size(), 100u) << "the transfer is under way";
            } else {
                // The peer sends nothing here, so the counter stays at 0 and the signal lands
                // while the read is still waiting.
                ASSERT_TRUE(term.waitForText(27, 22, "RECEIVED    0 OF 2240 BYTES"))
                    << term.screen();
            }
            termios during{};
            ASSERT_EQ(tcgetattr(view, &during), 0);
            // Without a difference here, the final comparison would also pass for a program that
            // never touched the port.
            ASSERT_FALSE(sameLine(before, during)) << "the program has set the line up";

            term.signal(c.sig);
            // SIGTERM is 15, so 143 is expected, whether the program dies of the signal or exits
            // with that status itself.
            EXPECT_EQ(term.waitForExit(), 128 + c.sig);
            // The line naming the unsent image may stand there, the program's title not.
            EXPECT_EQ(term.screen().find("ROM WRITER PROGRAM"), std::string::npos)
                << "back on the terminal's own screen\n"
                << term.screen();
        }
        termios after{};
        ASSERT_EQ(tcgetattr(view, &after), 0);
        EXPECT_TRUE(sameLine(before, after)) << "the port's settings as they were";
        ::close(view);
    }
}

TEST(PortOwnTerminal, TheTerminalTheProgramRunsOnIsRefused) {
    // Two names for one terminal: the controlling terminal and descriptor 0 of the program, both
    // of them the session's pseudo-terminal.
    for (const char* device : {"/dev/tty", "/dev/stdin"}) {
        SCOPED_TRACE(device);
        TerminalSession term{{"--port", device, "--pace", "50"}};
        startLink(term, 4);
        ASSERT_TRUE(term.waitForText(27, 20, "[ ROM WRITER LINK ERROR ]  ")) << term.screen();
        // Stray bytes may follow the message, so the output has to fall quiet before rows are
        // checked for blanks.
        term.settle();
        const std::string detail = term.text(1, 22, 80);
        EXPECT_NE(detail.find(std::string(device) + " is the terminal romwriter runs on"),
                  std::string::npos)
            << term.screen();
        // Rows 20 and 22 carry the error text and are left out.
        for (int row : {1, 5, 10, 15, 19, 21, 23, 24}) {
            EXPECT_EQ(term.text(1, row, 80), std::string(80, ' '))
                << "no wire bytes drawn over the screen, row " << row << "\n"
                << term.screen();
        }
        // The program must still take keys after the refusal.
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]")) << term.screen();
    }
}

}  // namespace
