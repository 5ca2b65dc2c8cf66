// romwriter: prepares the programming ROM of a two-way FM radio and sends it to a ROM
// writer over a serial port (or into an image file), and reads an image back.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "cli/bench_command.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/port_listing.h"
#include "cli/say.h"
#include "cli/version.h"

namespace {

// What --help, --version and --list-ports print is their whole result.
int outputWritten() {
    return cli::outputReached(stdout, stderr, "to standard output") ? cli::STATUS_OK
                                                                    : cli::STATUS_PORT_OR_FILE;
}

struct Dispatch {
    int operator()(const cli::ScreenOptions& o) const { return cli::runScreens(o); }
    int operator()(const cli::DumpOptions& o) const { return cli::runDump(o, stdout, stderr); }
    int operator()(const cli::SendOptions& o) const { return cli::runSend(o); }
    int operator()(const cli::ReceiveOptions& o) const { return cli::runReceive(o); }
    int operator()(const cli::VerifyOptions& o) const { return cli::runVerify(o); }
    int operator()(const cli::BatchOptions& o) const { return cli::runBatch(o, stdin, stderr); }
    int operator()(const cli::ExportOptions& o) const { return cli::runExport(o, stdout, stderr); }
    int operator()(const cli::ImportOptions& o) const { return cli::runImport(o, stderr); }
    int operator()(const cli::DiffOptions& o) const { return cli::runDiff(o, stdout, stderr); }
    int operator()(const cli::ConfigOptions&) const { return cli::runConfig(stdout, stderr); }
    int operator()(const cli::BackupsOptions& o) const {
        return cli::runBackups(o, stdout, stderr);
    }
    int operator()(const cli::ShowHelp& help) const {
        std::fputs(help.text.c_str(), stdout);
        return outputWritten();
    }
    int operator()(const cli::ShowVersion&) const {
        std::printf("romwriter %s\n", cli::VERSION);
        return outputWritten();
    }
    int operator()(const cli::ListPorts& o) const {
        if (cli::printPortList(stdout, o.port, o.namedBy) == 0) {
            cli::say(stderr, "no serial ports found");
        }
        return outputWritten();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A file grown past the shell's size limit (ulimit -f) is a write that fails, told as
    // every other failed write is, not the end of the program with half a log row and no
    // tally.
    std::signal(SIGXFSZ, SIG_IGN);
    // An exception that reaches here (memory exhausted, a library's own failure) has
    // unwound the terminal and the port through their destructors: say what it was
    // rather than let the process abort without a word.
    try {
        cli::ParsedCommandLine parsed =
            cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (!parsed.ok) {
            cli::say(stderr, parsed.error);
            std::fputs(parsed.usage.c_str(), stderr);
            return cli::STATUS_USAGE;
        }
        const int bench = cli::prepareBench(parsed.command, parsed.given, stderr);
        if (bench != cli::STATUS_OK) return bench;
        return std::visit(Dispatch{}, parsed.command);
    } catch (const std::exception& e) {
        cli::sayf(stderr, "stopped by an internal error: %s", e.what());
        return cli::STATUS_PORT_OR_FILE;
    }
}
