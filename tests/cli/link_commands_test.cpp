// send, receive and verify run from their options, against a pseudo-terminal standing in
// for the writer's serial port and against the image-file writer: what goes on the
// wire, what comes of what the writer sends, the statuses and the port given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/link_session.h"
#include "cli/progress.h"
#include "link/transfer.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/transfer_image.h"
#include "rom/wire.h"
#include "support/temp_dir.h"
#include "support/test_program.h"
#include "support/writer_passes.h"

namespace {

using testing_support::passesOf;
using testing_support::passOf;
using testing_support::TempDir;
using testing_support::writerStream;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The far end of the port: a pseudo-terminal whose slave the command opens. The slave
// is held open and raw, so the line stays up and nothing is echoed or translated.
class PtyWriter {
  public:
    PtyWriter() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        path_ = ::ptsname(master_);
        slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    ~PtyWriter() {
        sender_ = {};
        ::close(slave_);
        ::close(master_);
    }
    PtyWriter(const PtyWriter&) = delete;
    PtyWriter& operator=(const PtyWriter&) = delete;

    const std::string& path() const { return path_; }
    termios settings() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    // Sends once the command has the port set up (it marks damaged bytes then), as a
    // writer started by the technician does: what waits before the read is thrown away.
    void send(const Bytes& bytes) {
        sender_ = std::jthread([this, bytes](std::stop_token stop) {
            while (!stop.stop_requested() && (settings().c_iflag & PARMRK) == 0) {
                std::this_thread::sleep_for(1ms);
            }
            std::size_t done = 0;
            while (!stop.stop_requested() && done < bytes.size()) {
                const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        });
    }
    // What the command sent, until `count` bytes or the time is up.
    Bytes collect(std::size_t count, std::chrono::milliseconds timeout) {
        Bytes got;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{master_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
            std::uint8_t buffer[1024];
            const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::jthread sender_;
};

// A folder of its own for each test, removed after it.

// An image as a radio holds it after a transfer: range U with its 5 kHz step, the mark,
// CH IND numbers 1..18 in each bank, a few stored channels and, with two banks, bank 0's
// header in bank 1.
rom::RomImage radioImage(bool twoBanks) {
    rom::RomImage image{};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
            image.at(b, rom::recordByteOffset(p, 1)) = rom::EMPTY_MARKER;
            image.at(b, rom::recordByteOffset(p, 5)) = rom::EMPTY_MARKER;
            image.at(b, rom::recordByteOffset(p, 8)) = rom::NO_TONE_CODE;
            image.at(b, rom::recordByteOffset(p, 9)) = rom::NO_TONE_CODE;
            image.at(b, rom::chIndOffset(p)) = static_cast<std::uint8_t>(p + 1);
        }
    }
    for (int p : {0, 4}) {
        image.at(0, rom::recordByteOffset(p, 0)) = 0x01;
        image.at(0, rom::recordByteOffset(p, 1)) = 0x30;
        image.at(0, rom::recordByteOffset(p, 2)) = static_cast<std::uint8_t>(0x8E + p);
    }
    image.headerByte(rom::header::REF_DIVIDER_HIGH) = 0x27;
    image.headerByte(rom::header::REF_DIVIDER_LOW) = 0x60;
    image.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) = 0x0C;
    image.headerByte(rom::header::DW_PAUSE) = 0x21;
    image.headerByte(rom::header::RANGE) = rom::RANGE_U;
    image.headerByte(rom::header::ID) = rom::IMAGE_ID;
    if (twoBanks) {
        image.at(1, rom::recordByteOffset(2, 0)) = 0x01;
        image.at(1, rom::recordByteOffset(2, 1)) = 0x31;
        image.at(1, rom::recordByteOffset(2, 2)) = 0x02;
        for (int i = 0; i < rom::header::SIZE; ++i) image.at(1, i) = image.at(0, i);
    } else {
        image.bank[1] = image.bank[0];
    }
    return image;
}

void writeFile(const std::string& path, const rom::RomImage& image) {
    ASSERT_TRUE(platform::writeImageFile(path.c_str(), image).ok) << path;
}

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

cli::LinkOptions portLink(const PtyWriter& writer) {
    cli::LinkOptions link;
    link.port = writer.path();
    link.paceMicros = 0;  // the wire's order is what is checked here, not its timing
    link.readTimeoutSeconds = 1;
    return link;
}

cli::LinkOptions fileLink(const std::string& imageFile) {
    cli::LinkOptions link;
    link.imageFile = imageFile;
    link.paceMicros = 0;
    return link;
}

// runSend against the pseudo-terminal, read meanwhile as a writer reads.
struct SendRun {
    int status = -1;
    Bytes wire;
};
SendRun sendTo(PtyWriter& writer, const cli::SendOptions& options, std::size_t expected) {
    SendRun run;
    std::thread sender([&] { run.status = cli::runSend(options); });
    run.wire = writer.collect(expected, 20s);
    sender.join();
    const Bytes more = writer.collect(100000, 100ms);
    run.wire.insert(run.wire.end(), more.begin(), more.end());
    return run;
}

TEST(SendPasses, TheWriterGetsTheScreensBytesAndPauses) {
    for (bool twoBanks : {false, true}) {
        SCOPED_TRACE(twoBanks ? "two banks" : "one bank");
        const rom::RomImage file = radioImage(twoBanks);
        // The screen: the file loaded, then DATA TRANSFER until Esc after the third pass.
        testing_support::TestProgram screen;
        program::acceptImage(screen.state, file);
        screen.keys.add({{'a'}, {'b'}, testing_support::key::Esc});
        screen.run(writerlink::transferImage);

        testing_support::RecordingLink link;
        testing_support::RecordingPauses pauses;
        std::string timeline;
        link.timeline = &timeline;
        pauses.timeline = &timeline;
        cli::Progress quiet(stderr, true, "passes sent", 3);
        int sent = 0;
        const platform::Status status =
            cli::sendPasses(link, pauses, cli::prepareTransfer(file), 3, quiet, sent);
        ASSERT_TRUE(status.ok) << status.reason.data();
        EXPECT_EQ(sent, 3);
        EXPECT_EQ(link.sent, screen.link.sent);
        EXPECT_EQ(timeline, screen.linkTimeline);
    }
}

TEST(SendPasses, StopsAtTheFirstRefusedByte) {
    testing_support::RecordingLink link;
    testing_support::RecordingPauses pauses;
    link.failAfterSends = rom::PASS_LENGTH + 10;
    cli::Progress quiet(stderr, true, "passes sent", 4);
    int sent = 0;
    const platform::Status status =
        cli::sendPasses(link, pauses, cli::prepareTransfer(radioImage(true)), 4, quiet, sent);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(link.sent.size(), static_cast<std::size_t>(rom::PASS_LENGTH + 10));
}

TEST(Send, PassesOnTheWire) {
    struct Case {
        const char* name;
        bool twoBanks;
        int passes;              // 0: the default
        std::vector<int> banks;  // the bank of each pass the writer should get
    };
    const Case cases[] = {
        {"one bank, default", false, 0, {0, 0}},
        {"two banks, default", true, 0, {0, 1, 0, 1}},
        {"two banks, --passes 3", true, 3, {0, 1, 0}},
        {"one bank, --passes 1", false, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const rom::RomImage image = radioImage(c.twoBanks);
        writeFile(dir.file("radio.rom"), image);
        PtyWriter writer;
        const termios before = writer.settings();
        cli::SendOptions options;
        options.link = portLink(writer);
        // A pseudo-terminal has no wire: what the writer has not read when the port closes
        // is dropped with the port's output. The pauses after the last pass give it time.
        options.link.paceMicros = 100;
        options.image = dir.file("radio.rom");
        options.passes = c.passes;
        options.quiet = true;
        const SendRun run = sendTo(writer, options, c.banks.size() * rom::PASS_LENGTH);
        EXPECT_EQ(run.status, cli::STATUS_OK);
        Bytes expected;
        for (int bank : c.banks) {
            const Bytes p = passOf(image, bank);
            expected.insert(expected.end(), p.begin(), p.end());
        }
        EXPECT_EQ(run.wire, expected);
        const termios after = writer.settings();
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before)) << "the port given back";
    }
}

TEST(Send, Refusals) {
    TempDir dir;
    rom::RomImage noMark = radioImage(false);
    noMark.headerByte(rom::header::ID) = 0x00;
    rom::RomImage otherRange = radioImage(false);
    otherRange.headerByte(rom::header::RANGE) = 0x42;
    writeFile(dir.file("no-mark.rom"), noMark);
    writeFile(dir.file("other-range.rom"), otherRange);
    writeFile(dir.file("radio.rom"), radioImage(false));
    std::ofstream(dir.file("short.rom")) << "not 512 bytes";
    struct Case {
        const char* name;
        std::string image;
        std::string port;
        int status;
    };
    const Case cases[] = {
        {"missing file", dir.file("missing.rom"), "/dev/null", cli::STATUS_PORT_OR_FILE},
        {"wrong size", dir.file("short.rom"), "/dev/null", cli::STATUS_PORT_OR_FILE},
        {"no image mark", dir.file("no-mark.rom"), "/dev/null", cli::STATUS_NOT_AN_IMAGE},
        {"unknown range", dir.file("other-range.rom"), "/dev/null", cli::STATUS_NOT_AN_IMAGE},
        {"no such port", dir.file("radio.rom"), "/dev/romwriter-no-such-port",
         cli::STATUS_PORT_OR_FILE},
        {"not a serial port", dir.file("radio.rom"), "/dev/zero", cli::STATUS_PORT_OR_FILE},
    };
    for (const Case& c : cases) {
        cli::SendOptions options;
        options.image = c.image;
        options.link.port = c.port;
        options.quiet = true;
        EXPECT_EQ(cli::runSend(options), c.status) << c.name;
    }
}

TEST(Receive, WhatTheWriterSends) {
    const rom::RomImage image = radioImage(true);
    Bytes garbage(rom::RX_STREAM_LENGTH, 0x00);
    rom::RomImage noMark = image;
    noMark.headerByte(rom::header::ID) = 0x55;
    rom::RomImage otherRange = image;
    otherRange.headerByte(rom::header::RANGE) = 0x42;
    const Bytes full = writerStream(image);
    // A whole bank 0, then noise to the full length: nothing for bank 1 to be made of.
    Bytes noWholeBank1 = passOf(image, 0);
    noWholeBank1.resize(rom::RX_STREAM_LENGTH, 0x00);
    struct Case {
        const char* name;
        Bytes stream;
        int status;
    };
    const Case cases[] = {
        {"complete two-bank stream", full, cli::STATUS_OK},
        {"one bank, sent twice over", writerStream(radioImage(false)), cli::STATUS_OK},
        // What `send` sends by default and with --passes: whole passes, then silence.
        {"one bank in two passes", passesOf(radioImage(false), {0, 0}), cli::STATUS_OK},
        {"two banks in two passes", passesOf(image, {0, 1}), cli::STATUS_OK},
        {"two banks in three passes", passesOf(image, {0, 1, 0}), cli::STATUS_OK},
        {"a lone pass of bank 0: one bank or two?", passOf(image, 0), cli::STATUS_INCOMPLETE},
        {"bank 1, then bank 0 and silence", passesOf(image, {1, 0}), cli::STATUS_INCOMPLETE},
        {"a silent writer", {}, cli::STATUS_NO_ANSWER},
        {"stops part-way", Bytes(full.begin(), full.begin() + 1500), cli::STATUS_INCOMPLETE},
        {"nothing decodable", garbage, cli::STATUS_INCOMPLETE},
        {"bank 0 whole, bank 1 never", noWholeBank1, cli::STATUS_INCOMPLETE},
        {"no image mark", writerStream(noMark), cli::STATUS_NOT_AN_IMAGE},
        {"unknown range", writerStream(otherRange), cli::STATUS_NOT_AN_IMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string out = dir.file("backup.rom");
        std::ofstream(out) << "the old backup";
        PtyWriter writer;
        writer.send(c.stream);
        cli::ReceiveOptions options;
        options.link = portLink(writer);
        // A writer that sends starts at once; a silent one is not waited for.
        options.waitSeconds = c.stream.empty() ? 0 : 1;
        options.out = out;
        options.quiet = true;
        EXPECT_EQ(cli::runReceive(options), c.status);
        if (c.status == cli::STATUS_OK) {
            rom::RomImage got{};
            ASSERT_TRUE(platform::readImageFile(out.c_str(), got).ok);
            const bool two = rom::bank1InUse(got);
            EXPECT_EQ(got, two ? image : radioImage(false));
        } else {
            const Bytes old = fileBytes(out);
            EXPECT_EQ(std::string(old.begin(), old.end()), "the old backup") << "OUT untouched";
        }
    }
}

// A pseudo-terminal cannot carry a damaged byte, so the writer here is a double that
// hands them out as the port reader does. A value changed on the way without a mark
// (a data nibble one off) shows only against another copy of its pass.
TEST(Receive, NoImageFromDamagedPasses) {
    const rom::RomImage image = radioImage(true);
    const rom::RomImage oneBank = radioImage(false);
    const auto changed = [](Bytes bytes, std::initializer_list<int> positions) {
        for (int at : positions) bytes.at(static_cast<std::size_t>(at)) ^= 0x01;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<int> damagedAt;
        int status;
        const char* reason;
        rom::RomImage got{};  // the image received, when the status is 0
    } cases[] = {
        {"one damaged byte in the first pass of bank 0",
         writerStream(image),
         {100},
         cli::STATUS_OK,
         "",
         image},
        {"damage in every pass of bank 0",
         writerStream(image),
         {100, 1200},
         cli::STATUS_INCOMPLETE,
         "/dev/ttyTEST: received 2240 bytes, 2 damaged on the line: nothing loaded"},
        {"one bank, its first pass changed on the way",
         changed(writerStream(oneBank), {40}),
         {},
         cli::STATUS_OK,
         "",
         oneBank},
        // What `send` sends for one bank: two passes, and nothing to tell which is right.
        {"one bank in two passes, one changed on the way",
         changed(passesOf(oneBank, {0, 0}), {40}),
         {},
         cli::STATUS_INCOMPLETE,
         "/dev/ttyTEST: no two passes of bank 0 agree: a byte changed on the line that "
         "parity did not catch; nothing loaded"},
        // Two banks as `send` sends them: each twice, and bank 1's copies differ.
        {"two banks in four passes, the second bank-1 pass changed on the way",
         changed(writerStream(image), {1680 + 40}),
         {},
         cli::STATUS_INCOMPLETE,
         "/dev/ttyTEST: no two passes of bank 1 agree: a byte changed on the line that "
         "parity did not catch; nothing loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RecordingLink link;
        link.toReceive.assign(c.stream.begin(), c.stream.end());
        link.damagedAt = c.damagedAt;
        cli::Progress progress(stderr, true, "bytes received", rom::RX_STREAM_LENGTH);
        ASSERT_TRUE(link.open().ok);
        const cli::ReceivedImage r = cli::receiveImage(link, "/dev/ttyTEST", 1, 1, progress);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(std::string(r.why.reason.data()), c.reason);
        if (c.status == cli::STATUS_OK) {
            EXPECT_EQ(r.image, c.got);
        }
    }
}

TEST(Receive, AnOutputThatCannotBeWrittenIsToldBeforeTheWait) {
    TempDir dir;
    const fs::path locked = dir.path / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(dir.path, fs::perms::all);
    PtyWriter writer;  // silent: a wait of a minute if the output were looked at only after it
    // Open to anyone, so that only the output can be what stops the command at once.
    ::chmod(writer.path().c_str(), 0666);
    cli::ReceiveOptions options;
    options.link = portLink(writer);
    options.waitSeconds = 60;
    options.quiet = true;
    for (const std::string& out :
         {dir.file("missing/backup.rom"), (locked / "backup.rom").string()}) {
        SCOPED_TRACE(out);
        options.out = out;
        const std::string said = dir.file("said.txt");
        const auto start = std::chrono::steady_clock::now();
        // Root may write anywhere: the read-only folder is tried as nobody.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (std::freopen(said.c_str(), "w", stderr) == nullptr) ::_exit(98);
            if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) ::_exit(99);
            const int status = cli::runReceive(options);
            std::fflush(stderr);
            ::_exit(status);
        }
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), cli::STATUS_PORT_OR_FILE);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(fs::exists(out));
        const Bytes message = fileBytes(said);
        EXPECT_NE(std::string(message.begin(), message.end()).find("cannot write " + out),
                  std::string::npos)
            << std::string(message.begin(), message.end());
    }
}

// Each bounds its own wait: --wait the time before the first byte, --read-timeout the
// silence after one. Each case would take the other's 30 s were they swapped.
TEST(Receive, WaitAndReadTimeoutEachBoundTheirOwnSilence) {
    const Bytes part = writerStream(radioImage(false));
    struct Case {
        const char* name;
        Bytes sent;
        int waitSeconds;
        int readTimeoutSeconds;
        int status;
    } cases[] = {
        {"a silent writer, --wait 1", {}, 1, 30, cli::STATUS_NO_ANSWER},
        {"a writer that stops, --read-timeout 1", Bytes(part.begin(), part.begin() + 100), 30, 1,
         cli::STATUS_INCOMPLETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PtyWriter writer;
        writer.send(c.sent);
        cli::ReceiveOptions options;
        options.link = portLink(writer);
        options.link.readTimeoutSeconds = c.readTimeoutSeconds;
        options.waitSeconds = c.waitSeconds;
        options.out = dir.file("backup.rom");
        options.quiet = true;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cli::runReceive(options), c.status);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, 900ms);
        EXPECT_LT(took, 10s);
    }
}

TEST(Verify, TheWritersImageAgainstTheFile) {
    const rom::RomImage image = radioImage(true);
    rom::RomImage changedChannel = image;
    changedChannel.at(0, rom::recordByteOffset(4, 2)) ^= 0x01;
    rom::RomImage changedBank1 = image;
    changedBank1.at(1, rom::recordByteOffset(2, 2)) ^= 0x10;
    rom::RomImage changedByte = image;
    changedByte.at(0, 253) = 0x5A;  // a byte no value names
    // A file whose bank 1 header is not bank 0's: send writes bank 0's there, as DATA
    // TRANSFER does, so the writer holds what the file makes, not the file's bytes.
    rom::RomImage ownBank1Header = image;
    ownBank1Header.at(1, rom::header::SAVE_OFF_TIME) = 24;
    struct Case {
        const char* name;
        rom::RomImage writerHolds;
        int status;
        std::string listed;  // on stdout, diff's lines: the file's value first
        bool sentFirst = false;  // the writer holds what `send` of the file gave it
    };
    const Case cases[] = {
        {"the same image", image, cli::STATUS_OK, ""},
        {"a channel differs in bank 0", changedChannel, cli::STATUS_DIFFERENT,
         "CH 5  Rx FREQ  231.83000 -> 233.11000\n"},
        {"a channel differs in bank 1", changedBank1, cli::STATUS_DIFFERENT,
         "CH 21  Rx FREQ  375.19000 -> 395.67000\n"},
        {"a byte no value names", changedByte, cli::STATUS_DIFFERENT,
         "BANK 0 BYTE 253  0x00 -> 0x5A\n"},
        {"after a send, a file whose bank 1 header is not bank 0's", ownBank1Header, cli::STATUS_OK,
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.sentFirst) {
            writeFile(dir.file("radio.rom"), c.writerHolds);
            cli::SendOptions send;
            send.link = fileLink(dir.file("writer.rom"));
            send.image = dir.file("radio.rom");
            send.quiet = true;
            ASSERT_EQ(cli::runSend(send), cli::STATUS_OK);
        } else {
            writeFile(dir.file("radio.rom"), image);
            writeFile(dir.file("writer.rom"), c.writerHolds);
        }
        cli::VerifyOptions options;
        options.link = fileLink(dir.file("writer.rom"));
        options.image = dir.file("radio.rom");
        options.quiet = true;
        ::testing::internal::CaptureStdout();
        const int status = cli::runVerify(options);
        const std::string listed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(Verify, AFileThatCannotBeSentIsRefusedAsSendRefusesIt) {
    TempDir dir;
    rom::RomImage noMark = radioImage(false);
    noMark.headerByte(rom::header::ID) = 0x00;
    writeFile(dir.file("no-mark.rom"), noMark);
    writeFile(dir.file("writer.rom"), radioImage(false));
    cli::VerifyOptions options;
    options.link = fileLink(dir.file("writer.rom"));
    options.quiet = true;
    options.image = dir.file("no-mark.rom");
    EXPECT_EQ(cli::runVerify(options), cli::STATUS_NOT_AN_IMAGE);
    options.image = dir.file("missing.rom");
    EXPECT_EQ(cli::runVerify(options), cli::STATUS_PORT_OR_FILE);
}

TEST(ImageFileWriter, SendThenReceiveGivesTheImageBack) {
    for (bool twoBanks : {false, true}) {
        SCOPED_TRACE(twoBanks ? "two banks" : "one bank");
        TempDir dir;
        const rom::RomImage image = radioImage(twoBanks);
        writeFile(dir.file("radio.rom"), image);
        cli::SendOptions send;
        send.link = fileLink(dir.file("writer.rom"));
        send.image = dir.file("radio.rom");
        send.quiet = true;
        ASSERT_EQ(cli::runSend(send), cli::STATUS_OK);
        cli::ReceiveOptions receive;
        receive.link = send.link;
        receive.out = dir.file("back.rom");
        receive.quiet = true;
        ASSERT_EQ(cli::runReceive(receive), cli::STATUS_OK);
        EXPECT_EQ(fileBytes(dir.file("back.rom")), fileBytes(dir.file("radio.rom")));

        cli::VerifyOptions verify;
        verify.link = send.link;
        verify.image = dir.file("radio.rom");
        verify.quiet = true;
        EXPECT_EQ(cli::runVerify(verify), cli::STATUS_OK);
    }
}

TEST(ImageFileWriter, OnePassIsNoImageAndLeavesTheFile) {
    TempDir dir;
    writeFile(dir.file("radio.rom"), radioImage(false));
    std::ofstream(dir.file("writer.rom")) << "untouched";
    cli::SendOptions send;
    send.link = fileLink(dir.file("writer.rom"));
    send.image = dir.file("radio.rom");
    send.passes = 1;
    send.quiet = true;
    EXPECT_EQ(cli::runSend(send), cli::STATUS_PORT_OR_FILE);
    const Bytes left = fileBytes(dir.file("writer.rom"));
    EXPECT_EQ(std::string(left.begin(), left.end()), "untouched");
}

// An image-file writer that cannot be used is the only line said: no progress before it.
TEST(ImageFileWriter, AFolderForTheWriterIsRefusedBeforeAnyProgress) {
    TempDir dir;
    writeFile(dir.file("radio.rom"), radioImage(false));
    const std::string refused =
        "romwriter: " + dir.path.string() + ": not a regular file but a directory\n";
    const struct Case {
        const char* name;
        std::function<int()> run;
    } cases[] = {
        {"send",
         [&] {
             cli::SendOptions o;
             o.link = fileLink(dir.path.string());
             o.image = dir.file("radio.rom");
             return cli::runSend(o);
         }},
        {"receive",
         [&] {
             cli::ReceiveOptions o;
             o.link = fileLink(dir.path.string());
             o.out = dir.file("out.rom");
             return cli::runReceive(o);
         }},
        {"verify",
         [&] {
             cli::VerifyOptions o;
             o.link = fileLink(dir.path.string());
             o.image = dir.file("radio.rom");
             return cli::runVerify(o);
         }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const int status = c.run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), refused) << c.name;
        EXPECT_EQ(status, cli::STATUS_PORT_OR_FILE) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir.file("out.rom")));
}

// On a terminal the bar is drawn at once; a port that cannot be opened comes before it.
TEST(Receive, APortThatCannotBeOpenedIsToldBeforeTheBar) {
    TempDir dir;
    writeFile(dir.file("radio.rom"), radioImage(false));
    const std::string port = "/dev/romwriter-no-such-port";
    for (const bool verify : {false, true}) {
        SCOPED_TRACE(verify ? "verify" : "receive");
        PtyWriter terminal;  // stands for the technician's terminal on stderr
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int tty = ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
            if (tty < 0 || ::dup2(tty, STDERR_FILENO) < 0) ::_exit(98);
            cli::LinkOptions link;
            link.port = port;
            if (verify) {
                cli::VerifyOptions o;
                o.link = link;
                o.image = dir.file("radio.rom");
                ::_exit(cli::runVerify(o));
            }
            cli::ReceiveOptions o;
            o.link = link;
            o.out = dir.file("out.rom");
            ::_exit(cli::runReceive(o));
        }
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), cli::STATUS_PORT_OR_FILE);
        const Bytes said = terminal.collect(4096, 200ms);
        const std::string text(said.begin(), said.end());
        EXPECT_EQ(text.find("0 of"), std::string::npos) << text;
        EXPECT_EQ(text.rfind("romwriter: ", 0), 0u) << text;
        EXPECT_NE(text.find(port), std::string::npos) << text;
    }
}

// Ctrl-C while passes go out: the port's settings come back and the command ends as
// killed by SIGINT, which the shell reports as 130.
TEST(Send, CtrlCPutsThePortBack) {
    TempDir dir;
    writeFile(dir.file("radio.rom"), radioImage(false));
    PtyWriter writer;
    const termios before = writer.settings();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cli::SendOptions options;
        options.link = portLink(writer);
        options.link.paceMicros = 1000;
        options.image = dir.file("radio.rom");
        options.passes = 100;
        options.quiet = true;
        ::_exit(cli::runSend(options));
    }
    const Bytes some = writer.collect(100, 10s);
    ASSERT_EQ(some.size(), 100u);
    const termios during = writer.settings();
    EXPECT_NE(cfgetospeed(&during), cfgetospeed(&before)) << "the port is in use";
    ::kill(child, SIGINT);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exited with " << WEXITSTATUS(raw);
    EXPECT_EQ(128 + WTERMSIG(raw), cli::STATUS_INTERRUPTED);
    const termios after = writer.settings();
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(LinkCommandTrace, TheTrafficIsTracedAsInTheScreens) {
    TempDir dir;
    writeFile(dir.file("radio.rom"), radioImage(false));
    cli::SendOptions send;
    send.link = fileLink(dir.file("writer.rom"));
    send.link.traceFile = dir.file("traffic.log");
    send.image = dir.file("radio.rom");
    send.quiet = true;
    ASSERT_EQ(cli::runSend(send), cli::STATUS_OK);
    cli::ReceiveOptions receive;
    receive.link = send.link;
    receive.out = dir.file("back.rom");
    receive.quiet = true;
    ASSERT_EQ(cli::runReceive(receive), cli::STATUS_OK);
    const Bytes log = fileBytes(dir.file("traffic.log"));
    const std::string text(log.begin(), log.end());
    EXPECT_NE(text.find("send 10 20 30"), std::string::npos) << text;
    EXPECT_NE(text.find("recv 10 20 30"), std::string::npos) << text;

    send.link.traceFile = dir.file("missing/traffic.log");
    EXPECT_EQ(cli::runSend(send), cli::STATUS_PORT_OR_FILE);
}

}  // namespace
