// The output guard: each kind of file an output may never be, told in one line before
// anything is opened, and the outputs it lets through.
#include "platform/output_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using platform::OutputUse;
using testing_support::TempDir;

TEST(OutputGuard, RefusesWhatAnOutputMustNeverBe) {
    TempDir dir;
    const std::string image = dir.write("radio.rom", std::string(512, '\x21'));
    const std::string profile = dir.write("club.toml", "[radio]\nrange = \"V\"\n");
    const std::string config = dir.write("config.toml", "pace_us = 1000\n");
    ASSERT_EQ(::symlink(image.c_str(), dir.file("link.rom").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("nothing.log").c_str(), dir.file("dangling.log").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string port = ::ptsname(master);
    const std::string header = "time,chip,image,sha256,result,detail";
    const std::string plan = dir.write("plan.csv", "CH NO.,CH IND,Rx FREQ [MHz]\n1,1,150.0\n");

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
         profile + " is not an image file: it has 20 bytes, not 512, and an image would replace it"},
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Status s =
            platform::checkOutput(c.output, c.use, {{image}, port, config}, header);
        EXPECT_EQ(s.ok, c.expected.empty());
        EXPECT_EQ(std::string(s.reason.data()), c.expected);
    }
    ::close(master);
}

}  // namespace
