// The backups and --load in the real program: a transfer and a read each leave one
// image file in the backup folder and say so on row 24; --load starts with an image in
// memory and sends it, and refuses a file DATA READ would refuse before the screens start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "rom/image.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Key;
using e2e::TerminalSession;
using e2e::TITLE;

// A file that cannot be opened gives an empty vector, not an error, so it shows up as a mismatch
// against a full image.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are on disk before a
// program is started on them.
void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A folder that was never created counts as empty, which lets a test ask whether any backup was
// made at all. Sorting is needed because directory_iterator promises no order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A range-U one-bank image with two channels stored, marked, as a writer holds it.
std::vector<std::uint8_t> rangeUImage() {
    std::array<std::uint8_t, 256> bank{};
    // The empty markers go into every slot first and the stored channels after them. The other way
    // round, byte 1 of slots 0 and 4 would go from 0x30 back to EMPTY_MARKER.
    for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 1))) = rom::EMPTY_MARKER;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 5))) = rom::EMPTY_MARKER;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 8))) = rom::NO_TONE_CODE;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 9))) = rom::NO_TONE_CODE;
    }
    for (int p : {0, 4}) {
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 0))) = 0x01;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 1))) = 0x30;
        bank.at(static_cast<std::size_t>(rom::recordByteOffset(p, 2))) = 0x8E;
    }
    // Numbers count up from 1 here: entry 0 holds 1, entry 1 holds 2.
    for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
        bank.at(static_cast<std::size_t>(rom::chIndOffset(e))) = static_cast<std::uint8_t>(e + 1);
    }
    // StartsWithTheImageInMemoryAndSendsIt relies on this pair when it expects "5" as the step on
    // the screen.
    bank.at(rom::header::REF_DIVIDER_HIGH) = 0x27;  // the 5 kHz step of range U
    bank.at(rom::header::REF_DIVIDER_LOW) = 0x60;
    bank.at(rom::header::SCAN_SPEED_AUTO_RESET) = 0x0C;
    bank.at(rom::header::DW_PAUSE) = 0x21;
    bank.at(rom::header::RANGE) = rom::RANGE_U;
    bank.at(rom::header::ID) = rom::IMAGE_ID;
    // Sized once and copied into: g++ 12 takes an insert of the second bank for a
    // write past the first (-Warray-bounds).
    std::vector<std::uint8_t> image(2 * bank.size());
    // Both halves are the same bank, the form a one-bank image takes, so the result is 512 bytes.
    std::copy(bank.begin(), bank.end(), image.begin());
    std::copy(bank.begin(), bank.end(), image.begin() + static_cast<std::ptrdiff_t>(bank.size()));
    return image;
}

// From FREQ RANGE to DATA TRANSFER (4 down) or DATA READ (5 down), past the box.
void startItem(TerminalSession& t, int downs) {
    t.press(Key::Down, downs);
    t.press(Key::Enter);
    // A failed ASSERT returns from this helper only; the failure is recorded, but the calling test
    // goes on.
    ASSERT_TRUE(t.waitForText(24, 17, "   IF YOU ARE READY,   ")) << t.screen();
    t.press(Key::Enter);
}

void backToMenu(TerminalSession& t) {
    t.press(Key::Esc);
    // The wait is long because Esc during a transfer takes effect only after the current pass has
    // been sent whole. Settling then lets the rest of the menu arrive before a caller reads the
    // screen or presses more keys.
    ASSERT_TRUE(t.waitForText(28, 16, "[ DATA TRANSFER ]", 5s)) << t.screen();
    t.settle();
}

// Row 24 without the blanks that centre it.
std::string backupRow(const TerminalSession& t) {
    const std::string row = t.text(1, 24, 80);
    const std::size_t from = row.find_first_not_of(' ');
    // A blank row must leave here, since substr throws when its start is npos.
    if (from == std::string::npos) return "";
    return row.substr(from, row.find_last_not_of(' ') - from + 1);
}

// "SAVED " and the path, whose start gives way to "..." when the row is too short for it.
bool savedRowNames(const std::string& row, const fs::path& file) {
    const std::string full = "SAVED " + file.string();
    if (row == full) return true;
    const std::string prefix = "SAVED ...";
    // A shortened row fills all 80 columns. "SAVED ..." takes 9 of them, so the other 71 must
    // equal the last 71 characters of the full text.
    return row.size() == 80 && row.rfind(prefix, 0) == 0 &&
           full.substr(full.size() - (row.size() - prefix.size())) == row.substr(prefix.size());
}

TEST(Backups, ATransferAndAReadEachLeaveOneImageFile) {
    TempDir dir;
    const fs::path writer = dir.path / "radio.rom";
    TerminalSession term{{"--image", writer.string()}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    const fs::path folder = term.backupFolder();
    term.press(Key::Enter);
    term.press(Key::Enter);  // range U
    ASSERT_TRUE(term.waitForText(20, 4, "  U   ")) << term.screen();

    startItem(term, 4);
    // Two passes must have gone out before the folder is listed, or a backup made for each pass
    // would go unnoticed. The image file needs two passes as well.
    ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      2", 10s)) << term.screen();
    const std::vector<std::string> afterSend = namesIn(folder);
    ASSERT_EQ(afterSend.size(), 1u) << "a transfer is kept once, not once per pass";
    // The first 15 characters differ from run to run, so they are checked by length alone; the
    // fixed ending starts at index 15.
    EXPECT_EQ(afterSend[0].size(), std::string("20261222-101500-01-sent.rom").size());
    EXPECT_EQ(afterSend[0].substr(15), "-01-sent.rom");
    EXPECT_TRUE(savedRowNames(backupRow(term), folder / afterSend[0])) << term.screen();
    backToMenu(term);
    // Compared only once the transfer has ended and the menu is back.
    EXPECT_EQ(bytesOf(folder / afterSend[0]), bytesOf(writer)) << "what the writer received";

    startItem(term, 1);  // from DATA TRANSFER, where the highlight stayed
    ASSERT_TRUE(term.waitForText(28, 20, "[ END OF DATA READ ]", 10s)) << term.screen();
    // Row 24 may arrive after the title on row 20, so the screen has to come to rest before the
    // row is read.
    term.settle();
    const std::vector<std::string> names = namesIn(folder);
    ASSERT_EQ(names.size(), 2u) << term.screen();
    // Picks the name that was not there after the transfer, without assuming which of the two
    // sorts first.
    const std::string read = names[0] == afterSend[0] ? names[1] : names[0];
    // Starts at 18 to skip the two-digit number too, which is not pinned for the read.
    EXPECT_EQ(read.substr(18), "-read.rom");
    EXPECT_TRUE(savedRowNames(backupRow(term), folder / read)) << term.screen();
    EXPECT_EQ(bytesOf(folder / read), bytesOf(writer));
    backToMenu(term);
}

TEST(LoadOption, StartsWithTheImageInMemoryAndSendsIt) {
    TempDir dir;
    const fs::path image = dir.path / "customer.rom";
    const fs::path writer = dir.path / "writer.rom";
    writeBytes(image, rangeUImage());
    TerminalSession term{{"--load", image.string(), "--image", writer.string(), "--no-backup"}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    EXPECT_TRUE(term.waitForText(20, 4, "  U   ")) << term.screen();
    // Slots 0 and 4 are stored in both halves, yet the count is 2 and not 4, because equal halves
    // count as one bank.
    EXPECT_TRUE(term.waitForText(46, 14, "   2  ")) << term.screen();
    EXPECT_EQ(term.text(45, 4, 6), "  5   ") << "the step the image names";

    // FREQ RANGE is refused now (channels are stored): no need to choose one.
    startItem(term, 4);
    ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      2", 10s)) << term.screen();
    EXPECT_EQ(backupRow(term), "") << "--no-backup";
    backToMenu(term);
    // Loading and sending must change no byte: both passes carry the same bank, which rebuilds the
    // 512 bytes.
    EXPECT_EQ(bytesOf(writer), rangeUImage());
    EXPECT_TRUE(namesIn(term.backupFolder()).empty());
}

TEST(LoadOption, AFileDataReadWouldRefuseStopsTheStart) {
    TempDir dir;
    std::vector<std::uint8_t> noMark = rangeUImage();
    // Only the first bank is altered; the second keeps its mark at byte 271. The refusal therefore
    // has to come from the first bank's header.
    noMark.at(15) = 0x55;
    std::vector<std::uint8_t> noRange = rangeUImage();
    // The mark at byte 15 stays valid, so the range is the only thing left to refuse.
    noRange.at(14) = 0x12;
    // Status 3 goes with a file that is missing or of the wrong length, status 6 with one of full
    // length whose header is refused. The short case is a single byte under 512.
    const struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // empty: no file at all
        int status;
        const char* reason;
    } cases[] = {
        {"missing", {}, 3, "No such file or directory"},
        {"short", std::vector<std::uint8_t>(511, 0), 3, "has 511 bytes, not 512"},
        {"unmarked", noMark, 6, "has no image mark"},
        {"unranged", noRange, 6, "has no known frequency range"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path / c.name;
        if (!c.bytes.empty()) writeBytes(file, c.bytes);
        const e2e::CommandRun run = e2e::runCommand("--load '" + file.string() + "' --image '" +
                                                    (dir.path / "w").string() + "'");
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        // rfind with position 0 matches only at the very start of the text.
        EXPECT_EQ(run.err.rfind("romwriter: ", 0), 0u) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        // One newline means the refusal is a single line with no further output after it on the
        // error stream.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
}

TEST(BackupDirOption, BackupsGoWhereItSays) {
    TempDir dir;
    // Neither level of this path is created by the test, so the program has to make both.
    const fs::path folder = dir.path / "kept" / "images";
    TerminalSession term{
        {"--image", (dir.path / "w.rom").string(), "--backup-dir", folder.string()}};
    ASSERT_TRUE(term.waitForText(30, 1, TITLE)) << term.screen();
    term.press(Key::Enter);
    term.press(Key::Enter);
    ASSERT_TRUE(term.waitForText(20, 4, "  U   ")) << term.screen();
    startItem(term, 4);
    ASSERT_TRUE(term.waitForText(32, 22, "PASSES SENT      2", 10s)) << term.screen();
    backToMenu(term);
    EXPECT_EQ(namesIn(folder).size(), 1u) << term.screen();
    // The folder used when no --backup-dir is given must stay empty: the backup is moved, not
    // doubled.
    EXPECT_TRUE(namesIn(term.backupFolder()).empty());
}

}  // namespace
