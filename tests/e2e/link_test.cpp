// The ROM writer link in a real terminal, the writer's end on a second pseudo-terminal:
// what a writer receives and when, images read back and every way a read can fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "e2e/writer_side.h"
#include "rom/image.h"
#include "support/writer_passes.h"

namespace {

using namespace std::chrono_literals;
using e2e::Key;
using e2e::PASS;
using e2e::SerialPeer;
using e2e::TerminalSession;
using e2e::TITLE;
using e2e::values;
using testing_support::passOf;
using testing_support::writerStream;

using Bank = std::array<std::uint8_t, 256>;

// An image as the writer might hold it: empty channels but the ones given, range U,
// the image mark, SCAN SPEED 100 ms and CH IND numbers counting down from 18.
Bank writerBank(std::uint8_t range, std::uint8_t id, std::initializer_list<int> stored) {
    Bank bank{};
    for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 1))) = rom::EMPTY_MARKER;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 5))) = rom::EMPTY_MARKER;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 8))) = rom::NO_TONE_CODE;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 9))) = rom::NO_TONE_CODE;
    }
    for (int p : stored) {
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 0))) = 0x01;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 1))) = 0x30;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 2))) = 0x8E;
    }
    for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
        bank.at(static_cast<std::size_t>(rom::chIndOffset(e))) =
            static_cast<std::uint8_t>(rom::SLOTS_PER_BANK - e);
    }
    bank.at(rom::header::REF_DIVIDER_HIGH) = 0x27;  // the 5 kHz step of range U
    bank.at(rom::header::REF_DIVIDER_LOW) = 0x60;
    bank.at(rom::header::SCAN_SPEED_AUTO_RESET) = 0x0C;
    bank.at(rom::header::DW_PAUSE) = 0x21;
    bank.at(rom::header::RANGE) = range;
    bank.at(rom::header::ID) = id;
    return bank;
}

// What the writer holds: bank 0 and bank 1, or bank 0 in both as after a one-bank transfer.
rom::RomImage held(const Bank& bank0, const Bank& bank1) {
    rom::RomImage image;
    image.bank = {bank0, bank1};
    return image;
}
rom::RomImage held(const Bank& bank0) {
    return held(bank0, bank0);
}

// The gaps between the bytes a writer received, in microseconds: those before the first
// byte of a pass, and those inside a pass, sorted.
struct PassGaps {
    std::vector<double> between, inside;
};
PassGaps gapsOf(const std::vector<SerialPeer::TimedByte>& got) {
    PassGaps gaps;
    for (std::size_t i = 1; i < got.size(); ++i) {
        const double gap =
            std::chrono::duration<double, std::micro>(got[i].at - got[i - 1].at).count();
        (i % PASS == 0 ? gaps.between : gaps.inside).push_back(gap);
    }
    std::sort(gaps.inside.begin(), gaps.inside.end());
    return gaps;
}

// A program with range U chosen, its port on a pseudo-terminal.
struct Link : ::testing::Test {
    SerialPeer peer;
    TerminalSession term{{"--port", peer.devicePath(), "--pace", "50", "--read-timeout", "1"}};

    void SetUp() override {
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        chooseRangeU(term);
    }
    static void chooseRangeU(TerminalSession& t) {
        t.press(Key::Enter);
        t.press(Key::Enter);  // U is offered first
        ASSERT_TRUE(t.waitForText(20, 4, "  U   ")) << t.screen();
    }
    // From FREQ RANGE to DATA TRANSFER (4 down) or DATA READ (5 down), past the box.
    static void start(TerminalSession& t, int downs) {
        t.press(Key::Down, downs);
        t.press(Key::Enter);
        ASSERT_TRUE(t.waitForText(24, 17, "   IF YOU ARE READY,   ")) << t.screen();
        t.press(Key::Enter);
    }
    // downs: from FREQ RANGE 5, from DATA READ itself 0.
    void startRead(int downs = 5) {
        start(term, downs);
        ASSERT_TRUE(term.waitForText(30, 20, "[ DATA READING ]")) << term.screen();
        ASSERT_TRUE(term.waitForText(22, 25, "          WAIT A MOMENT          "));
        // The count shows once the port is open and set up: only then can the writer send.
        ASSERT_TRUE(term.waitForText(27, 22, "RECEIVED    0 OF 2240 BYTES")) << term.screen();
    }
    void backToMenu() {
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]")) << term.screen();
        term.settle();
    }
};

TEST_F(Link, TransferSendsPacedPassesUntilEsc) {
    start(term, 4);
    ASSERT_TRUE(term.waitForText(20, 25, "PRESS ESC KEY TO RETURN TO MAINMENU")) << term.screen();
    std::vector<SerialPeer::TimedByte> got = peer.receive(2 * PASS, 5s);
    term.type("x");  // any key but Esc is consumed between passes
    std::vector<SerialPeer::TimedByte> more = peer.receive(3 * PASS, 5s);
    got.insert(got.end(), more.begin(), more.end());
    ASSERT_EQ(got.size(), static_cast<std::size_t>(5 * PASS));
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]", 5s)) << term.screen();
    const std::size_t after = peer.receive(100000, 500ms).size();
    EXPECT_EQ((got.size() + after) % PASS, 0u) << "a pass is always sent whole";

    const std::vector<std::uint8_t> bytes = values(got);
    for (std::uint8_t b : bytes) ASSERT_TRUE(b >= 0x10 && b <= 0x5F) << int{b};
    const std::vector<std::uint8_t> first(bytes.begin(), bytes.begin() + PASS);
    for (int p = 1; p < 5; ++p) {
        EXPECT_TRUE(std::equal(first.begin(), first.end(), bytes.begin() + p * PASS)) << p;
    }
    // The bank the writer got: range U, the image mark, CH IND numbers 1..18.
    Bank bank{};
    for (int b = 0; b < 16; ++b) {
        for (int i = 0; i < 16; ++i) {
            const std::size_t at = static_cast<std::size_t>(35 * b + 3 + 2 * i);
            bank.at(static_cast<std::size_t>(16 * b + i)) =
                static_cast<std::uint8_t>((first.at(at) - 0x40) * 16 + (first.at(at + 1) - 0x50));
        }
    }
    EXPECT_EQ(passOf(bank, 0), first) << "the pass's framing";
    EXPECT_EQ(bank.at(14), rom::RANGE_U);
    EXPECT_EQ(bank.at(15), rom::IMAGE_ID);
    for (int e = 0; e < 18; ++e)
        EXPECT_EQ(bank.at(static_cast<std::size_t>(rom::chIndOffset(e))), e + 1);
    EXPECT_EQ(bank.at(17), rom::EMPTY_MARKER);

    // Pacing: the gap after a pass (ten long pauses and a short one) against the
    // short gaps inside it.
    const PassGaps gaps = gapsOf(got);
    const double median = gaps.inside[gaps.inside.size() / 2];
    for (double gap : gaps.between) {
        EXPECT_GT(gap, 20 * std::max(median, 1.0)) << "median inside a pass " << median;
        EXPECT_GT(gap, gaps.inside[gaps.inside.size() * 99 / 100])
            << "longer than nearly every gap inside";
    }
}

TEST_F(Link, TransferAfterATwoBankReadAlternatesWithTheHeaderCopied) {
    const Bank bank0 = writerBank(rom::RANGE_U, rom::IMAGE_ID, {0});
    Bank bank1 = writerBank(0x00, 0x00, {3});
    startRead();
    peer.send(writerStream(held(bank0, bank1)));
    ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]")) << term.screen();
    backToMenu();
    EXPECT_EQ(term.text(46, 14, 6), "   2  ") << term.screen();

    term.press(Key::Up);  // from DATA READ to DATA TRANSFER
    start(term, 0);
    const std::vector<std::uint8_t> bytes = values(peer.receive(3 * PASS, 5s));
    term.press(Key::Esc);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(3 * PASS));
    std::copy(bank0.begin(), bank0.begin() + 16, bank1.begin());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + PASS), passOf(bank0, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + PASS, bytes.begin() + 2 * PASS),
              passOf(bank1, 1));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2 * PASS, bytes.end()), passOf(bank0, 0));
    ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]", 5s)) << term.screen();
}

TEST_F(Link, ReadLoadsTheImageAndItsSettings) {
    startRead();
    // Start the stream part-way into a pass, as a writer already sending would.
    peer.send(writerStream(held(writerBank(rom::RANGE_U, rom::IMAGE_ID, {0, 5})), false, 200));
    ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]")) << term.screen();
    EXPECT_TRUE(term.waitForText(22, 25, "PRESS ESC KEY TO RETURN TO MAINMENU")) << term.screen();
    term.type("q");
    term.settle();
    EXPECT_EQ(term.text(28, 20, 20), "[ END OF DATA READ ]") << "only Esc leaves";
    backToMenu();
    EXPECT_EQ(term.text(68, 7, 6), " 100  ") << term.screen();
    EXPECT_EQ(term.text(46, 14, 6), "   2  ");
}

TEST_F(Link, ReadRefusals) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        int column;
        const char* message;
    } cases[] = {
        {"not an image of this program", writerStream(held(writerBank(rom::RANGE_U, 0x00, {0}))),
         30, "[ NOT ID DATA ]  "},
        {"an image of the other range",
         writerStream(held(writerBank(rom::RANGE_V, rom::IMAGE_ID, {0}))), 28,
         "[ FREQ RENGE UNMACHED ]  "},
        {"a writer that stops after one pass",
         writerStream(held(writerBank(rom::RANGE_U, rom::IMAGE_ID, {0})), false, 0, PASS), 30,
         "[ DATA INCOMPLETE ]  "},
    };
    int downs = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRead(downs);
        downs = 0;  // the highlight stays on DATA READ
        if (!c.stream.empty()) peer.send(c.stream);
        ASSERT_TRUE(term.waitForText(c.column, 20, c.message, 5s)) << term.screen();
        backToMenu();
        EXPECT_EQ(term.text(46, 14, 6), "   0  ") << "nothing loaded\n" << term.screen();
        EXPECT_EQ(term.text(68, 7, 6), "  50  ");
    }
}

TEST_F(Link, AWriterThatStartsAfterTheTimeOutIsStillRead) {
    startRead();
    std::this_thread::sleep_for(1500ms);  // longer than --read-timeout 1
    EXPECT_EQ(term.text(30, 20, 16), "[ DATA READING ]") << "still waiting\n" << term.screen();
    peer.send(writerStream(held(writerBank(rom::RANGE_U, rom::IMAGE_ID, {0}))));
    ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]", 5s)) << term.screen();
    backToMenu();
    EXPECT_EQ(term.text(46, 14, 6), "   1  ") << term.screen();
}

TEST_F(Link, EscEndsAWaitForTheWriter) {
    startRead();
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(28, 20, "[ DATA READ CANCELLED ]  ", 2s)) << term.screen();
    backToMenu();
}

TEST_F(Link, AdapterPulledOutDuringATransfer) {
    start(term, 4);
    ASSERT_EQ(peer.receive(PASS, 5s).size(), static_cast<std::size_t>(PASS));
    peer.hangUp();
    ASSERT_TRUE(term.waitForText(27, 20, "[ ROM WRITER LINK ERROR ]  ", 5s)) << term.screen();
    term.settle();
    EXPECT_NE(term.text(1, 22, 80).find(peer.devicePath()), std::string::npos) << term.screen();
    backToMenu();
    EXPECT_EQ(term.text(20, 4, 6), "  U   ") << "the settings stay";
}

// With a pace long enough to measure, the gap between two passes against the gap
// between two bytes: two short pauses and ten long ones of thirty short ones each.
TEST(LinkPacing, ALongPauseIsThirtyShortOnes) {
    SerialPeer peer;
    TerminalSession term{{"--port", peer.devicePath(), "--pace", "2000"}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    Link::chooseRangeU(term);
    Link::start(term, 4);
    const std::vector<SerialPeer::TimedByte> got = peer.receive(2 * PASS + 1, 10s);
    term.press(Key::Esc);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(2 * PASS + 1));
    const PassGaps gaps = gapsOf(got);
    const double shortGap = gaps.inside[gaps.inside.size() / 2];
    constexpr double EXPECTED = 2 + 10 * 30;
    for (double gap : gaps.between) {
        EXPECT_GT(gap / shortGap, 0.75 * EXPECTED) << "short gap " << shortGap << " us";
        EXPECT_LT(gap / shortGap, 1.3 * EXPECTED) << "short gap " << shortGap << " us";
    }
}

TEST(LinkPort, ADeviceThatDoesNotExist) {
    TerminalSession term{{"--port", "/dev/romwriter-no-such-port", "--pace", "50"}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    Link::chooseRangeU(term);
    for (int downs : {4, 1}) {  // DATA TRANSFER, then DATA READ
        Link::start(term, downs);
        ASSERT_TRUE(term.waitForText(27, 20, "[ ROM WRITER LINK ERROR ]  ")) << term.screen();
        term.settle();  // the rest of the screen may still be on its way
        const std::string detail = term.text(1, 22, 80);
        EXPECT_NE(detail.find("/dev/romwriter-no-such-port"), std::string::npos) << detail;
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]")) << term.screen();
        term.settle();
    }
}

TEST(LinkImageFile, TransferThenReadBackThroughTheFile) {
    char dir[] = "/tmp/romwriter-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/radio.img";
    {
        TerminalSession term{{"--image", file}};
        ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
        Link::chooseRangeU(term);
        // Esc read after the first pass: one bank or two, the writer cannot tell yet, so
        // the file is not written and the screen says so until a second Esc.
        Link::start(term, 4);
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(
            11, 20, "image file unchanged: 1 whole pass arrived, an image takes 2", 5s))
            << term.screen();
        EXPECT_FALSE(std::ifstream(file).good());
        // The backup, kept by the banks in use, has the pass: the screen says why both.
        term.settle();
        EXPECT_NE(term.text(1, 23, 80).find(
                      "the backup below has the image: one pass sends a one-bank image whole"),
                  std::string::npos)
            << term.screen();
        EXPECT_NE(term.text(1, 24, 80).find("SAVED "), std::string::npos) << term.screen();
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]", 5s)) << term.screen();
        // Two passes of bank 0: one bank in use, stored twice.
        Link::start(term, 0);
        ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      2", 10s)) << term.screen();
        term.press(Key::Esc);
        ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]", 5s)) << term.screen();
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 256, bytes.begin() + 256));
    EXPECT_EQ(bytes.at(14), rom::RANGE_U);
    EXPECT_EQ(bytes.at(15), rom::IMAGE_ID);

    TerminalSession term{{"--image", file}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    Link::chooseRangeU(term);
    Link::start(term, 5);
    ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]")) << term.screen();
    term.press(Key::Esc);
    ASSERT_TRUE(term.waitForText(28, 16, "[ DATA TRANSFER ]")) << term.screen();
    std::remove(file.c_str());
    rmdir(dir);
}

}  // namespace
