// Nothing lost when the program ends: END and a hang-up with changes never sent each
// keep the image as ...-unsent.rom and say so once the terminal is back; --load of it
// gives back the same screens; nothing is kept when nothing changed or all was sent, and
// changes that cannot be kept are told, by END with status 3. q or Ctrl-C at the message
// for a larger terminal ends the program as END does; anywhere else they mean nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Key;
using e2e::mainMenuValues;
using e2e::TerminalSession;
using testing_support::TempDir;

// The whole screen as one line, so a message wrapped at the edge is found whole.
std::string screenText(const TerminalSession& term, int columns = 80, int rows = 25) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += term.text(1, row, columns);
    return text;
}

bool onMainMenu(TerminalSession& term) {
    return term.waitForText(28, 20, "[      END      ]", 10s) &&
           term.waitForText(5, 4, "FREQ RANGE", 2s);
}

std::vector<fs::path> unsentIn(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 11 && name.substr(name.size() - 11) == "-unsent.rom") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Range V, the 2.5 kHz step, battery save on, and channel 1 stored with a tone; back on
// the main menu with the highlight on CH DATA. No transfer: all of it is unsent.
void enterWork(TerminalSession& term) {
    const Key R = Key::Right, E = Key::Enter;
    term.press(E);
    ASSERT_TRUE(term.waitForText(25, 17, "  U     V   ")) << term.screen();
    term.press({R, E});
    ASSERT_TRUE(term.waitForText(20, 4, "  V   ")) << term.screen();
    term.press({R, E, E});           // MINIMUM CH STEP: 2.5 kHz
    term.press({R, E, R, E, R, E});  // BATTERY SAVE ON, SAVE ON TIME one step up
    ASSERT_TRUE(term.waitForText(68, 4, " ON   ")) << term.screen();
    term.press(R, 7);
    term.press(E);
    ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
    term.press(E);
    ASSERT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
    term.press(R, 2);
    term.press(E);
    term.type("150.0025");
    term.press(E);
    ASSERT_TRUE(term.waitForText(30, 11, "150.00250")) << term.screen();
    term.press(Key::Down);
    term.press(E, 2);
    term.press(Key::Up);
    term.press({R, E, R, E});
    ASSERT_TRUE(term.waitForText(60, 11, "  71.9")) << term.screen();
    term.press(Key::Down, 4);
    term.press(E);
    ASSERT_TRUE(term.waitForText(30, 8, "  2")) << term.screen();
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(46, 14, "   1  ")) << term.screen();
    ASSERT_TRUE(onMainMenu(term)) << term.screen();
    term.settle();
}

// Channel 1's screen, rows 5 to 20, from the main menu's CH DATA item; the channel
// offered first is `offered`.
std::string channelOneScreen(TerminalSession& term, int offered) {
    term.press(Key::Enter);
    EXPECT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
    term.press(Key::Left, offered - 1);
    term.press(Key::Enter);
    EXPECT_TRUE(term.waitForText(11, 5, "CH DATA")) << term.screen();
    term.settle();
    std::string rows;
    for (int row = 5; row <= 20; ++row) rows += term.text(1, row, 80) + "\n";
    term.press(Key::Esc);
    term.press(Key::Esc);
    EXPECT_TRUE(onMainMenu(term)) << term.screen();
    return rows;
}

// Ends the program from the main menu with the highlight on CH DATA: by END when signal
// is 0, else by the signal. Its exit status.
int endBy(TerminalSession& term, int signal) {
    if (signal == 0) {
        term.press(Key::Down, 3);
        term.press(Key::Enter);
    } else {
        term.signal(signal);
    }
    return term.waitForExit();
}

TEST(UnsentBackup, EndAndAHangUpKeepTheWorkThatLoadGivesBack) {
    enum class Ending { END, HANG_UP };
    for (Ending ending : {Ending::END, Ending::HANG_UP}) {
        SCOPED_TRACE(ending == Ending::END ? "END" : "SIGHUP");
        TempDir dir;
        const fs::path kept = dir.path / "kept";
        std::array<std::string, 10> menu;
        std::string channel;
        {
            TerminalSession term(
                {"--image", (dir.path / "w.rom").string(), "--backup-dir", kept.string()});
            ASSERT_TRUE(onMainMenu(term)) << term.screen();
            enterWork(term);
            menu = mainMenuValues(term);
            channel = channelOneScreen(term, 2);
            EXPECT_EQ(endBy(term, ending == Ending::END ? 0 : SIGHUP),
                      ending == Ending::END ? 0 : 128 + SIGHUP);
            term.settle();
            const std::vector<fs::path> unsent = unsentIn(kept);
            ASSERT_EQ(unsent.size(), 1u) << term.screen();
            const std::string screen = screenText(term);
            EXPECT_NE(screen.find("romwriter: unsent changes kept in " + unsent[0].string()),
                      std::string::npos)
                << screen;
            if (ending == Ending::END) {
                EXPECT_EQ(term.text(1, 1, 12), " END OF JOB ") << screen;
            }
        }
        const fs::path unsent = unsentIn(kept).at(0);
        TerminalSession back({"--load", unsent.string(), "--image", (dir.path / "w.rom").string(),
                              "--backup-dir", kept.string()});
        ASSERT_TRUE(onMainMenu(back)) << back.screen();
        ASSERT_TRUE(back.waitForText(46, 14, "   1  ")) << back.screen();
        back.settle();
        EXPECT_EQ(mainMenuValues(back), menu) << back.screen();
        back.press(Key::Down, 3);  // to CH DATA
        EXPECT_EQ(channelOneScreen(back, 1), channel);

        // As loaded, nothing is unsent: neither END nor a hang-up keeps another.
        EXPECT_EQ(endBy(back, ending == Ending::END ? 0 : SIGHUP),
                  ending == Ending::END ? 0 : 128 + SIGHUP);
        back.settle();
        EXPECT_EQ(unsentIn(kept).size(), 1u) << back.screen();
        EXPECT_EQ(screenText(back).find("unsent changes"), std::string::npos) << back.screen();
    }
}

// The unsent image cannot be kept: a file stands where one of its folders should be, or
// the disk fails the fsync of the backup's temporary or its link to the backup's name.
// END ends with status 3, END and SIGTERM (whose handler keeps it its own way) both give
// the reason in the same words, and no temporary is left behind.
TEST(UnsentBackup, ChangesThatCannotBeKeptAreToldInTheSameWordsAndEndIsStatus3) {
    const struct Cause {
        const char* name;
        const char* failing;  // the call the shim fails; "": a file in the way
    } causes[] = {{"a file in the way", ""}, {"fsync failing", "fsync"}, {"link failing", "link"}};
    enum class Ending { END, TERMINATED };
    for (const Cause& cause : causes) {
        for (Ending ending : {Ending::END, Ending::TERMINATED}) {
            SCOPED_TRACE(std::string(cause.name) + (ending == Ending::END ? ", END" : ", SIGTERM"));
            TempDir dir;
            const bool inTheWay = cause.failing[0] == '\0';
            const std::string usb = dir.write("usb", "not a folder");
            const fs::path folder = inTheWay ? fs::path(usb) / "images" : dir.path / "kept";
            std::vector<std::string> environment;
            if (!inTheWay) {
                environment = {"LD_PRELOAD=" ROMWRITER_FAILING_SYNC,
                               std::string("ROMWRITER_TEST_FAIL=") + cause.failing,
                               "ASAN_OPTIONS=verify_asan_link_order=0"};
            }
            TerminalSession term(
                {"--image", (dir.path / "w.rom").string(), "--backup-dir", folder.string()}, 80, 25,
                "screen", environment);
            ASSERT_TRUE(onMainMenu(term)) << term.screen();
            enterWork(term);
            EXPECT_EQ(endBy(term, ending == Ending::END ? 0 : SIGTERM),
                      ending == Ending::END ? 3 : 128 + SIGTERM);
            term.settle();
            const std::string reason =
                inTheWay ? usb + ": not a folder"
                         : "cannot write in " + folder.string() + ": Input/output error";
            EXPECT_NE(
                screenText(term).find("romwriter: unsent changes could not be kept: " + reason),
                std::string::npos)
                << term.screen();
            if (!inTheWay) {
                EXPECT_TRUE(fs::is_empty(folder)) << "no temporary, no backup";
            }
        }
    }
}

// DATA TRANSFER has sent the work: a signal then finds nothing unsent to keep.
TEST(UnsentBackup, WorkSentIsNotKeptAgainBySIGTERM) {
    TempDir dir;
    const fs::path kept = dir.path / "kept";
    TerminalSession term({"--image", (dir.path / "w.rom").string(), "--backup-dir", kept.string()});
    ASSERT_TRUE(onMainMenu(term)) << term.screen();
    enterWork(term);
    term.press(Key::Down);  // from CH DATA to DATA TRANSFER
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(24, 17, "   IF YOU ARE READY,   ")) << term.screen();
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      2", 10s)) << term.screen();
    term.press(Key::Esc);
    ASSERT_TRUE(onMainMenu(term)) << term.screen();
    term.settle();
    term.signal(SIGTERM);
    EXPECT_EQ(term.waitForExit(), 128 + SIGTERM);
    term.settle();
    EXPECT_TRUE(unsentIn(kept).empty()) << term.screen();
    EXPECT_EQ(screenText(term).find("unsent changes"), std::string::npos) << term.screen();
}

TEST(UnsentBackup, NothingIsKeptWithoutABackupOrWithoutAChange) {
    TempDir dir;
    const fs::path kept = dir.path / "kept";
    {
        // No range chosen: nothing entered at all.
        TerminalSession term(
            {"--image", (dir.path / "w.rom").string(), "--backup-dir", kept.string()});
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        term.signal(SIGTERM);
        EXPECT_EQ(term.waitForExit(), 128 + SIGTERM);
    }
    for (const bool byEnd : {false, true}) {
        SCOPED_TRACE(byEnd ? "--no-backup, END" : "--no-backup, SIGHUP");
        TerminalSession term({"--image", (dir.path / "w.rom").string(), "--no-backup"}, 80, 25,
                             "screen", {"XDG_DATA_HOME=" + kept.string()});
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        enterWork(term);
        EXPECT_EQ(endBy(term, byEnd ? 0 : SIGHUP), byEnd ? 0 : 128 + SIGHUP);
        term.settle();
        EXPECT_EQ(screenText(term).find("unsent changes"), std::string::npos) << term.screen();
    }
    EXPECT_FALSE(fs::exists(kept));
}

// The message asking for a larger terminal hides every screen, END's too: there q and
// Ctrl-C end the program as END does, from whatever screen was waiting. Anywhere else
// Ctrl-C (and q) are keys without a meaning: a stray one must not end the work.
TEST(UnsentBackup, QOrCtrlCAtTheTooSmallMessageEndsAsEndDoes) {
    enum class Where { MAIN_MENU, CHANNEL_SCREEN, DATA_TRANSFER, DATA_READ };
    struct Case {
        const char* name;
        Where where;
        bool tooSmall;
        const char* key;
        bool ends;
        bool unsent;  // the work is still unsent when the program ends
    } cases[] = {
        {"q at the message over the main menu", Where::MAIN_MENU, true, "q", true, true},
        {"Ctrl-C at the message over the main menu", Where::MAIN_MENU, true, "\x03", true, true},
        {"Ctrl-C at the message over the CH NO. box", Where::CHANNEL_SCREEN, true, "\x03", true,
         true},
        // The transfer asks for keys between passes; the first pass has sent the work.
        {"q at the message during DATA TRANSFER", Where::DATA_TRANSFER, true, "q", true, false},
        // The wait for the writer's first byte watches the port and the keys together.
        {"Ctrl-C at the message during DATA READ's wait", Where::DATA_READ, true, "\x03", true,
         true},
        {"Ctrl-C on the main menu", Where::MAIN_MENU, false, "\x03", false, true},
        {"q on the main menu", Where::MAIN_MENU, false, "q", false, true},
        {"Ctrl-C on the CH NO. box", Where::CHANNEL_SCREEN, false, "\x03", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path kept = dir.path / "kept";
        e2e::SerialPeer writer;  // silent: DATA READ waits for it
        const bool port = c.where == Where::DATA_READ;
        TerminalSession term({port ? "--port" : "--image",
                              port ? writer.devicePath() : (dir.path / "w.rom").string(),
                              "--backup-dir", kept.string()});
        ASSERT_TRUE(onMainMenu(term)) << term.screen();
        enterWork(term);
        if (c.where == Where::CHANNEL_SCREEN) {
            term.press(Key::Enter);
            ASSERT_TRUE(term.waitForText(28, 16, "CH NO.")) << term.screen();
        }
        if (c.where == Where::DATA_TRANSFER) {
            term.press(Key::Down);
            term.press(Key::Enter);
            ASSERT_TRUE(term.waitForText(24, 17, "   IF YOU ARE READY,   ")) << term.screen();
            term.press(Key::Enter);
            ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      1", 10s)) << term.screen();
        }
        if (c.where == Where::DATA_READ) {
            term.press(Key::Down, 2);
            term.press(Key::Enter);
            ASSERT_TRUE(term.waitForText(24, 17, "   IF YOU ARE READY,   ")) << term.screen();
            term.press(Key::Enter);
            ASSERT_TRUE(term.waitForText(27, 22, "RECEIVED    0 OF 2240 BYTES")) << term.screen();
        }
        term.settle();
        const std::string before = screenText(term);
        if (c.tooSmall) {
            term.resize(60, 20);
            ASSERT_TRUE(term.waitForText(1, 1, "This terminal is 60 x 20")) << term.screen();
        }
        term.sendRaw(c.key);
        if (!c.ends) {
            term.settle();
            EXPECT_EQ(term.waitForExit(200ms), -1) << "still running";
            EXPECT_EQ(screenText(term), before) << "nothing changed\n" << term.screen();
            continue;
        }
        EXPECT_EQ(term.waitForExit(), 0);
        term.settle();
        const std::string screen = c.tooSmall ? screenText(term, 60, 20) : screenText(term);
        EXPECT_EQ(term.text(1, 1, 12), " END OF JOB ") << screen;
        const std::vector<fs::path> unsent = unsentIn(kept);
        ASSERT_EQ(unsent.size(), c.unsent ? 1u : 0u) << screen;
        if (c.unsent) {
            EXPECT_NE(screen.find("romwriter: unsent changes kept in " + unsent[0].string()),
                      std::string::npos)
                << screen;
        } else {
            EXPECT_EQ(screen.find("unsent changes"), std::string::npos) << screen;
        }
    }
}

}  // namespace
