// Every file the built program writes, as a shell meets it: outputs that would destroy a
// file refused in one line with status 3 and every file left as it was, -o - and
// /dev/stdout as standard output, an output that cannot be written never told as written,
// and the lines an import and a receive say about what they wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::CommandRun;
using e2e::runCommand;
using testing_support::TempDir;

constexpr const char* PLAN_HEADER =
    "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
    "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every regular file under the folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        // A large file is known by its size: reading a sparse gigabyte again and again
        // would only cost time.
        files[entry.path().string()] = entry.file_size() > (1u << 20)
                                           ? std::to_string(entry.file_size())
                                           : fileText(entry.path());
    }
    return files;
}

bool oneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// radio.rom (range V, CH 1 and CH 2), its profile club.toml, its plan plan.csv and its
// CHIRP list chirp.csv, made by the program itself.
struct Bench {
    TempDir dir;
    std::string image = dir.file("radio.rom");
    std::string profile = dir.file("club.toml");
    std::string plan = dir.write("plan.csv", std::string(PLAN_HEADER) +
                                                 "1,1,150.000,,150.000,,,,,,\n"
                                                 "2,2,151.000,,151.000,,,,,,\n");
    std::string chirp = dir.file("chirp.csv");

    Bench() {
        EXPECT_EQ(runCommand("import " + plan + " --range V --step 5 -o " + image).status, 0);
        EXPECT_EQ(runCommand("export " + image + " -o " + profile).status, 0);
        EXPECT_EQ(runCommand("export " + image + " --format chirp -o " + chirp).status, 0);
    }
};

TEST(Outputs, AnOutputThatWouldDestroyAFileIsRefusedBeforeAnythingIsWritten) {
    Bench b;
    const fs::path config = b.dir.path / "cfg" / "romwriter" / "config.toml";
    fs::create_directories(config.parent_path());
    // Backups kept where the data folder puts them and where the config file does.
    const fs::path data = b.dir.path / "data" / "romwriter" / "images";
    const fs::path kept = b.dir.path / "kept";
    fs::create_directories(data);
    fs::create_directories(kept);
    const std::string backup = (data / "20270104-042634-01-sent.rom").string();
    const std::string keptBackup = (kept / "20270104-042634-02-read.rom").string();
    fs::copy_file(b.image, backup);
    fs::copy_file(b.image, keptBackup);
    std::ofstream(config) << "pace_us = 1000\nbackup_dir = \"" << kept.string() << "\"\n";
    const std::string big = b.dir.file("big.bin");
    std::ofstream{big};
    fs::resize_file(big, 1ull << 30);  // sparse: 1 GB that takes no room on the disk
    ASSERT_EQ(::mkfifo(b.dir.file("fifo").c_str(), 0600), 0);
    e2e::SerialPeer peer;
    const std::string port = peer.devicePath();
    const std::string writer = " --image " + b.dir.file("w.rom");
    // Every case runs with this config file, so that none may write it.
    const std::vector<std::string> withConfig = {"XDG_CONFIG_HOME=" + (b.dir.path / "cfg").string(),
                                                 "XDG_DATA_HOME=" + (b.dir.path / "data").string()};
    const auto inBackups = [](const std::string& output) {
        return "cannot write " + output + ": in the backup folder, which holds backups only";
    };

    const struct Case {
        const char* name;
        std::string args;
        std::string reason;  // what the one line ends with
    } cases[] = {
        {"send onto its own input", "send " + b.image + " --image " + b.image + " --quiet",
         "the same file as the input " + b.image},
        {"send onto a profile", "send " + b.image + " --image " + b.profile + " --quiet",
         "not 512, and an image would replace it"},
        {"send onto a 1 GB file", "send " + b.image + " --image " + big + " --quiet",
         "it has 1073741824 bytes, not 512, and an image would replace it"},
        {"the screens onto a profile", "--image " + b.profile,
         "not 512, and an image would replace it"},
        {"a trace onto the writer's port",
         "send " + b.image + " --port " + port + " --trace " + port + " --quiet",
         "cannot write " + port + ": the ROM writer's port"},
        {"a trace onto a named pipe",
         "send " + b.image + writer + " --trace " + b.dir.file("fifo") + " --quiet",
         "not a regular file but a named pipe"},
        {"a trace onto standard output",
         "send " + b.image + writer + " --trace /dev/stdout --quiet",
         "/dev/stdout: not a regular file but a named pipe"},
        {"a trace onto the config file",
         "send " + b.image + writer + " --trace " + config.string() + " --quiet",
         "cannot write " + config.string() + ": the config file"},
        {"receive onto the config file", "receive -o " + config.string() + writer + " --quiet",
         "cannot write " + config.string() + ": the config file"},
        {"import onto the config file", "import " + b.profile + " -o " + config.string(),
         "cannot write " + config.string() + ": the config file"},
        {"the screens onto a backup, meant for --load", "--load " + b.image + " --image " + backup,
         inBackups(backup)},
        {"the screens onto a new file in their own backup folder",
         "--backup-dir " + b.dir.path.string() + " --image " + b.dir.file("w.rom"),
         inBackups(b.dir.file("w.rom"))},
        {"send onto a backup of the config file's folder",
         "send " + b.image + " --image " + keptBackup + " --quiet", inBackups(keptBackup)},
        {"receive onto a backup", "receive -o " + backup + writer + " --quiet", inBackups(backup)},
        {"import onto a backup", "import " + b.profile + " -o " + backup, inBackups(backup)},
        {"import onto a new file in the backup folder",
         "import " + b.profile + " -o " + (data / "mine.rom").string(),
         inBackups((data / "mine.rom").string())},
        {"export into the backup folder",
         "export " + b.image + " -o " + (kept / "club.toml").string(),
         inBackups((kept / "club.toml").string())},
        {"a trace into the backup folder",
         "send " + b.image + writer + " --trace " + (data / "t.log").string() + " --quiet",
         inBackups((data / "t.log").string())},
    };
    const std::map<std::string, std::string> before = contents(b.dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runCommand(c.args, withConfig);
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_TRUE(oneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find(c.reason + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(contents(b.dir.path), before);
        EXPECT_FALSE(fs::exists(b.dir.file("w.rom")));
    }
    using namespace std::chrono_literals;
    EXPECT_TRUE(peer.receive(1, 100ms).empty()) << "nothing was sent to the writer";
}

TEST(Outputs, ANewImageFileAndAnImageAreWrittenAsBefore) {
    Bench b;
    const std::string writer = b.dir.file("w.rom");
    for (const char* when : {"a new file", "an image already there"}) {
        SCOPED_TRACE(when);
        const CommandRun run = runCommand("send " + b.image + " --image " + writer + " --quiet");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(fileText(writer), fileText(b.image));
    }
}

// -o - and -o /dev/stdout (a pipe here) are standard output; nothing is made named "-".
TEST(Outputs, DashAndDevStdoutAreStandardOutput) {
    Bench b;
    const std::string writer = b.dir.file("w.rom");
    ASSERT_EQ(runCommand("send " + b.image + " --image " + writer + " --quiet").status, 0);
    for (const char* to : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(to);
        const CommandRun profile = runCommand("export " + b.image + " -o " + to);
        EXPECT_EQ(profile.status, 0) << profile.err;
        EXPECT_EQ(profile.out, fileText(b.profile));
        const CommandRun received = runCommand("receive --image " + writer + " -o " + to);
        EXPECT_EQ(received.status, 0) << received.err;
        EXPECT_EQ(received.out, fileText(b.image));
        EXPECT_NE(received.err.find("romwriter: standard output: 2 channels, bank 1 not in use\n"),
                  std::string::npos)
            << received.err;
        const CommandRun imported = runCommand("import " + b.profile + " -o " + to);
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, fileText(b.image));
        EXPECT_EQ(imported.err, "romwriter: standard output: 2 channels, bank 1 not in use\n");
    }
    EXPECT_FALSE(fs::exists("-"));
}

// On a terminal the image's 512 bytes would only garble it: refused before the writer is
// waited for, so no progress is drawn first.
TEST(Outputs, AnImageIsNotWrittenToAStandardOutputThatIsATerminal) {
    Bench b;
    const std::string writer = b.dir.file("w.rom");
    ASSERT_EQ(runCommand("send " + b.image + " --image " + writer + " --quiet").status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"receive", "--image", writer, "-o", "-"},
          std::vector<std::string>{"import", b.profile, "-o", "/dev/stdout"}}) {
        SCOPED_TRACE(args[0]);
        e2e::TerminalSession term(args);
        EXPECT_EQ(term.waitForExit(), 3) << term.screen();
        EXPECT_EQ(term.text(1, 1, 80),
                  std::string("romwriter: cannot write the image to standard output: a terminal ") +
                      "(redirect it, o")
            << term.screen();
        EXPECT_EQ(term.screen().find("received"), std::string::npos) << term.screen();
    }
}

// An -o that cannot be written (its folder is not there) ends with status 3 and that
// one line: no line may say it was written, no warning about what it holds.
TEST(Outputs, AnOutputThatCannotBeWrittenIsNeverToldAsWritten) {
    Bench b;
    const std::string out = b.dir.file("gone/out");
    const struct Case {
        const char* name;
        std::string args;
    } cases[] = {
        {"import of a plan", "import " + b.plan + " --range V --step 5 -o " + out},
        {"import of a CHIRP list", "import " + b.chirp + " --range V --step 5 -o " + out},
        {"import of a profile", "import " + b.profile + " -o " + out},
        {"export of a profile", "export " + b.image + " -o " + out},
        {"export of a CHIRP list", "export " + b.image + " --format chirp -o " + out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.err, "romwriter: cannot write " + out + ": No such file or directory\n");
        EXPECT_FALSE(fs::exists(b.dir.file("gone")));
    }
}

// A disk that fails the fsync() of the new file or the rename() over the old one: the old
// file stays as it was, no temporary is left beside it, and the command says so with
// status 3 and no line telling what was written.
TEST(Outputs, AFailingSyncOrRenameLeavesTheOldFileAndIsTold) {
    Bench b;
    const std::string oldImage = b.dir.write("old.rom", fileText(b.image));
    const std::string oldProfile = b.dir.write("old.toml", "# a profile edited by hand\n");
    const std::string writer = b.dir.file("w.rom");
    ASSERT_EQ(runCommand("send " + b.image + " --image " + writer + " --quiet").status, 0);
    const struct Case {
        const char* name;
        std::string args;
        std::string out;
    } cases[] = {
        {"import of a profile", "import " + b.profile + " -o " + oldImage, oldImage},
        {"import of a plan", "import " + b.plan + " --range V --step 5 -o " + oldImage, oldImage},
        {"import of a CHIRP list", "import " + b.chirp + " --range V --step 5 -o " + oldImage,
         oldImage},
        {"export of a profile", "export " + b.image + " -o " + oldProfile, oldProfile},
        {"export of a CHIRP list", "export " + b.image + " --format chirp -o " + oldProfile,
         oldProfile},
        {"receive", "receive --image " + writer + " -o " + oldImage, oldImage},
    };
    for (const char* call : {"fsync", "rename"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + call + " failing");
            const std::map<std::string, std::string> before = contents(b.dir.path);
            const CommandRun run = runCommand(c.args, {"LD_PRELOAD=" ROMWRITER_FAILING_SYNC,
                                                       std::string("ROMWRITER_TEST_FAIL=") + call,
                                                       "ASAN_OPTIONS=verify_asan_link_order=0"});
            EXPECT_EQ(run.status, 3) << run.err;
            const std::string said = "romwriter: cannot write " + c.out + ": Input/output error\n";
            EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), said.size())), said)
                << run.err;
            EXPECT_EQ(run.err.find(c.out + ": 2 channels"), std::string::npos) << run.err;
            EXPECT_EQ(contents(b.dir.path), before) << "the old file, and no temporary";
        }
    }
}

// What an import says of the image it wrote: the changes to the base's channels and the ones
// it emptied, and with --quiet nothing else, not even what a CHIRP list held that the image
// cannot.
TEST(Outputs, AnImportSaysWhatItEmptiedAndQuietSilencesItsNotes) {
    Bench b;
    const std::string one =
        b.dir.write("one.csv", std::string(PLAN_HEADER) + "2,2,152.000,,152.000,,,,,,\n");
    const std::string out = b.dir.file("out.rom");
    const CommandRun onBase = runCommand("import " + one + " --base " + b.image + " -o " + out);
    EXPECT_EQ(onBase.status, 0) << onBase.err;
    const std::string changed = "romwriter: " + one + ": CH 2  Rx FREQ  151.00000 -> 152.00000\n" +
                                "romwriter: " + one + ": CH 2  Tx FREQ  151.00000 -> 152.00000\n" +
                                "romwriter: " + one + ": CH 1 of " + b.image + " emptied\n";
    EXPECT_EQ(onBase.err, changed + "romwriter: " + out + ": 1 channel, bank 1 not in use\n");

    const std::string named =
        b.dir.write("named.csv",
                    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq\n"
                    "1,CALL,150.000000,,0.000000,,88.5,88.5\n");
    const CommandRun told = runCommand("import " + named + " --range V --step 5 -o " + out);
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_NE(told.err.find("not kept"), std::string::npos) << told.err;
    const std::pair<std::string, std::string> quietRuns[] = {
        {"import " + named + " --range V --step 5 -o " + out + " --quiet", ""},
        {"import " + one + " --base " + b.image + " -o " + out + " --quiet", changed}};
    for (const auto& [args, said] : quietRuns) {
        SCOPED_TRACE(args);
        const CommandRun quiet = runCommand(args);
        EXPECT_EQ(quiet.status, 0) << quiet.err;
        EXPECT_EQ(quiet.err, said);
    }
}

}  // namespace
