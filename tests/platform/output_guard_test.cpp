// The output guard: each kind of file an output may never be, told in one line before
// anything is opened, and the outputs it lets through.
#include "platform/output_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

using platform::OutputUse;
using testing_support::TempDir;

// Each row is judged by one call of checkOutput() against the same kept files, and nothing is
// written to an output, so the rows cannot disturb one another. The reason is compared as a whole,
// so a change of wording in the guard has to be made here too.
TEST(OutputGuard, RefusesWhatAnOutputMustNeverBe) {
    TempDir dir;
    // This image is also an input in the kept files, so the log row that names it expects the
    // reason about the input and not the one about a missing header.
    const std::string image = dir.write("radio.rom", std::string(512, '\x21'));
    // The text is 8 bytes for the first line and 12 for the second, 20 in all. The row for the
    // image-file writer quotes that number, so the two change together.
    const std::string profile = dir.write("club.toml", "[radio]\nrange = \"V\"\n");
    const std::string config = dir.write("config.toml", "pace_us = 1000\n");
    ASSERT_EQ(::symlink(image.c_str(), dir.file("link.rom").c_str()), 0);
    // The target is never made, so the name exists as a link while what it leads to does not.
    ASSERT_EQ(::symlink(dir.file("nothing.log").c_str(), dir.file("dangling.log").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The master stays open until the last row is done, because the slave's node, which plays the
    // writer's port, is there only as long as its master is.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname() returns a buffer that a later call may overwrite, so the name is copied at once.
    const std::string port = ::ptsname(master);
    const std::string header = "time,chip,image,sha256,result,detail";
    const std::string plan = dir.write("plan.csv", "CH NO.,CH IND,Rx FREQ [MHz]\n1,1,150.0\n");
    // The backup folder, named with a trailing slash as a user may give it.
    const std::string backups = dir.file("backups") + "/";
    ASSERT_EQ(::mkdir(backups.c_str(), 0700), 0);
    // It has the 512 bytes of an image, so its size gives no reason to refuse it and only the
    // folder it lies in can.
    const std::string backup =
        dir.write("backups/20270104-042634-01-sent.rom", std::string(512, '\x21'));
    // The link lies outside the backup folder and its target inside, so a guard that looked at the
    // folder of the name alone would let it through.
    ASSERT_EQ(::symlink(backup.c_str(), dir.file("kept.rom").c_str()), 0);
    // This link leads from the backup folder up to the folder that holds it. So
    // backups/up/backups/x.rom is x.rom in the backup folder, though its text does not start like
    // a plain path to it.
    ASSERT_EQ(::symlink(dir.path.c_str(), dir.file("backups/up").c_str()), 0);
    // The rule covers files directly in the backup folder. A row below expects a file in this
    // subfolder to be let through.
    ASSERT_EQ(::mkdir(dir.file("backups/notes").c_str(), 0700), 0);
    // The reason repeats the output as the caller spelled it, not the path it resolves to.
    const auto inBackups = [](const std::string& output) {
        return "cannot write " + output + ": in the backup folder, which holds backups only";
    };

    // The files made by dir.write() inside the rows are all on disk before the first row is
    // checked, since the whole table is built first.
    const struct Case {
        const char* name;
        std::string output;
        OutputUse use;
        std::string expected;  // "" when the output may be written
    } cases[] = {
        {"an input under another name", dir.file("link.rom"), OutputUse::REPLACED,
         "cannot write " + dir.file("link.rom") + ": the same file as the input " + image},
        {"the writer's port", port, OutputUse::APPENDED,
         "cannot write " + port + ": the ROM writer's port"},
        {"the config file", config, OutputUse::APPENDED,
         "cannot write " + config + ": the config file"},
        {"a named pipe, never waited on", dir.file("fifo"), OutputUse::APPENDED,
         dir.file("fifo") + ": not a regular file but a named pipe"},
        {"a device", "/dev/null", OutputUse::REPLACED,
         "/dev/null: not a regular file but a character device"},
        {"a folder", dir.path.string(), OutputUse::REPLACED,
         dir.path.string() + ": not a regular file but a directory"},
        {"a profile for the image-file writer", profile, OutputUse::WRITER_IMAGE,
         profile +
             " is not an image file: it has 20 bytes, not 512, and an image would replace it"},
        {"a folder that is not there", dir.file("gone/out.rom"), OutputUse::REPLACED,
         "cannot write " + dir.file("gone/out.rom") + ": No such file or directory"},
        {"an image for the image-file writer", dir.write("w.rom", std::string(512, '\0')),
         OutputUse::WRITER_IMAGE, ""},
        {"a new file", dir.file("new.rom"), OutputUse::REPLACED, ""},
        {"a profile replaced by -o", profile, OutputUse::REPLACED, ""},
        {"an image a trace would be added to", dir.write("other.rom", std::string(512, '\x21')),
         OutputUse::APPENDED,
         "cannot add the trace to " + dir.file("other.rom") +
             ": it holds something other than a trace"},
        {"a profile a trace would be added to", profile, OutputUse::APPENDED,
         "cannot add the trace to " + profile + ": it holds something other than a trace"},
        {"a trace from before", dir.write("old.log", "2027-01-03 02:53:14.517734 trace of w.rom\n"),
         OutputUse::APPENDED, ""},
        {"an empty file for the trace", dir.write("empty.log", ""), OutputUse::APPENDED, ""},
        {"a new file for the trace", dir.file("new.log"), OutputUse::APPENDED, ""},
        {"a link to nothing for the trace", dir.file("dangling.log"), OutputUse::APPENDED,
         "cannot write " + dir.file("dangling.log") +
             ": a symbolic link to a file that is not there"},
        // A log is added to only under its own header, first line and all.
        {"another CSV for a log", plan, OutputUse::LOG,
         "cannot add to " + plan + ": its first line is not the log's header " + header},
        {"an image for a log", image, OutputUse::LOG,
         "cannot write " + image + ": the same file as the input " + image},
        {"the header with more after it", dir.write("longer.csv", header + ",note\n"),
         OutputUse::LOG,
         "cannot add to " + dir.file("longer.csv") + ": its first line is not the log's header " +
             header},
        {"half a header", dir.write("half.csv", "time,chip"), OutputUse::LOG,
         "cannot add to " + dir.file("half.csv") + ": its first line is not the log's header " +
             header},
        {"a named pipe for a log", dir.file("fifo"), OutputUse::LOG,
         dir.file("fifo") + ": not a regular file but a named pipe"},
        {"the writer's port for a log", port, OutputUse::LOG,
         "cannot write " + port + ": the ROM writer's port"},
        {"a log from before", dir.write("fleet.csv", header + "\n2027-01-04T10:15:03+01:00,1,"
                                                              "radio.rom,ab,written,\n"),
         OutputUse::LOG, ""},
        {"a log saved with CRLF", dir.write("crlf.csv", header + "\r\n"), OutputUse::LOG, ""},
        {"a log of nothing but its header", dir.write("header.csv", header), OutputUse::LOG, ""},
        {"an empty file for a log", dir.write("empty.csv", ""), OutputUse::LOG, ""},
        {"a new file for a log", dir.file("new.csv"), OutputUse::LOG, ""},
        {"a backup for the image-file writer", backup, OutputUse::WRITER_IMAGE, inBackups(backup)},
        {"a backup replaced by -o", backup, OutputUse::REPLACED, inBackups(backup)},
        {"a new file in the backup folder", dir.file("backups/new.toml"), OutputUse::REPLACED,
         inBackups(dir.file("backups/new.toml"))},
        {"a new trace in the backup folder", dir.file("backups/new.log"), OutputUse::APPENDED,
         inBackups(dir.file("backups/new.log"))},
        {"a backup by a link from outside", dir.file("kept.rom"), OutputUse::WRITER_IMAGE,
         inBackups(dir.file("kept.rom"))},
        {"a backup by another way to its folder", dir.file("backups/up/backups/x.rom"),
         OutputUse::REPLACED, inBackups(dir.file("backups/up/backups/x.rom"))},
        {"a file in a folder below the backups", dir.file("backups/notes/n.toml"),
         OutputUse::REPLACED, ""},
        {"an input not there, for its reader to tell", dir.file("gone.rom"), OutputUse::REPLACED,
         ""},
        {"another output, neither made yet", dir.file("./other.log"), OutputUse::APPENDED,
         "cannot write " + dir.file("./other.log") + ": the same file as the output " +
             dir.file("other.log")},
    };
    // The input gone.rom and the output other.log are both missing on purpose. A missing input
    // bars nothing, while two outputs are found to be the same file before either is made, even
    // when one is spelled with "./".
    const platform::KeptFiles kept{
        {image, dir.file("gone.rom")}, {dir.file("other.log")}, port, config, {backups}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Status s = platform::checkOutput(c.output, c.use, kept, header);
        // An empty expected text stands for success, so a refusal without a reason and a success
        // with one both fail here.
        EXPECT_EQ(s.ok, c.expected.empty());
        EXPECT_EQ(std::string(s.reason.data()), c.expected);
    }
    ::close(master);
}

// Another program making the same new output at this moment (here a thread that makes
// the name and removes it again, over and over): the guard and the writer's own check
// look at a name that appeared again, and never take it for a link to nothing.
TEST(OutputGuard, ANameMadeMeanwhileIsNoLinkToNothing) {
    // Declared before the thread, the folder outlives it, and no ASSERT stands between the
    // thread's start and its join: leaving early would destroy a joinable thread, which ends the
    // whole program.
    TempDir dir;
    const std::string out = dir.file("new.rom");
    std::atomic<bool> stop{false};
    std::thread other([&] {
        while (!stop) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            ::unlink(out.c_str());
        }
    });
    std::string told;
    // The mistake would show only when the name changes between two looks of the guard, so the
    // call is repeated up to 20000 times and stops at the first wrong answer.
    for (int k = 0; k < 20000 && told.empty(); ++k) {
        // With no kept files, no clash with an input, a port or a backup can be the reason. Other
        // refusals are ignored, because the name really does come and go.
        const platform::Status s = platform::checkOutput(out, OutputUse::REPLACED, {});
        if (std::string(s.reason.data()).find("symbolic link") != std::string::npos) {
            told = s.reason.data();
        }
    }
    // The thread uses the flag and the path by reference, so it has to end before either goes out
    // of scope.
    stop = true;
    other.join();
    EXPECT_EQ(told, "");
}

}  // namespace
