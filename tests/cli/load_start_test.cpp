// --load before the screens: a file DATA READ would refuse is refused with its status
// and one line; an accepted one starts the main menu as a DATA READ of it leaves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/run_screens.h"
#include "link/read.h"
#include "menu/main_menu.h"
#include "menu/menu_screen.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "rom/channel_record.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"
#include "support/command_text.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A range-V image with a channel in each bank and a setting off its default.
rom::RomImage customerImage() {
    program::ProgramState s;
    program::resetProgramState(s);
    program::applyFreqRange(s, rom::RANGE_CHOICE_V);
    s.romImage.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
    // The second argument is the slot: 2 falls in bank 0 and 30 in bank 1, which is why the tests
    // expect two stored channels. The records differ in one value, 0x30 against 0x31, so a bank
    // sent twice or in the other's place would show.
    rom::writeRecord(s.romImage, 2, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::writeRecord(s.romImage, 30, {1, 0x31, 0x8E, 0, 1, 0x31, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::prepareForTransfer(s.romImage, s.channelNumberTable, true);
    return s.romImage;
}

TEST(LoadStartImage, RefusesWhatDataReadWouldRefuse) {
    TempDir dir;
    // Both refused images start from the accepted one and differ from it in a single header byte,
    // so a refusal can be put down to the mark or to the range and to nothing else.
    rom::RomImage noMark = customerImage();
    noMark.headerByte(rom::header::ID) = 0;
    rom::RomImage noRange = customerImage();
    noRange.headerByte(rom::header::RANGE) = 0x42;
    ASSERT_TRUE(platform::writeImageFile((dir.path / "nomark.rom").c_str(), noMark).ok);
    ASSERT_TRUE(platform::writeImageFile((dir.path / "norange.rom").c_str(), noRange).ok);
    std::ofstream(dir.path / "short.rom") << std::string(100, 'x');
    fs::create_directory(dir.path / "folder.rom");
    const struct Case {
        const char* name;
        int status;
        const char* reason;
    } cases[] = {
        {"missing.rom", cli::STATUS_PORT_OR_FILE, "No such file or directory"},
        {"short.rom", cli::STATUS_PORT_OR_FILE, "it has 100 bytes, not 512"},
        {"folder.rom", cli::STATUS_PORT_OR_FILE, "not a regular file"},
        {"nomark.rom", cli::STATUS_NOT_AN_IMAGE, "has no image mark"},
        {"norange.rom", cli::STATUS_NOT_AN_IMAGE, "has no known frequency range"},
    };
    for (const Case& c : cases) {
        std::FILE* err = std::tmpfile();
        rom::RomImage image;
        const std::string path = (dir.path / c.name).string();
        EXPECT_EQ(cli::readImageArgument(path.c_str(), image, err), c.status) << c.name;
        // The text has to be taken before fclose, since closing a tmpfile deletes it.
        const std::string message = textOf(err);
        std::fclose(err);
        // rfind from position 0 can match at the very start alone, so this asks for a prefix.
        EXPECT_EQ(message.rfind("romwriter: ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(path), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        // The first newline must be the last character, which rules out a second line and a
        // missing line end. On an empty message both sides are npos and agree; the prefix check
        // above is what catches that.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << c.name << ": one line";
    }
}

// The loaded start against a program that chose the image's range and read it from the
// writer: the same state and the same main screen.
TEST(LoadStartImage, StartsAsADataReadOfTheImageLeavesTheProgram) {
    TempDir dir;
    const rom::RomImage image = customerImage();
    const std::string path = (dir.path / "customer.rom").string();
    ASSERT_TRUE(platform::writeImageFile(path.c_str(), image).ok);
    rom::RomImage loaded;
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(cli::readImageArgument(path.c_str(), loaded, err), cli::STATUS_OK);
    EXPECT_EQ(textOf(err), "");
    std::fclose(err);

    TestProgram started;
    started.run([&](program::Program& p) { menu::startUpWithImage(p, loaded); });

    TestProgram reader;
    reader.run([](program::Program& p) { menu::startUp(p); });
    program::applyFreqRange(reader.state, rom::RANGE_CHOICE_V);
    // The passes are queued in turn, bank 0, bank 1, bank 0 and so on, until RX_STREAM_LENGTH
    // bytes are there. The byte at PASS_LENGTH + 5, for example, is byte 5 of bank 1's encoded
    // pass.
    for (int at = 0; at < rom::RX_STREAM_LENGTH; ++at) {
        const int bank = (at / rom::PASS_LENGTH) % 2;
        reader.link.toReceive.push_back(rom::encodePass(image.bank.at(bank), bank)
                                            .at(static_cast<std::size_t>(at % rom::PASS_LENGTH)));
    }
    reader.link.watchKeys = false;
    reader.keys.add(key::Esc);
    reader.run(writerlink::readImage);
    // Redrawing the main screen with FREQ RANGE highlighted after the read brings this program to
    // where startUpWithImage must arrive in one call, because the two screen dumps are compared
    // whole.
    reader.run([](program::Program& p) {
        menu::redrawMainScreen(p);
        menu::highlightItem(p, program::ITEM_FREQ_RANGE);
    });

    EXPECT_EQ(started.state.romImage, reader.state.romImage);
    EXPECT_EQ(started.state.workValues.slot, reader.state.workValues.slot);
    EXPECT_EQ(started.state.channelNumberTable, reader.state.channelNumberTable);
    EXPECT_EQ(started.state.storedChannelCount, 2);
    EXPECT_EQ(started.state.stepIndex, reader.state.stepIndex);
    EXPECT_EQ(started.screenDump(), reader.screenDump());
    EXPECT_EQ(started.text(20, 4, 6), "  V   ");
    EXPECT_EQ(started.text(46, 14, 6), "   2  ");
}

// Through the main loop: the loaded image is what DATA TRANSFER sends, with no range
// chosen first (FREQ RANGE is refused: channels are stored).
TEST(LoadStartImage, TheMainLoopKeepsTheImageAndSendsIt) {
    const rom::RomImage image = customerImage();
    TestProgram t;
    t.keys.add({key::Enter});  // FREQ RANGE: refused
    // Four Downs lead from FREQ RANGE to DATA TRANSFER, so this script depends on the order of the
    // menu items.
    t.keys.add({key::Down,
                key::Down,
                key::Down,
                key::Down,
                key::Enter,
                key::Enter,
                {'x'},
                key::Esc});                          // DATA TRANSFER, two passes
    t.keys.add({key::Down, key::Down, key::Enter});  // END
    // Starts off the expected 0, so the check below shows that runMainMenu returned and set it.
    int status = -1;
    t.run([&](program::Program& p) { status = menu::runMainMenu(p, &image); });
    EXPECT_EQ(status, 0);
    // The one beep is the refused FREQ RANGE; more would be a sign that the script had lost its
    // place in the menu.
    EXPECT_EQ(t.speaker.beeps, 1);
    // An ASSERT, because std::equal below reads two whole passes out of sent and would run past
    // its end if fewer bytes had gone out.
    ASSERT_EQ(t.link.sent.size(), static_cast<std::size_t>(2 * rom::PASS_LENGTH));
    for (int bank = 0; bank < 2; ++bank) {
        const rom::PassBytes pass = rom::encodePass(image.bank.at(bank), bank);
        EXPECT_TRUE(
            std::equal(pass.begin(), pass.end(), t.link.sent.begin() + bank * rom::PASS_LENGTH))
            << "bank " << bank;
    }
}

}  // namespace
