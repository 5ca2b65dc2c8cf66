// romwriter: prepares the programming ROM of a two-way FM radio and sends it to a ROM
// writer over a serial port (or into an image file), and reads an image back.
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
#include "platform/port_list.h"

namespace {

// What --help, --version and --list-ports print is their whole result.
int outputWritten() {
    return app::outputReached(stdout, stderr, "to standard output") ? app::STATUS_OK
                                                                    : app::STATUS_PORT_OR_FILE;
}

struct Dispatch {
    int operator()(const app::ScreenOptions& o) const { return app::runScreens(o); }
    int operator()(const app::DumpOptions& o) const { return app::runDump(o, stdout, stderr); }
    int operator()(const app::SendOptions& o) const { return app::runSend(o); }
    int operator()(const app::ReceiveOptions& o) const { return app::runReceive(o); }
    int operator()(const app::VerifyOptions& o) const { return app::runVerify(o); }
    int operator()(const app::ExportOptions& o) const { return app::runExport(o, stdout, stderr); }
    int operator()(const app::ImportOptions& o) const { return app::runImport(o, stderr); }
    int operator()(const app::DiffOptions& o) const { return app::runDiff(o, stdout, stderr); }
    int operator()(const app::ConfigOptions&) const { return app::runConfig(stdout, stderr); }
    int operator()(const app::BackupsOptions& o) const {
        return app::runBackups(o, stdout, stderr);
    }
    int operator()(const app::ShowHelp& help) const {
        std::fputs(help.text.c_str(), stdout);
        return outputWritten();
    }
    int operator()(const app::ShowVersion&) const {
        std::printf("romwriter %s\n", ROMWRITER_VERSION);
        return outputWritten();
    }
    int operator()(const app::ListPorts& o) const {
        if (platform::printSerialPorts(stdout, o.port, o.namedBy) == 0) {
            std::fputs("romwriter: no serial ports found\n", stderr);
        }
        return outputWritten();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // An exception that reaches here (memory exhausted, a library's own failure) has
    // unwound the terminal and the port through their destructors: say what it was
    // rather than let the process abort without a word.
    try {
        app::ParsedCommandLine parsed =
            app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (!parsed.ok) {
            std::fprintf(stderr, "romwriter: %s\n%s", parsed.error.c_str(), parsed.usage.c_str());
            return app::STATUS_USAGE;
        }
        const int bench = app::prepareBench(parsed.command, parsed.given, stderr);
        if (bench != app::STATUS_OK) return bench;
        return std::visit(Dispatch{}, parsed.command);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "romwriter: stopped by an internal error: %s\n", e.what());
        return app::STATUS_PORT_OR_FILE;
    }
}
