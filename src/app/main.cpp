// romwriter: prepares the programming ROM of a two-way FM radio and sends it to a ROM
// writer over a serial port (or into an image file), and reads an image back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/dump.h"
#include "app/exit_status.h"
#include "platform/port_list.h"

namespace {

// What --help, --version and --list-ports print is their whole result: a full disk or a
// closed pipe must not pass for success.
int outputWritten() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "romwriter: cannot write to standard output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return app::STATUS_PORT_OR_FILE;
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
    app::ScreenOptions screen;
    screen.link.port = options.port;
    screen.link.imageFile = options.imageFile;
    screen.link.paceMicros = options.paceMicros;
    screen.link.readTimeoutSeconds = options.readTimeoutSeconds;
    screen.link.traceFile = options.traceFile;
    return app::runScreens(screen);
}
