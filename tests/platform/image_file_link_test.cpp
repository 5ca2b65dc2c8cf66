// The image-file writer: what a transfer leaves in the file, what a read gets back
// from it, and the messages for a file that is missing, the wrong size or unwritable.
#include "platform/image_file_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/read.h"
#include "link/transfer.h"
#include "rom/channel_record.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/settings_codes.h"
#include "rom/wire.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "romwriter-image-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(path)) {
            out.push_back(entry.path().filename().string());
        }
        return out;
    }
};

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> fileOf(const rom::RomImage& rom) {
    std::vector<std::uint8_t> bytes(rom.bank[0].begin(), rom.bank[0].end());
    bytes.insert(bytes.end(), rom.bank[1].begin(), rom.bank[1].end());
    return bytes;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A program on the image-file writer, with the range chosen.
struct FileProgram {
    TestProgram t;
    platform::ImageFileLink link;
    program::Program program{t.state, t.console, t.keys, t.speaker, t.pauses, t.linkPauses, link};

    explicit FileProgram(const fs::path& file) : link(file.string()) {
        program::applyFreqRange(t.state, rom::RANGE_CHOICE_U);
    }
    template <typename F>
    void run(F&& f) {
        try {
            f(program);
        } catch (const ScriptExhausted&) {
        }
    }
};

// Settings off their defaults, channels and CH IND numbers; two banks when asked.
void fillIn(program::ProgramState& s, bool twoBanks) {
    rom::RomImage& rom = s.romImage;
    rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) =
        rom::withScanSpeed(rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET), 0);
    rom.headerByte(rom::header::DW_PAUSE) = rom::DW_PAUSE_BUSYCH;
    rom::writeRecord(rom, 2, {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    rom::writeRecord(rom, 5, {1, 0x32, 0x8E, 0, 1, 0x32, 0x8E, 0, 0xC0, 0xC0, 0, 0});
    if (twoBanks) rom::writeRecord(rom, 33, {1, 0x31, 0x8E, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0, 0});
    for (int i = 0; i < rom::SLOT_COUNT; ++i) {
        s.channelNumberTable.at(static_cast<std::size_t>(i)) =
            static_cast<std::uint16_t>((i * 5) % rom::SLOT_COUNT + 1);
    }
    s.workValues.twoBanks() = twoBanks ? 1 : 0;
    program::restoreSettings(s);
    program::recountStoredChannels(s);
}

TEST(ImageFileLink, TransferThenReadInAFreshProgram) {
    struct Case {
        const char* name;
        bool twoBanks;
        std::vector<int> keys;
    } cases[] = {
        {"one bank, one pass", false, key::Esc},
        {"two banks, both passes", true, {'x', platform::KEY_ESC}},
        {"two banks, five passes", true, {'1', '2', '3', '4', platform::KEY_ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / "radio.img";
        FileProgram sender(file);
        fillIn(sender.t.state, c.twoBanks);
        sender.t.keys.add(c.keys);
        sender.run(writerlink::transferImage);

        rom::RomImage expected = sender.t.state.romImage;
        if (!c.twoBanks) expected.bank[1] = expected.bank[0];
        EXPECT_EQ(readFile(file), fileOf(expected));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.img"}) << "no temporary left";

        FileProgram reader(file);
        reader.t.keys.add(key::Esc);
        reader.run(writerlink::readImage);
        const program::ProgramState& want = sender.t.state;
        const program::ProgramState& got = reader.t.state;
        EXPECT_EQ(reader.t.text(28, 20, 20), "[ END OF DATA READ ]") << reader.t.screenDump();
        EXPECT_EQ(got.romImage.bank[0], want.romImage.bank[0]);
        if (c.twoBanks) {
            EXPECT_EQ(got.romImage.bank[1], want.romImage.bank[1]);
        }
        EXPECT_EQ(got.workValues.slot, want.workValues.slot);
        EXPECT_EQ(got.storedChannelCount, want.storedChannelCount);
        for (int k = 0; k <= 9; ++k) {
            EXPECT_EQ(rom::view(got.valueText[k]), rom::view(want.valueText[k])) << k;
        }
        const int inUse = c.twoBanks ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
        for (int i = 0; i < inUse; ++i) {
            EXPECT_EQ(got.channelNumberTable.at(static_cast<std::size_t>(i)),
                      want.channelNumberTable.at(static_cast<std::size_t>(i)))
                << i;
        }
    }
}

TEST(ImageFileLink, SendsTheFileAsTheWriterSendsPasses) {
    struct Case {
        const char* name;
        bool banksDiffer;
        int secondCommand;
    } cases[] = {{"equal banks repeat bank 0", false, 0x10},
                 {"different banks alternate", true, 0x11}};
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / "in.img";
        rom::RomImage rom = rom::blankImage();
        rom.at(0, 15) = rom::IMAGE_ID;
        rom.bank[1] = rom.bank[0];
        if (c.banksDiffer) rom.at(1, 100) = 0x42;
        writeFile(file, fileOf(rom));

        platform::ImageFileLink link(file.string());
        ScriptedKeyboard keys;
        ASSERT_TRUE(link.open().ok);
        std::vector<std::uint8_t> got;
        for (int i = 0; i < 3 * rom::PASS_LENGTH; ++i) {
            std::uint8_t byte = 0;
            platform::LinkStatus why;
            ASSERT_EQ(link.receive(byte, 1000, keys, why), platform::ReceiveOutcome::BYTE);
            got.push_back(byte);
        }
        const int secondBank = c.banksDiffer ? 1 : 0;
        const auto first = rom::encodePass(rom.bank[0], 0);
        const auto second =
            rom::encodePass(rom.bank[static_cast<std::size_t>(secondBank)], secondBank);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin())) << c.name;
        EXPECT_TRUE(std::equal(second.begin(), second.end(), got.begin() + 560)) << c.name;
        EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin() + 1120)) << c.name;
        EXPECT_EQ(got.at(560), c.secondCommand) << c.name;
    }
}

TEST(ImageFileLink, FileProblemsAreShownAndNothingChanges) {
    struct Case {
        const char* name;
        bool transfer;
        std::vector<std::uint8_t> contents;  // empty: no file
        const char* fileName;
        const char* reason;
    } cases[] = {
        {"read of a missing file", false, {}, "absent.img", "cannot read "},
        {"read of a short file", false, std::vector<std::uint8_t>(100, 0xAA), "short.img",
         "is not an image file: 100 bytes, not 512"},
        {"read of a long file", false, std::vector<std::uint8_t>(513, 0xAA), "long.img",
         "is not an image file: 513 bytes, not 512"},
        {"transfer into a missing directory", true, {}, "no/such/dir/out.img", "cannot write "},
        {"a reason too long for one row",
         true,
         {},
         "a-directory-with-a-long-name-that-is-not-there/out.img",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path / c.fileName;
        if (!c.contents.empty()) writeFile(file, c.contents);
        FileProgram p(file);
        p.t.state.workValues.twoBanks() = 1;
        const program::ProgramState before = p.t.state;
        p.t.keys.add({key::Esc, {'z'}});
        p.run(c.transfer ? writerlink::transferImage : writerlink::readImage);

        EXPECT_EQ(p.t.text(27, 20, 27), "[ ROM WRITER LINK ERROR ]  ") << c.name;
        // A long reason runs on from row 22 to row 23.
        const std::string detail = trimmed(p.t.text(1, 22, 80)) + trimmed(p.t.text(1, 23, 80));
        EXPECT_NE(detail.find(c.reason), std::string::npos) << c.name << ": " << detail;
        EXPECT_NE(detail.find(c.fileName), std::string::npos) << c.name << ": " << detail;
        EXPECT_EQ(p.t.keys.remaining(), 1u) << c.name;
        if (!c.transfer) {
            EXPECT_EQ(p.t.state.romImage, before.romImage) << c.name;
        }
        EXPECT_EQ(p.t.state.workValues.slot, before.workValues.slot) << c.name;
        if (!c.contents.empty()) {
            EXPECT_EQ(readFile(file), c.contents) << c.name;
        }
    }
}

}  // namespace
