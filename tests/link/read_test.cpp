// DATA READ on the virtual screen: an image accepted with its settings and channels,
// the refusals and the ways a read can end without one, none of which loads anything.
#include "link/read.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>

#include "link/transfer.h"
#include "rom/channel_record.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/settings_codes.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"
#include "support/test_program.h"
#include "support/writer_passes.h"

namespace {

using namespace rom;

using namespace testing_support;
using namespace writerlink;

constexpr const char* PROMPT = "PRESS ESC KEY TO RETURN TO MAINMENU";

// What the writer holds: a range-U image with settings off their defaults, a channel
// in each bank and CH IND numbers in reverse. `state` shows what loading it must give.
struct WriterImage {
    program::ProgramState state;
    // The parameter goes through applyFreqRange, so one struct gives both the image a range-U
    // reader accepts and the one it has to refuse for its range.
    explicit WriterImage(std::uint8_t range = rom::RANGE_U) {
        program::resetProgramState(state);
        program::applyFreqRange(state,
                                range == rom::RANGE_U ? rom::RANGE_CHOICE_U : rom::RANGE_CHOICE_V);
        rom::RomImage& rom = state.romImage;
        rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) =
            rom::withScanSpeed(rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET), 3);
        rom.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
        // Slot 0 lies in bank 0 and slot 20 in bank 1, so a load of bank 0 alone must count one
        // stored channel and a load of both banks two.
        rom::writeRecord(rom, 0, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
        rom::writeRecord(rom, 20, {1, 0x31, 0x8E, 0, 1, 0x31, 0x8E, 0, 0xC0, 0xC0, 0, 0});
        for (int i = 0; i < rom::SLOT_COUNT; ++i) {
            // Slot 0 gets 36 and slot 35 gets 1. No slot keeps the number it would have by
            // counting from 1, so a reader that numbered slots by position instead of by the bytes
            // received would be caught.
            state.channelNumberTable.at(static_cast<std::size_t>(i)) =
                static_cast<std::uint16_t>(rom::SLOT_COUNT - i);
        }
        // The bank flag and the number table are inputs of prepareForTransfer, so both have to be
        // filled before it. restoreSettings runs last, on the prepared image, and the value texts
        // the tests compare are those left after it.
        state.workValues.twoBanks() = 1;
        prepareForTransfer(state.romImage, state.channelNumberTable, state.twoBanks());
        program::restoreSettings(state);
    }
    const rom::RomImage& rom() const { return state.romImage; }
};

// The writer's bytes (support/writer_passes.h) as the recording link hands them out.
std::deque<std::uint8_t> received(const WireBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// count bytes of the writer's passes from `start`: bank 0 only, or banks alternating.
std::deque<std::uint8_t> writerStream(const rom::RomImage& rom, bool alternate, int start = 0,
                                      int count = RX_STREAM_LENGTH) {
    return received(testing_support::writerStream(rom, alternate, start, count));
}

// The stream with the values at `positions` changed on the way without a mark: a data
// nibble one off, its tag and parity kept.
std::deque<std::uint8_t> changedOnTheWay(std::deque<std::uint8_t> bytes,
                                         std::initializer_list<int> positions) {
    for (int at : positions) bytes.at(static_cast<std::size_t>(at)) ^= 0x01;
    return bytes;
}

// The program reading: range U chosen, its own marks in bank 1 to see whether they stay.
struct Reader : TestProgram {
    Reader() {
        program::applyFreqRange(state, rom::RANGE_CHOICE_U);
        rom::writeRecord(state.romImage, 30, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        // While the link watches the keys, a scripted Esc cancels the read. With watching off, Esc
        // stays in the queue for the closing prompt.
        link.watchKeys = false;
    }
};

TEST(ReadImage, OneBankImageIsLoadedWithItsSettings) {
    const WriterImage writer;
    Reader t;
    const rom::RomBank ownBank1 = t.state.romImage.bank[1];
    t.link.toReceive = writerStream(writer.rom(), false, 300);
    t.keys.add({{'a'}, key::Up, key::Enter, key::Esc});
    t.run(readImage);

    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << t.screenDump();
    for (int row : {22, 23}) {
        EXPECT_EQ(t.text(1, row, 80), std::string(80, ' ')) << "a clean read has nothing to add";
    }
    EXPECT_EQ(t.text(22, 25, 35), PROMPT);
    EXPECT_EQ(t.keys.remaining(), 0u) << "only Esc leaves the prompt";
    EXPECT_EQ(t.state.romImage.bank[0], writer.rom().bank[0]);
    EXPECT_EQ(t.state.romImage.bank[1], ownBank1) << "a one-bank image leaves bank 1";
    EXPECT_EQ(t.state.workValues.twoBanks(), 0);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(rom::view(t.state.valueText[k]), rom::view(writer.state.valueText[k])) << k;
    }
    for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
        EXPECT_EQ(t.state.channelNumberTable.at(static_cast<std::size_t>(e)), rom::SLOT_COUNT - e)
            << e;
    }
    EXPECT_EQ(t.state.storedChannelCount, 1);
    EXPECT_EQ(rom::view(t.state.valueText[9]), "   1  ");
    EXPECT_EQ(t.link.opens, 1);
    EXPECT_EQ(t.link.closes, 1);
}

TEST(ReadImage, TwoBankImageFromAnyPointOfTheStream) {
    const WriterImage writer;
    // The reader may join the repeating stream at any byte. These starts are the first byte of a
    // pass (0, 560), the second (1), the last (559, 1119) and one in the middle (777). From 1119 a
    // single stray byte of bank 1 comes first, then whole passes of bank 0, bank 1 and bank 0, so
    // both banks are still there complete.
    for (int start : {0, 1, 559, 560, 777, 1119}) {
        Reader t;
        t.link.toReceive = writerStream(writer.rom(), true, start);
        t.keys.add(key::Esc);
        t.run(readImage);
        EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << start;
        EXPECT_EQ(t.state.romImage, writer.rom()) << start;
        EXPECT_EQ(t.state.workValues.twoBanks(), 1) << start;
        EXPECT_EQ(t.state.channelNumberTable, writer.state.channelNumberTable) << start;
        EXPECT_EQ(t.state.storedChannelCount, 2) << start;
    }
}

TEST(ReadImage, NothingLoadedWhenTheReadBringsNoImage) {
    const WriterImage writer;
    WriterImage notOurs;
    notOurs.state.romImage.headerByte(rom::header::ID) = 0x55;
    const WriterImage otherRange(rom::RANGE_V);

    const std::deque<std::uint8_t> bank1Only = received(passesOf(writer.rom(), {1, 1, 1, 1}));

    struct Case {
        const char* name;
        std::deque<std::uint8_t> stream;
        bool failOpen = false;
        int failAfterReceives = -1;
        bool escDuringRead = false;
        int column;
        const char* message;
        const char* detail;   // part of row 22, or "" for none
        int silentWaits = 0;  // read time-outs the writer lets pass before anything else
        std::vector<int> damagedAt = {};  // bytes that arrive damaged on the line
    } cases[] = {
        {"not an image of this program", writerStream(notOurs.rom(), true), false, -1, false, 30,
         "[ NOT ID DATA ]  ", ""},
        {"an image of the other range", writerStream(otherRange.rom(), true), false, -1, false, 28,
         "[ FREQ RENGE UNMACHED ]  ", ""},
        {"a writer that stops after its first byte", writerStream(writer.rom(), true, 0, 1), false,
         -1, false, 30, "[ DATA INCOMPLETE ]  ", "RECEIVED 1 OF 2240 BYTES, THEN NOTHING FOR 3 S"},
        {"a writer that stops after two passes", writerStream(writer.rom(), true, 0, 1120), false,
         -1, false, 30, "[ DATA INCOMPLETE ]  ",
         "RECEIVED 1120 OF 2240 BYTES, THEN NOTHING FOR 3 S"},
        {"a full stream without bank 0", bank1Only, false, -1, false, 30, "[ DATA INCOMPLETE ]  ",
         "NO COMPLETE BANK 0 IN 2240 BYTES"},
        {"every pass of bank 0 damaged",
         writerStream(writer.rom(), true),
         false,
         -1,
         false,
         30,
         "[ DATA DAMAGED ]  ",
         "RECEIVED 2240 BYTES, 2 DAMAGED ON THE LINE: NOTHING LOADED",
         0,
         {100, 1200}},
        // From byte 300 on, the stream holds one whole pass of bank 0 (bytes 820 to 1379).
        {"one damaged byte in the only whole pass of bank 0",
         writerStream(writer.rom(), true, 300),
         false,
         -1,
         false,
         30,
         "[ DATA DAMAGED ]  ",
         "RECEIVED 2240 BYTES, 1 DAMAGED ON THE LINE: NOTHING LOADED",
         0,
         {1000}},
        // One bank, its four passes each changed in another byte: no two tell which is right.
        {"no two passes of bank 0 agree",
         changedOnTheWay(writerStream(writer.rom(), false), {40, 560 + 42, 1120 + 44, 1680 + 46}),
         false, -1, false, 30, "[ DATA DAMAGED ]  ",
         "NO TWO PASSES OF BANK 0 AGREE: NOTHING LOADED"},
        // Two banks, each sent twice: bank 1's copies differ, and neither can be told right.
        {"no two passes of bank 1 agree",
         changedOnTheWay(writerStream(writer.rom(), true), {1680 + 46}), false, -1, false, 30,
         "[ DATA DAMAGED ]  ", "NO TWO PASSES OF BANK 1 AGREE: NOTHING LOADED"},
        {"Esc while waiting", writerStream(writer.rom(), true), false, -1, true, 28,
         "[ DATA READ CANCELLED ]  ", "RECEIVED 0 OF 2240 BYTES"},
        {"Esc after waiting longer than the time-out",
         {},
         false,
         -1,
         true,
         28,
         "[ DATA READ CANCELLED ]  ",
         "RECEIVED 0 OF 2240 BYTES",
         5},
        {"a port that does not open", writerStream(writer.rom(), true), true, -1, false, 27,
         "[ ROM WRITER LINK ERROR ]  ", "cannot open /dev/ttyTEST: No such file or directory"},
        {"the adapter pulled out", writerStream(writer.rom(), true), false, 1500, false, 27,
         "[ ROM WRITER LINK ERROR ]  ", "/dev/ttyTEST: Input/output error"},
    };
    for (Case& c : cases) {
        Reader t;
        t.program.readTimeoutSeconds = 3;
        t.state.workValues.twoBanks() = 1;
        program::restoreSettings(t.state);
        program::recountStoredChannels(t.state);
        const program::ProgramState before = t.state;
        t.link.toReceive = c.stream;
        t.link.failOpen = c.failOpen;
        t.link.failAfterReceives = c.failAfterReceives;
        t.link.watchKeys = c.escDuringRead;
        t.link.silentWaits = c.silentWaits;
        t.link.damagedAt = c.damagedAt;
        if (c.escDuringRead) t.keys.add(key::Esc);
        t.keys.add({key::Esc, {'z'}});
        t.run(readImage);

        const std::string message = c.message;
        EXPECT_EQ(t.text(c.column, 20, static_cast<int>(message.size())), message) << c.name;
        EXPECT_NE(t.text(1, 22, 80).find(c.detail), std::string::npos) << c.name << "\n"
                                                                       << t.screenDump();
        EXPECT_EQ(t.text(22, 25, 35), PROMPT) << c.name;
        EXPECT_EQ(t.keys.remaining(), 1u) << c.name << ": the prompt ends at Esc";
        EXPECT_EQ(t.state.romImage, before.romImage) << c.name;
        EXPECT_EQ(t.state.workValues.slot, before.workValues.slot) << c.name;
        EXPECT_EQ(t.state.channelNumberTable, before.channelNumberTable) << c.name;
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(rom::view(t.state.valueText[k]), rom::view(before.valueText[k]))
                << c.name << " value " << k;
        }
    }
}

TEST(ReadImage, ADamagedPassIsPassedOverForACleanOne) {
    const WriterImage writer;
    Reader t;
    t.link.toReceive = writerStream(writer.rom(), true);
    t.link.damagedAt = {100};  // in the first pass of bank 0; the second comes clean
    t.keys.add(key::Esc);
    t.run(readImage);
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << t.screenDump();
    // The damage is reported even though the load succeeded: the count covers the whole stream,
    // not just the passes the image was taken from.
    EXPECT_NE(t.text(1, 22, 80).find("1 OF 2240 BYTES DAMAGED ON THE LINE, READ FROM CLEAN PASSES"),
              std::string::npos)
        << t.screenDump();
    EXPECT_EQ(t.state.romImage, writer.rom());
    EXPECT_EQ(t.state.workValues.twoBanks(), 1);
}

// The read that showed it: one bank, a nibble of its first pass changed on the way, was
// taken for two banks with bank 0 damaged. The passes after it outvote it.
TEST(ReadImage, APassChangedOnTheWayIsOutvotedByTwoThatAgree) {
    const WriterImage writer;
    Reader t;
    const rom::RomBank ownBank1 = t.state.romImage.bank[1];
    t.link.toReceive = changedOnTheWay(writerStream(writer.rom(), false), {40});
    t.keys.add(key::Esc);
    t.run(readImage);
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << t.screenDump();
    EXPECT_EQ(t.state.romImage.bank[0], writer.rom().bank[0]);
    EXPECT_EQ(t.state.romImage.bank[1], ownBank1) << "a one-bank image leaves bank 1";
    EXPECT_EQ(t.state.workValues.twoBanks(), 0);
}

TEST(ReadImage, AWriterThatStartsLateIsStillRead) {
    const WriterImage writer;
    Reader t;
    t.program.readTimeoutSeconds = 7;
    t.link.silentWaits = 4;  // four read time-outs of silence before the first byte
    t.link.toReceive = writerStream(writer.rom(), true);
    t.keys.add(key::Esc);
    t.run(readImage);
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]") << t.screenDump();
    EXPECT_EQ(t.state.romImage, writer.rom());
    // Each silent wait ended in a time-out and the read asked again, without giving up and without
    // an extra wait once bytes came.
    EXPECT_EQ(t.link.timeOuts, 4);
    EXPECT_EQ(t.link.lastTimeoutMs, 7000) << "the time-out bounds the silence after it";
}

TEST(ReadImage, BytesOfAnEarlierReadAreNeverTakenForThisOne) {
    const WriterImage writer;
    Reader t;
    t.link.toReceive = writerStream(writer.rom(), true);
    t.keys.add(key::Esc);
    t.run(readImage);
    // The second half means something only if this read brought in and loaded two good banks, so
    // the test stops here otherwise.
    ASSERT_EQ(t.state.romImage, writer.rom());

    // Bank 0 of another image, then noise: bank 1 would come only from the first read.
    WriterImage second;
    // One changed header byte makes this bank 0 differ from the loaded one, so accepting it would
    // show in the last comparison.
    second.state.romImage.headerByte(rom::header::SCAN_RESUME) = 0x33;
    // One pass of 560 bytes, then 1680 bytes of noise up to the full length, so the read does not
    // end by a time-out. A single pass of bank 0 followed by noise is not accepted as a one-bank
    // image.
    std::deque<std::uint8_t> stream = writerStream(second.rom(), false, 0, PASS_LENGTH);
    while (stream.size() < RX_STREAM_LENGTH) stream.push_back(0x7E);
    t.link.toReceive = stream;
    t.keys.add(key::Esc);
    t.run(readImage);
    EXPECT_EQ(t.text(30, 20, 21), "[ DATA INCOMPLETE ]  ");
    EXPECT_EQ(t.state.romImage, writer.rom());
}

// Looks at the screen while the bytes come in.
class WatchingLink : public RecordingLink {
  public:
    // This link takes the place of the one Reader set up, so key watching has to be switched off
    // here as well.
    WatchingLink(TestProgram& t, int at) : t_(t), at_(at) { watchKeys = false; }
    platform::ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, platform::Keyboard& keys,
                                     platform::Status& why) override {
        // Tested before the base class delivers the next byte: at this point exactly at_ bytes
        // have been received, and the screen shows what the reader drew for them.
        if (received == at_) {
            reading = t_.text(30, 20, 16);
            bar = t_.text(22, 25, 33);
            barColoured = t_.coloured(22, 25, 33, platform::BLACK, platform::LIGHT_GREY);
            progress = t_.text(1, 22, 80);
        }
        return RecordingLink::receive(byte, timeoutMs, keys, why);
    }
    std::string reading, bar, progress;
    bool barColoured = false;

  private:
    TestProgram& t_;
    int at_;
};

TEST(ReadImage, WaitScreenShowsTheBytesReceived) {
    const WriterImage writer;
    Reader t;
    WatchingLink link(t, 1000);
    link.toReceive = writerStream(writer.rom(), true);
    // Put together by hand to bring in the watching link. The console and the keys remain those of
    // t, so t can still supply Esc and read the screen.
    program::Program p{t.state, t.console, t.keys, t.speaker, t.pauses, t.linkPauses, link};
    t.keys.add(key::Esc);
    readImage(p);
    EXPECT_EQ(link.reading, "[ DATA READING ]");
    EXPECT_EQ(link.bar, "          WAIT A MOMENT          ");
    EXPECT_TRUE(link.barColoured);
    // The text is 27 characters long, and centring it in 80 columns leaves 26 before it.
    EXPECT_EQ(link.progress.substr(26, 27), "RECEIVED 1000 OF 2240 BYTES") << link.progress;
    EXPECT_EQ(t.text(28, 20, 20), "[ END OF DATA READ ]");
}

}  // namespace
