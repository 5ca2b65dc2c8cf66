// DATA TRANSFER on the virtual screen: the bytes and pauses the writer gets, the
// image changes before each pass, the keys between passes and the port failures.
#include "link/transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rom/wire.h"
#include "support/test_program.h"

namespace {

using namespace rom;

using namespace testing_support;
using namespace writerlink;

constexpr const char* PROMPT = "PRESS ESC KEY TO RETURN TO MAINMENU";

// A range-U image with something in it, and CH IND numbers that are not 1..36.
void prepare(TestProgram& t, bool twoBanks) {
    // Neither the id byte nor the CH IND bytes are written here, so finding them in the image
    // afterwards shows that transferImage put them there.
    t.state.romImage.headerByte(rom::header::RANGE) = rom::RANGE_U;
    t.state.romImage.headerByte(rom::header::SCAN_RESUME) = 0x5C;
    rom::writeRecord(t.state.romImage, 0, {1, 0x30, 0x8E, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    rom::writeRecord(t.state.romImage, 20, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    for (int i = 0; i < rom::SLOT_COUNT; ++i) {
        // Index 0 holds 36 and index 35 holds 1, so bank 0 has to carry 36 down to 19 and bank 1
        // has to carry 18 down to 1.
        t.state.channelNumberTable.at(static_cast<std::size_t>(i)) =
            static_cast<std::uint16_t>(rom::SLOT_COUNT - i);
    }
    t.state.workValues.twoBanks() = twoBanks ? 1 : 0;
}

std::vector<std::uint8_t> passOf(const std::vector<std::uint8_t>& sent, int pass) {
    // The iterators are not checked, so sent must hold at least (pass + 1) * PASS_LENGTH bytes;
    // the tests assert its size before they call this.
    const auto from = sent.begin() + pass * PASS_LENGTH;
    return {from, from + PASS_LENGTH};
}

std::vector<std::uint8_t> expectedPass(const rom::RomImage& rom, int bank) {
    // Encodes the image as it stands at the call. The tests call it after the transfer, so the
    // expected bytes include the changes made to the image before sending.
    const PassBytes pass = encodePass(rom.bank.at(static_cast<std::size_t>(bank)), bank);
    return {pass.begin(), pass.end()};
}

TEST(TransferImage, OneBankPassIsTheMarkedImage) {
    TestProgram t;
    prepare(t, false);
    const rom::RomBank bank1Before = t.state.romImage.bank[1];
    // The key is read after a pass, not during it, so one whole pass goes out even with Esc
    // already waiting.
    t.keys.add(key::Esc);
    t.run(transferImage);

    ASSERT_EQ(t.link.sent.size(), static_cast<std::size_t>(PASS_LENGTH));
    EXPECT_EQ(t.state.romImage.headerByte(rom::header::ID), rom::IMAGE_ID);
    for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
        EXPECT_EQ(t.state.romImage.at(0, rom::chIndOffset(e)), rom::SLOT_COUNT - e) << e;
    }
    EXPECT_EQ(t.state.romImage.bank[1], bank1Before) << "bank 1 is not in use";
    EXPECT_EQ(passOf(t.link.sent, 0), expectedPass(t.state.romImage, 0));
    EXPECT_EQ(t.link.opens, 1);
    EXPECT_EQ(t.link.closes, 1);
}

TEST(TransferImage, TwoBanksAlternateWithTheHeaderCopied) {
    TestProgram t;
    prepare(t, true);
    // The first pass needs no key, and a and b ask for one more each: three passes, for banks 0, 1
    // and 0.
    t.keys.add({{'a'}, {'b'}, key::Esc});
    t.run(transferImage);

    ASSERT_EQ(t.link.sent.size(), static_cast<std::size_t>(3 * PASS_LENGTH));
    const rom::RomImage& rom = t.state.romImage;
    for (int offset = 0; offset < rom::header::SIZE; ++offset) {
        EXPECT_EQ(rom.at(1, offset), rom.at(0, offset)) << offset;
    }
    for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
        // Bank 1's first slot is index 18 of the number table, which holds 36 - 18 = 18.
        EXPECT_EQ(rom.at(1, rom::chIndOffset(e)), rom::SLOTS_PER_BANK - e) << e;
    }
    EXPECT_EQ(passOf(t.link.sent, 0), expectedPass(rom, 0));
    EXPECT_EQ(passOf(t.link.sent, 1), expectedPass(rom, 1));
    EXPECT_EQ(passOf(t.link.sent, 2), expectedPass(rom, 0));
    // The second pass begins as bank 1 and carries bank 0's header row.
    const std::vector<std::uint8_t> second = passOf(t.link.sent, 1);
    EXPECT_EQ(second[0], 0x11);
    EXPECT_EQ(second[1], 0x20);
    EXPECT_EQ(second[2], 0x30);
    const std::vector<std::uint8_t> first = passOf(t.link.sent, 0);
    // Bytes 3 to 34 are the 32 data bytes of the first block, behind its three leading bytes. They
    // match across the two passes because bank 1 was given bank 0's header.
    EXPECT_TRUE(std::equal(first.begin() + 3, first.begin() + 35, second.begin() + 3));
}

TEST(TransferImage, OnlyEscBetweenPassesEndsIt) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        // One pass, plus one for each key code before Esc. Codes are counted singly: a cursor key
        // gives 0 and then KEY_UP, so it asks for two more passes and the total is 3.
        int passes;
    } cases[] = {
        {"Esc at once", key::Esc, 1},
        {"a letter, then Esc", {'q', platform::KEY_ESC}, 2},
        {"a cursor key's two codes, then Esc", {0, platform::KEY_UP, platform::KEY_ESC}, 3},
        {"Enter, then Esc", {platform::KEY_ENTER, platform::KEY_ESC}, 2},
    };
    for (const Case& c : cases) {
        TestProgram t;
        prepare(t, false);
        t.keys.add(c.keys);
        t.run(transferImage);
        EXPECT_EQ(t.link.sent.size(), static_cast<std::size_t>(c.passes * PASS_LENGTH)) << c.name;
        EXPECT_EQ(t.keys.remaining(), 0u) << c.name;
    }
}

TEST(TransferImage, PacingOfEveryPass) {
    TestProgram t;
    prepare(t, true);
    t.keys.add({{'x'}, key::Esc});
    t.run(transferImage);

    // Every byte, then its pause: two after the command byte, one after each of the others,
    // one more at the end of the block; the pass between long pauses.
    std::string block = "bss";
    for (int i = 1; i < BLOCK_LENGTH; ++i) block += "bs";
    block += "s";
    std::string pass = "L";  // the banner
    for (int b = 0; b < BLOCK_COUNT; ++b) pass += block;
    // Nine long pauses close a pass and the next one opens with its own, so ten lie between the
    // last byte of one pass and the first byte of the next.
    pass += std::string(9, 'L');
    EXPECT_EQ(t.linkTimeline, pass + pass);
    // A block of 35 bytes has 2 + 34 + 1 = 37 short pauses, and 16 blocks make 592 for a pass.
    EXPECT_EQ(t.linkPauses.count('s'), 2 * 592);
    EXPECT_EQ(t.pauses.events, "") << "the screen's pauses are not the link's";
}

// Looks at the screen when the first byte of a pass goes out.
class WatchingLink : public RecordingLink {
  public:
    explicit WatchingLink(TestProgram& t) : t_(t) {}
    platform::Status send(std::uint8_t byte) override {
        // The size is tested before the byte is added, so 0, 560 and further multiples mean that a
        // pass is about to begin.
        if (sent.size() % PASS_LENGTH == 0) screens.push_back(t_.screenDump());
        return RecordingLink::send(byte);
    }
    std::vector<std::string> screens;

  private:
    TestProgram& t_;
};

std::string row(const std::string& dump, int r) {
    // A row of the dump takes 81 characters, 80 columns and a separator, and r counts from 1: row
    // 18 starts at 17 * 81 = 1377. substr counts from 0, so its offset 28 is column 29 in text().
    return dump.substr(static_cast<std::size_t>((r - 1) * 81), 80);
}

TEST(TransferImage, ScreenDuringAndAfterThePasses) {
    TestProgram t;
    prepare(t, false);
    WatchingLink link(t);
    program::Program p{t.state, t.console, t.keys, t.speaker, t.pauses, t.linkPauses, link};
    t.keys.add({{'x'}, key::Esc});
    // A transfer that asks for more keys than were scripted ends in ScriptExhausted. It is
    // swallowed here so that the checks below still run and show how far the transfer got.
    try {
        transferImage(p);
    } catch (const ScriptExhausted&) {
    }
    ASSERT_EQ(link.screens.size(), 2u);
    EXPECT_EQ(row(link.screens[0], 18).substr(28, 17), "[ DATA TRANSFER ]");
    EXPECT_EQ(row(link.screens[0], 25).substr(19, 35), PROMPT);
    EXPECT_EQ(row(link.screens[0], 22), std::string(80, ' ')) << "no pass sent yet";
    // The count goes up once a pass is complete, so it reads 1 when the second pass begins and 2
    // after the end.
    EXPECT_EQ(row(link.screens[1], 22).substr(31, 18), "PASSES SENT      1");

    EXPECT_EQ(t.text(1, 18, 80), std::string(80, ' ')) << "banner erased on return";
    EXPECT_EQ(t.text(32, 22, 18), "PASSES SENT      2");
    EXPECT_EQ(t.text(20, 25, 35), PROMPT);
    EXPECT_TRUE(t.coloured(20, 25, 35, platform::LIGHT_GREY, platform::BLACK));
}

TEST(TransferImage, PortFailureIsShownAndEndsTheTransfer) {
    struct Case {
        const char* name;
        bool failOpen;
        int failAfterSends;
        const char* reason;
        std::size_t sent;
    } cases[] = {
        {"the port does not open", true, -1, "cannot open /dev/ttyTEST: No such file or directory",
         0},
        {"the adapter goes mid-pass", false, 700, "/dev/ttyTEST: Input/output error", 700},
    };
    for (const Case& c : cases) {
        TestProgram t;
        prepare(t, false);
        t.link.failOpen = c.failOpen;
        t.link.failAfterSends = c.failAfterSends;
        // A second pass would be asked for only if the failure were ignored.
        t.keys.add({{'a'}, {'b'}, key::Esc, {'c'}});
        t.run(transferImage);
        EXPECT_EQ(t.link.sent.size(), c.sent) << c.name;
        EXPECT_EQ(t.text(27, 20, 27), "[ ROM WRITER LINK ERROR ]  ") << c.name;
        const std::string reason = c.reason;
        EXPECT_NE(t.text(1, 22, 80).find(reason), std::string::npos) << c.name << "\n"
                                                                     << t.screenDump();
        EXPECT_EQ(t.text(20, 25, 35), PROMPT) << c.name;
        // When the open fails, the prompt swallows a and b and ends at Esc. When the port fails at
        // byte 700, a has already started the second pass (560 + 140), and the prompt swallows b.
        // Either way c is left.
        EXPECT_EQ(t.keys.remaining(), 1u) << c.name << ": the prompt waits for Esc only";
        // A port that did not open is not closed; one that fails while sending still is, once.
        EXPECT_EQ(t.link.closes, c.failOpen ? 0 : 1) << c.name;
        EXPECT_EQ(t.text(29, 18, 17), std::string(17, ' ')) << c.name;
    }
}

TEST(TransferImage, FailedOpenLeavesTheImageAlone) {
    TestProgram t;
    prepare(t, true);
    // Marking a two-bank image changes both banks, so an equal image at the end shows that the
    // marking waits until the port is open.
    const rom::RomImage before = t.state.romImage;
    t.link.failOpen = true;
    t.keys.add(key::Esc);
    t.run(transferImage);
    EXPECT_EQ(t.state.romImage, before);
}

}  // namespace
