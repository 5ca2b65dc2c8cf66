// romwriter send, receive and verify as a script runs them: the built program, its
// serial port on a pseudo-terminal (or the image-file writer), the exit statuses, what
// the writer gets and what becomes of the output file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "e2e/writer_side.h"
#include "rom/image.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using e2e::CommandRun;
using e2e::runCommand;
using e2e::SerialPeer;

using e2e::asText;
using e2e::Bytes;
using e2e::fileText;
using e2e::Image;
using e2e::PASS;
using e2e::passesOf;
using e2e::portSettings;
using e2e::radioImage;
using e2e::values;
using e2e::writeBytes;
using e2e::writerStream;


// Runs the real send against a pseudo-terminal and compares every byte that arrives, for an image
// with one bank in use and one with two, each with the default number of passes.
TEST(SendCommand, TheWriterGetsEachBankInUseTwice) {
    for (bool twoBanks : {false, true}) {
        SCOPED_TRACE(twoBanks ? "two banks" : "one bank");
        TempDir dir;
        const Image image = radioImage(twoBanks);
        writeBytes(dir.file("radio.rom"), image);
        SerialPeer peer;
        CommandRun run;
        // The command blocks until it has sent everything, so it runs in a thread while this one
        // reads the other end. The result in run may be read only after the join.
        std::thread sender([&] {
            run = runCommand("send " + dir.file("radio.rom") + " --port " + peer.devicePath() +
                             " --pace 100");
        });
        const std::size_t expected = (twoBanks ? 4 : 2) * PASS;
        Bytes wire = values(peer.receive(expected, 10s));
        sender.join();
        // Asks for far more than can be left and gives up after 200 ms, so that a pass too many
        // shows up in the comparison instead of staying unread.
        const Bytes more = values(peer.receive(100000, 200ms));
        wire.insert(wire.end(), more.begin(), more.end());
        EXPECT_EQ(run.status, 0) << run.err;
        // With two banks the passes alternate, 0, 1, 0, 1; sending each bank twice in a row would
        // fail here.
        EXPECT_EQ(wire, twoBanks ? passesOf(image, {0, 1, 0, 1}) : passesOf(image, {0, 0}));
        // Not a terminal: one line at the end.
        EXPECT_EQ(run.err, std::string(twoBanks ? "romwriter: 4 of 4" : "romwriter: 2 of 2") +
                               " passes sent to " + peer.devicePath() + "\n");
    }
}

// What `send` puts on the wire, given to `receive`, each with its defaults: the same
// image back, one bank (two passes) or two (four).
TEST(SendAndReceive, APairForOneBankAndTwo) {
    for (bool twoBanks : {false, true}) {
        SCOPED_TRACE(twoBanks ? "two banks" : "one bank");
        TempDir dir;
        writeBytes(dir.file("radio.rom"), radioImage(twoBanks));
        SerialPeer writer;
        CommandRun sent;
        std::thread sender([&] {
            sent = runCommand("send " + dir.file("radio.rom") + " --port " + writer.devicePath() +
                              " --pace 100 --quiet");
        });
        Bytes wire = values(writer.receive((twoBanks ? 4 : 2) * PASS, 20s));
        sender.join();
        const Bytes more = values(writer.receive(100000, 200ms));
        wire.insert(wire.end(), more.begin(), more.end());
        // Stops here on failure, since a broken stream would make the receive half fail for the
        // wrong reason.
        ASSERT_EQ(sent.status, 0) << sent.err;

        // A second pseudo-terminal plays the writer for receive, so nothing left over from the
        // send can mix with the stream.
        SerialPeer reader;
        reader.send(wire);
        const CommandRun received = runCommand("receive -o " + dir.file("back.rom") + " --port " +
                                               reader.devicePath() + " --read-timeout 1");
        EXPECT_EQ(received.status, 0) << received.err;
        // The size of what was really captured is used, so the message must report all of it as
        // both received and expected.
        const std::string count = std::to_string(wire.size());
        // Only the start is compared: after the file name comes a summary of the image, which
        // differs between one bank and two.
        EXPECT_EQ(received.err.rfind("romwriter: " + count + " of " + count +
                                         " bytes received from " + reader.devicePath() +
                                         "\nromwriter: " + dir.file("back.rom") + ": ",
                                     0),
                  0u)
            << received.err;
        EXPECT_EQ(fileText(dir.file("back.rom")), fileText(dir.file("radio.rom")));
    }
}

TEST(ReceiveCommand, WhatTheWriterSends) {
    const Image image = radioImage(true);
    // Only the first bank's header is changed in these two images, and that is enough for the
    // whole stream to be refused.
    Image noMark = image;
    noMark[rom::header::ID] = 0x00;
    Image otherRange = image;
    otherRange[rom::header::RANGE] = 0x42;
    struct Case {
        const char* name;
        Bytes stream;
        int status;
        Image got{};  // what OUT holds when the status is 0
    };
    // Each kind of failure has its own status, so a script can tell them apart: 4 when nothing
    // arrives, 5 when bytes arrive that make no passes, 6 when the data arrives but is not an
    // image the program knows.
    const Case cases[] = {
        {"a complete stream", writerStream(image), 0, image},
        {"one bank, what send sends", passesOf(radioImage(false), {0, 0}), 0, radioImage(false)},
        {"a silent writer", {}, 4},
        {"garbage", Bytes(2240, 0x35), 5},
        {"no image mark", writerStream(noMark), 6},
        {"unknown range", writerStream(otherRange), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string out = dir.file("backup.rom");
        // An older file is put at the output path, so the checks below can tell whether a failed
        // receive leaves it alone and a good one replaces it.
        std::ofstream(out) << "the old backup";
        SerialPeer peer;
        peer.send(c.stream);
        // The silent writer never ends the command by itself, only a time limit does, so the
        // limits are set low to keep that case short.
        const CommandRun run = runCommand("receive -o " + out + " --port " + peer.devicePath() +
                                          " --wait 1 --read-timeout 1 --quiet");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        if (c.status == 0) {
            EXPECT_EQ(fileText(out), asText(c.got));
            EXPECT_EQ(run.err, "") << "--quiet: neither progress nor what the file holds";
        } else {
            // A failed receive must leave the previous backup whole, neither emptied nor partly
            // overwritten.
            EXPECT_EQ(fileText(out), "the old backup");
            EXPECT_EQ(run.err.rfind("romwriter: ", 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line\n" << run.err;
        }
    }
}

TEST(ReceiveCommand, AnOutputInAFolderThatCannotBeWritten) {
    SerialPeer peer;
    // The stream is complete, so the output path is the one thing left that can fail.
    peer.send(writerStream(radioImage(false)));
    const std::string out = "/proc/sys/romwriter-backup.rom";  // read-only, even for root
    const CommandRun run =
        runCommand("receive -o " + out + " --port " + peer.devicePath() + " --quiet");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("romwriter-backup.rom"), std::string::npos) << run.err;
}

TEST(VerifyCommand, TheWritersImageAgainstTheFile) {
    const Image image = radioImage(false);
    Image changedImage = image;
    // Flips the lowest bit of one byte in slot 4, the smallest difference verify can be asked to
    // find.
    changedImage[static_cast<std::size_t>(rom::recordByteOffset(4, 2))] ^= 0x01;
    // The list in the loop needs both elements to have one type. The address of image is already a
    // pointer to const, while that of changedImage is not, so it goes through this variable.
    const Image* changed = &changedImage;
    for (const Image* writerHolds : {&image, changed}) {
        TempDir dir;
        writeBytes(dir.file("radio.rom"), image);
        SerialPeer peer;
        peer.send(writerStream(*writerHolds));
        const CommandRun run = runCommand("verify " + dir.file("radio.rom") + " --port " +
                                          peer.devicePath() + " --wait 1 --quiet");
        // Comparing the pointers tells which round this is, the same image or the changed one.
        if (writerHolds == &image) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.out, "") << "a difference is always said where";
        }
    }
}

TEST(LinkCommandsImageFile, SendThenReceiveGivesTheImageBack) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(true));
    // With --image a file takes the place of the writer, so all three commands run without a port:
    // send fills the file, receive and verify read it.
    const std::string writer = " --image " + dir.file("writer.rom");
    // Must succeed before the rest, because it creates the file the next two commands read.
    ASSERT_EQ(runCommand("send " + dir.file("radio.rom") + writer + " --pace 0 --quiet").status, 0);
    const CommandRun received = runCommand("receive -o " + dir.file("back.rom") + writer);
    ASSERT_EQ(received.status, 0) << received.err;
    // As import does, the last line says what the file written holds.
    EXPECT_EQ(received.err, "romwriter: 2240 of 2240 bytes received from " +
                                dir.file("writer.rom") + "\nromwriter: " + dir.file("back.rom") +
                                ": 3 channels, bank 1 in use\n");
    EXPECT_EQ(fileText(dir.file("back.rom")), fileText(dir.file("radio.rom")));
    EXPECT_EQ(runCommand("verify " + dir.file("radio.rom") + writer + " --quiet").status, 0);
}

// A technician who forgot --port must not believe the radio was programmed: the link
// commands take a writer only from the command line, ROMWRITER_PORT or the config file.
TEST(LinkCommands, WithoutAWriterNamedNothingIsSentOrRead) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    const std::string image = dir.file("radio.rom");
    for (const std::string& command :
         {"send " + image, "receive -o " + dir.file("out.rom"), "verify " + image}) {
        const CommandRun run = runCommand(command + " --quiet");
        EXPECT_EQ(run.status, 2) << command << ": " << run.err;
        // The single line has to offer all three ways on: name a port, name an image file, or list
        // the ports.
        for (const char* advice : {"--port DEVICE", "--image FILE", "--list-ports"}) {
            EXPECT_NE(run.err.find(advice), std::string::npos) << command << ": " << run.err;
        }
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The output must not be created before the writer is known, or a refused receive would leave
    // an empty file behind.
    EXPECT_FALSE(fs::exists(dir.file("out.rom")));
}

TEST(LinkCommands, TheWriterFromTheEnvironmentOrTheConfigFile) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    fs::create_directories(dir.path / "config" / "romwriter");
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "config file" : "ROMWRITER_PORT");
        SerialPeer peer;
        // Written anew in each round, and closed at the end of the statement, before the program
        // starts. In the variable's round it names a path that cannot exist, so the send succeeds
        // only if ROMWRITER_PORT wins over the file.
        std::ofstream(dir.path / "config" / "romwriter" / "config.toml")
            << "port = \"" << (fromFile ? peer.devicePath() : "/dev/null/not-this-one") << "\"\n";
        std::vector<std::string> environment{"XDG_CONFIG_HOME=" + (dir.path / "config").string()};
        if (!fromFile) environment.push_back("ROMWRITER_PORT=" + peer.devicePath());
        CommandRun run;
        std::thread sender([&] {
            run = runCommand("send " + dir.file("radio.rom") + " --passes 1 --pace 0", environment);
        });
        const Bytes wire = values(peer.receive(PASS, 10s));
        sender.join();
        EXPECT_EQ(run.status, 0) << run.err;
        // The length is enough here, since the bytes themselves are compared in the tests of send
        // above; this one is about which port was chosen.
        EXPECT_EQ(wire.size(), static_cast<std::size_t>(PASS));
        EXPECT_EQ(run.err, "romwriter: 1 of 1 passes sent to " + peer.devicePath() + "\n");
    }
}

TEST(VerifyCommand, DifferencesThatCannotBeWrittenAreAFailure) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    Image other = radioImage(false);
    other[static_cast<std::size_t>(rom::recordByteOffset(4, 2))] ^= 0x01;
    writeBytes(dir.file("writer.rom"), other);
    // The redirection makes the program's writes fail after it has found the difference, so it has
    // a result but cannot deliver it.
    const CommandRun run = runCommand("verify " + dir.file("radio.rom") + " --image " +
                                      dir.file("writer.rom") + " --quiet >/dev/full");
    EXPECT_EQ(run.status, 3) << "not 1: the differences were lost\n" << run.err;
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
}

// Byte 15 is the image mark only as 0xAA: a value below it or above it is no image,
// wherever an image file is taken.
TEST(ImageMark, AnyOtherByte15IsRefusedByDumpSendAndLoad) {
    TempDir dir;
    // The two neighbours of 0xAA and the two ends of the byte's range, which a check for non-zero
    // or for a minimum would partly let through.
    for (const int mark : {0x00, 0xA9, 0xAB, 0xFF}) {
        SCOPED_TRACE(mark);
        Image image = radioImage(false);
        image[15] = static_cast<std::uint8_t>(mark);
        // The second bank starts at byte 256 and has its own header, so its mark is changed too
        // and no good one is left in the file.
        image[256 + 15] = static_cast<std::uint8_t>(mark);
        writeBytes(dir.file("radio.rom"), image);
        for (const std::string& args :
             {"dump " + dir.file("radio.rom"),
              "send " + dir.file("radio.rom") + " --image " + dir.file("w.rom") + " --quiet",
              "--load " + dir.file("radio.rom") + " --image " + dir.file("w.rom")}) {
            SCOPED_TRACE(args);
            const CommandRun run = runCommand(args);
            // This holds for --load as well, which runs here without a terminal: the image is
            // refused with 6 before the missing terminal could end the program with 3.
            EXPECT_EQ(run.status, 6) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("radio.rom"), std::string::npos) << run.err;
        }
        EXPECT_FALSE(fs::exists(dir.file("w.rom"))) << "nothing sent";
    }
}

// An output that is one of the inputs, by any name, would destroy it (or, for a trace,
// grow it past 512 bytes): refused before anything is written, the input as it was.
TEST(FileCommands, AnOutputThatIsAnInputIsRefused) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    std::error_code made;
    // A second name for the image, so cases can name input and output differently while both are
    // one file; comparing the paths as text would miss them.
    std::filesystem::create_symlink(dir.file("radio.rom"), dir.file("link.rom"), made);
    ASSERT_FALSE(made) << made.message();
    ASSERT_EQ(runCommand("export " + dir.file("radio.rom") + " -o " + dir.file("p.toml")).status,
              0);
    dir.write("plan.csv",
              "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],"
              "Tx TIMER,Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n");
    // Both inputs are read once before the cases run. Every case is compared with these copies, so
    // damage done by one command cannot become the expected content of the next.
    const std::string profile = fileText(dir.file("p.toml"));
    const std::string image = fileText(dir.file("radio.rom"));
    struct Case {
        const char* name;
        std::string args;
        std::string input;  // the file that must stay as it was
    } cases[] = {
        {"export onto its image",
         "export " + dir.file("radio.rom") + " -o " + dir.file("radio.rom"), "radio.rom"},
        {"a CHIRP list onto its image",
         "export " + dir.file("radio.rom") + " --format chirp -o " + dir.file("radio.rom"),
         "radio.rom"},
        {"export onto a link to its image",
         "export " + dir.file("radio.rom") + " -o " + dir.file("link.rom"), "radio.rom"},
        {"import onto its profile", "import " + dir.file("p.toml") + " -o " + dir.file("p.toml"),
         "p.toml"},
        {"import onto its base",
         "import " + dir.file("plan.csv") + " --base " + dir.file("link.rom") + " -o " +
             dir.file("radio.rom"),
         "radio.rom"},
        {"a trace onto the image sent",
         "send " + dir.file("radio.rom") + " --image " + dir.file("w.rom") + " --trace " +
             dir.file("link.rom") + " --quiet",
         "radio.rom"},
        {"receive onto the writer's file",
         "receive -o " + dir.file("link.rom") + " --image " + dir.file("radio.rom") + " --quiet",
         "radio.rom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, 3) << run.err;
        // The refusal is worded as a failure to write, although the same path is also the input
        // and can be read.
        EXPECT_EQ(run.err.rfind("romwriter: cannot write ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("the same file as the input"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line\n" << run.err;
        EXPECT_EQ(fileText(dir.file(c.input)), c.input == "p.toml" ? profile : image);
    }
}

// Two outputs of one command naming one file not made yet: one would overwrite the
// other (a trace over the image received), so the command does not start.
TEST(FileCommands, TwoOutputsNamingOneFileAreRefused) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    // The same path spelled with an extra dot. The file does not exist yet, so it cannot be
    // recognised by looking at the file, only by working out where both names lead.
    const std::string other = dir.path.string() + "/./out.rom";
    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"receive's image and its trace",
         "receive -o " + dir.file("out.rom") + " --image " + dir.file("radio.rom") + " --trace " +
             other + " --quiet"},
        {"the image-file writer and the trace of a send",
         "send " + dir.file("radio.rom") + " --image " + dir.file("out.rom") + " --trace " + other +
             " --quiet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("the same file as the output"), std::string::npos) << run.err;
        // Neither output was begun. This also keeps the second case meaningful, as it too needs
        // the file not to exist.
        EXPECT_FALSE(fs::exists(dir.file("out.rom")));
    }
}

// An input that is not there, named as the output as well: told as the input that cannot
// be read, as without that -o, not as another output, and nothing is made.
TEST(FileCommands, AnInputNotThereIsToldAsUnreadableThoughTheOutputNamesIt) {
    TempDir dir;
    const std::string plan =
        dir.write("plan.csv",
                  "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],"
                  "Tx TIMER,Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n");
    // Neither of these two files is ever made; only their paths are used, as input and output at
    // once.
    const std::string gone = dir.file("gone.rom");
    const std::string gonePlan = dir.file("gone.csv");
    const struct {
        const char* name;
        std::string args;
        std::string input;
    } cases[] = {
        {"import onto its base", "import " + plan + " --base " + gone + " -o " + gone, gone},
        {"import of a plan onto itself",
         "import " + gonePlan + " --range V --step 5 -o " + gonePlan, gonePlan},
        {"import of a plan named by --format onto itself",
         "import " + gonePlan + " --format plan --range V --step 5 -o " + gonePlan, gonePlan},
        {"receive onto the writer's file", "receive --image " + gone + " -o " + gone + " --quiet",
         gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, 3) << run.err;
        // The exact text matters, because the check for equal files could also refuse these
        // commands, and its message would hide that the input is missing.
        EXPECT_EQ(run.err, "romwriter: cannot read " + c.input + ": No such file or directory\n");
        EXPECT_FALSE(fs::exists(c.input));
    }
}

// Ctrl-C in the middle of the passes: the port gets its settings back and the shell
// sees 130 (128 + SIGINT).
TEST(SendCommand, CtrlCPutsThePortBack) {
    TempDir dir;
    writeBytes(dir.file("radio.rom"), radioImage(false));
    SerialPeer peer;
    // Taken before the program opens the port, as the state it has to restore.
    const termios before = portSettings(peer.devicePath());
    const std::string image = dir.file("radio.rom");
    // The test forks by itself instead of using runCommand because it needs the process id to send
    // the signal to while the command is still running.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Standard input and standard error go to /dev/null, so the child neither reads the test's
        // input nor writes progress into its output. If execl returns, the child leaves with 127,
        // which fails the status check.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(ROMWRITER_BINARY, ROMWRITER_BINARY, "send", image.c_str(), "--port",
                peer.devicePath().c_str(), "--passes", "100", nullptr);
        ::_exit(127);
    }
    // A hundred bytes on the wire prove that the port is open and set up and that sending has
    // begun. A signal before that could arrive with no settings changed yet, and the test would
    // prove nothing. The 100 passes leave plenty still to send.
    ASSERT_EQ(peer.receive(100, 10s).size(), 100u);
    ::kill(child, SIGINT);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    // Both ways of ending count as a shell would show them: killed by SIGINT gives 128 + 2 = 130,
    // and so does a plain exit with 130.
    const int shellStatus = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    EXPECT_EQ(shellStatus, 130);
    // Read only after waitpid has returned, so the program has finished whatever it does to the
    // port on its way out.
    const termios after = portSettings(peer.devicePath());
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
