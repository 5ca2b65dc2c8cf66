// The built program's command line, run as a user runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/version.h"
#include "e2e/terminal_fixture.h"
#include "support/temp_dir.h"

namespace {

using e2e::runCommand;
using testing_support::TempDir;

// The version text is compared whole, while each help text is checked only by its opening usage
// line, its exit status heading and an empty standard error. Wording between those two can change
// without failing the test.
TEST(CommandLine, VersionAndHelpGoToStandardOutputWithStatusZero) {
    const e2e::CommandRun version = runCommand("--version");
    EXPECT_EQ(version.status, 0);
    // The version CMake wrote into the program's header, as the build was configured.
    EXPECT_EQ(version.out, std::string("romwriter ") + cli::VERSION + "\n");
    struct Case {
        const char* args;
        const char* usage;
    } cases[] = {
        {"--help", "usage: romwriter [--port DEVICE | --image FILE]"},
        {"send --help", "usage: romwriter send IMAGE"},
        {"receive --help", "usage: romwriter receive -o OUT"},
        {"verify --help", "usage: romwriter verify IMAGE"},
        {"import --help", "usage: romwriter import PROFILE -o IMAGE"},
    };
    for (const Case& c : cases) {
        const e2e::CommandRun help = runCommand(c.args);
        EXPECT_EQ(help.status, 0) << c.args << "\n" << help.err;
        // rfind with position 0 can match only at the very start, so this is a starts-with check:
        // a usage line further down gives npos, not 0.
        EXPECT_EQ(help.out.rfind(c.usage, 0), 0u) << c.args << "\n" << help.out;
        EXPECT_NE(help.out.find("\nExit status:\n"), std::string::npos) << c.args;
        EXPECT_TRUE(help.err.empty()) << c.args << "\n" << help.err;
    }
}

// Output to a full disk is a failure, never a success: status 3 and one line naming what
// was not written, for what the program says of itself and for every format of export.
TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    // One channel, CH NO. 1 on 450.0 MHz, with the other eight of the eleven columns left empty,
    // is enough for every export format to have something to write.
    dir.write("plan.csv",
              "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
              "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n1,1,450.0,,,,,,,,\n");
    const std::string file = dir.file("radio.rom");
    // The plan has no column for range or step, so both are given here; an import of a plan
    // without them ends in a usage error, as the table of bad options below shows.
    const e2e::CommandRun made =
        runCommand("import " + dir.file("plan.csv") + " --range U --step 5 -o " + file);
    ASSERT_EQ(made.status, 0) << made.err;
    // Without a serial port --list-ports prints nothing to standard output, so a full disk cannot
    // make it fail and its case has to be skipped.
    const bool portsListed = !runCommand("--list-ports").out.empty();
    struct Case {
        std::string args;
        const char* what;  // what the line says could not be written
    } cases[] = {
        {"--help", "to standard output"},
        {"--version", "to standard output"},
        {"--list-ports", "to standard output"},
        {"export " + file, "the profile to the standard output"},
        {"export " + file + " --format profile", "the profile to the standard output"},
        {"export " + file + " --format plan", "the plan to the standard output"},
        {"export " + file + " --format chirp", "the list to the standard output"},
        {"export " + file + " --format sheet", "the sheet to the standard output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        if (c.args == "--list-ports" && !portsListed) continue;  // nothing to write
        // /dev/full opens normally and then fails each write with ENOSPC, so the program meets the
        // error only when its output is written or flushed, not when it starts.
        const e2e::CommandRun run = runCommand(c.args + " >/dev/full");
        EXPECT_EQ(run.status, 3) << run.err;
        // The whole of standard error is compared, so a second message or a missing line end fails
        // as well.
        EXPECT_EQ(run.err,
                  std::string("romwriter: cannot write ") + c.what + ": No space left on device\n");
    }
}

// The machine's own ports: the one --port names is marked, by its node or a link to it.
TEST(CommandLine, ListPortsMarksThePortNamed) {
    const std::string listing = runCommand("--list-ports").out;
    if (listing.empty()) GTEST_SKIP() << "this machine has no serial port";
    // The node is the first word of the first line. The newline is in the set too, for a line that
    // holds nothing after the node.
    const std::string node = listing.substr(0, listing.find_first_of(" \n"));
    const std::string firstLine = listing.substr(0, listing.find('\n'));
    TempDir dir;
    const std::string link = dir.file("writer");
    ASSERT_EQ(::symlink(node.c_str(), link.c_str()), 0);
    // The second name is a symbolic link in the temporary folder, so comparing names as text would
    // not find the port; the link has to be followed to its node.
    for (const std::string& name : {node, link}) {
        const e2e::CommandRun run = runCommand("--list-ports --port " + name);
        EXPECT_EQ(run.status, 0) << run.err;
        // The mark is added to the end of a line that is otherwise the same as in the listing
        // without --port.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), firstLine + "  <- --port") << name;
    }
    const e2e::CommandRun missing = runCommand("--list-ports --port /dev/romwriter-none");
    // For an unknown port the listing stays as it was, with no line marked, and one line follows
    // it.
    EXPECT_EQ(missing.out, listing + "--port /dev/romwriter-none is not among them\n");
}

// A port no listing holds is said with where it was named: only the config file's is "the
// configured port". Needs no port on the machine.
TEST(CommandLine, ListPortsSaysWhereAPortNotThereWasNamed) {
    TempDir config;
    // XDG_CONFIG_HOME names the folder above romwriter, so the config file has to lie one level
    // down in the temporary folder.
    std::filesystem::create_directory(config.file("romwriter"));
    config.write("romwriter/config.toml", "port = \"/dev/romwriter-file\"\n");
    // The cases go down the order of precedence: the option wins when all three sources name a
    // port, the variable wins over the config file, and the file counts when it is alone. Each
    // source has its own device name, so the last line shows which one was used.
    struct Case {
        const char* args;
        std::vector<std::string> environment;
        const char* lastLine;
    } cases[] = {
        {"--list-ports --port /dev/romwriter-none", {}, "--port /dev/romwriter-none"},
        {"--list-ports --port /dev/romwriter-none",
         {"ROMWRITER_PORT=/dev/romwriter-env", "XDG_CONFIG_HOME=" + config.path.string()},
         "--port /dev/romwriter-none"},
        {"--list-ports",
         {"ROMWRITER_PORT=/dev/romwriter-env", "XDG_CONFIG_HOME=" + config.path.string()},
         "ROMWRITER_PORT /dev/romwriter-env"},
        {"--list-ports", {"XDG_CONFIG_HOME=" + config.path.string()},
         "the configured port /dev/romwriter-file"},
    };
    for (const Case& c : cases) {
        const e2e::CommandRun run = runCommand(c.args, c.environment);
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.err;
        // With ports on the machine the line follows the listing, and the newline before it proves
        // that it starts with the expected words; without ports it is the whole output.
        EXPECT_TRUE(run.out.ends_with(std::string("\n") + c.lastLine + " is not among them\n") ||
                    run.out == std::string(c.lastLine) + " is not among them\n")
            << c.args << "\n" << run.out;
    }
}

TEST(CommandLine, ACommandsVersionIsTheProgramsVersion) {
    const std::string version = runCommand("--version").out;
    // The send and import cases leave out their required arguments, which alone would be a usage
    // error, so --version has to be acted on before the arguments are checked.
    for (const char* args : {"send --version", "import --version", "receive -o x --version"}) {
        const e2e::CommandRun run = runCommand(args);
        EXPECT_EQ(run.status, 0) << args << "\n" << run.err;
        EXPECT_EQ(run.out, version) << args;
        EXPECT_EQ(run.err, "") << args;
    }
}

// Exactly one message line, then the usage of the form the mistake was made in.
TEST(CommandLine, BadOptionsExitTwoWithOneLineAndTheFormsUsage) {
    struct Case {
        const char* args;
        const char* usage;
    } cases[] = {
        {"--bogus", "usage: romwriter [--port"},
        {"--pace", "usage: romwriter [--port"},
        {"--pace -5", "usage: romwriter [--port"},
        {"--pace abc", "usage: romwriter [--port"},
        {"--read-timeout 0", "usage: romwriter [--port"},
        {"--port /dev/null --image x.rom", "usage: romwriter [--port"},
        {"extra", "usage: romwriter [--port"},
        {"--dump x.rom --trace t.log", "usage: romwriter [--port"},
        {"send", "usage: romwriter send IMAGE"},
        {"send a.rom --passes 0", "usage: romwriter send IMAGE"},
        {"receive -o out.rom --wait 86401", "usage: romwriter receive -o OUT"},
        {"verify a.rom --pace 5", "usage: romwriter verify IMAGE"},
        {"import plan.csv -o out.rom", "usage: romwriter import PROFILE"},
        {"diff a.rom", "usage: romwriter diff A B"},
    };
    for (const Case& c : cases) {
        const e2e::CommandRun run = runCommand(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("romwriter: ", 0), 0u) << c.args << "\n" << run.err;
        const std::size_t lineEnd = run.err.find('\n');
        // This has to stop the test: with npos, lineEnd + 1 wraps round to 0 and the next check
        // would look at the message itself instead of the text after it.
        ASSERT_NE(lineEnd, std::string::npos) << c.args;
        EXPECT_EQ(run.err.substr(lineEnd + 1).rfind(c.usage, 0), 0u) << c.args << "\n" << run.err;
        // The search starts after the message, so it finds a second one anywhere in the rest. The
        // usage text does not trip it, having a space and no colon after the program's name.
        EXPECT_EQ(run.err.find("romwriter: ", lineEnd), std::string::npos) << c.args << "\n"
                                                                           << run.err;
        EXPECT_TRUE(run.out.empty()) << c.args;
    }
}

// Both spellings of the dump reach the same command: its message, not the usage.
TEST(CommandLine, DumpCommandAndDumpOptionRunTheSameDump) {
    const e2e::CommandRun command = runCommand("dump /nonexistent/romwriter-e2e.rom");
    const e2e::CommandRun option = runCommand("--dump /nonexistent/romwriter-e2e.rom");
    EXPECT_NE(command.status, 0);
    // Status 2 is that of a usage error, so ruling it out shows that both spellings were accepted
    // and the dump itself failed on the file.
    EXPECT_NE(command.status, 2) << command.err;
    EXPECT_EQ(command.status, option.status);
    EXPECT_EQ(command.err, option.err);
    EXPECT_NE(command.err.find("/nonexistent/romwriter-e2e.rom"), std::string::npos) << command.err;
    EXPECT_EQ(command.err.find("usage:"), std::string::npos) << command.err;
}

// A CHIRP list in, told by its header, numbered from 0 as CHIRP numbers a new list, and out
// again as the program writes one.
TEST(CommandLine, AChirpListGoesInAndComesOut) {
    testing_support::TempDir dir;
    const std::string header =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
    const std::string list =
        dir.write("club.csv", header +
                                  "\r\n0,RPT,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,"
                                  "023,Tone->Tone,FM,5.00,,50W,,,,,\r\n");
    const std::string image = dir.file("club.rom");
    const e2e::CommandRun in = runCommand(
        "import '" + list + "' --range V --step 5 --locations-from 0 -o '" + image + "'");
    EXPECT_EQ(in.status, 0) << in.err;
    // Three notices and still status 0: Location 0 becomes CH NO. 1, the name RPT is dropped, and
    // the last line sums up the image written.
    EXPECT_EQ(in.err, "romwriter: " + list +
                          ": --locations-from 0: Location L is CH NO. L + 1\n"
                          "romwriter: " +
                          list +
                          ": Name: not kept, this radio has no place for it\n"
                          "romwriter: " +
                          image + ": 1 channel, bank 1 not in use\n");
    const e2e::CommandRun out = runCommand("export '" + image + "' --format chirp");
    EXPECT_EQ(out.status, 0) << out.err;
    // The export numbers by CH NO., so the row that came in as Location 0 goes out as 1, with an
    // empty Name and plain newlines where the input had CRLF.
    EXPECT_EQ(out.out, header +
                           "\n1,,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,"
                           "Tone->Tone,FM,5.00,,50W,,,,,\n");
}

TEST(CommandLine, WithoutATerminalTheProgramSaysSo) {
    // No command is given and the options are well formed, so the program gets as far as needing
    // its screen and ends with 3, not with the 2 of a usage error.
    const e2e::CommandRun run = runCommand("--image /tmp/romwriter-no-terminal.rom");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("terminal"), std::string::npos) << run.err;
}

}  // namespace
