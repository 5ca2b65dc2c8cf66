// The command line: which writer to talk to, the pacing, the read time-out, and the
// modes that do not start the full-screen program.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Mode { RUN, DUMP, LIST_PORTS, HELP, VERSION };
    Mode mode = Mode::RUN;
    std::string port = "/dev/ttyS0";
    std::string imageFile;  // non-empty: the image-file writer instead of a port
    long paceMicros = 1000;
    int readTimeoutSeconds = 10;
    std::string traceFile;
    std::string dumpFile;
    bool csv = false;
};

struct ParsedCommandLine {
    bool ok = false;
    Options options;
    std::string error;  // one line, without the program name
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
