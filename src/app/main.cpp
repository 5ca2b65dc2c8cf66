// romwriter: prepares the programming ROM of a two-way FM radio and sends it to a ROM
// writer over a serial port (or into an image file), and reads an image back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dump.h"
#include "app/main_menu.h"
#include "platform/console.h"
#include "platform/image_file_link.h"
#include "platform/pauses.h"
#include "platform/port_list.h"
#include "platform/serial_port.h"
#include "platform/terminal.h"
#include "platform/trace_link.h"
#include "platform/writer_link.h"
#include "program/program.h"

namespace {

int runProgram(const app::Options& options) {
    static program::ProgramState state;  // one for the run, never on the stack
    platform::Console console;
    platform::Terminal terminal(console);
    platform::TimedPauses screenPauses(terminal, platform::NOMINAL_SHORT_PAUSE_MICROS);
    platform::TimedPauses linkPauses(terminal, options.paceMicros);
    platform::SerialPort port(options.port.c_str());
    platform::ImageFileLink imageFile(options.imageFile);
    platform::WriterLink& writer = options.imageFile.empty()
                                       ? static_cast<platform::WriterLink&>(port)
                                       : static_cast<platform::WriterLink&>(imageFile);
    platform::SystemTraceClock clock;
    const std::string& label = options.imageFile.empty() ? options.port : options.imageFile;
    platform::TraceLink trace(writer, label.c_str(), clock);
    if (!options.traceFile.empty()) {
        const platform::Status opened = trace.openTrace(options.traceFile.c_str());
        if (!opened.ok) {
            std::fprintf(stderr, "romwriter: %s\n", opened.reason.data());
            return 1;
        }
    }
    platform::WriterLink& link = options.traceFile.empty() ? writer : trace;
    const platform::Status started = terminal.start();
    if (!started.ok) {
        std::fprintf(stderr, "romwriter: %s\n", started.reason.data());
        return 1;
    }
    program::Program program{state,        console,    terminal, terminal,
                             screenPauses, linkPauses, link,     options.readTimeoutSeconds};
    const int status = app::runMainMenu(program);
    terminal.stop(true);
    // Shown now, on the terminal given back: the screens have no place for it.
    if (trace.traceFailure()[0] != '\0')
        std::fprintf(stderr, "romwriter: %s\n", trace.traceFailure());
    return status;
}

// What --help, --version and --list-ports print is their whole result: a full disk or a
// closed pipe must not pass for success.
int outputWritten() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "romwriter: cannot write to standard output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::parseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "romwriter: %s\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    switch (options.mode) {
        case app::Options::Mode::HELP:
            std::fputs(app::usage().c_str(), stdout);
            return outputWritten();
        case app::Options::Mode::VERSION:
            std::printf("romwriter %s\n", ROMWRITER_VERSION);
            return outputWritten();
        case app::Options::Mode::LIST_PORTS:
            if (platform::printSerialPorts(stdout) == 0) {
                std::fputs("romwriter: no serial ports found\n", stderr);
            }
            return outputWritten();
        case app::Options::Mode::DUMP:
            return app::dumpImageFile(options.dumpFile, options.csv, stdout, stderr);
        case app::Options::Mode::RUN:
            break;
    }
    return runProgram(options);
}
