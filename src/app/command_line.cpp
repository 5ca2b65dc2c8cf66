// Parsing and checking the command line.
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace app {

namespace {

constexpr long MAX_PACE_MICROS = 1000000;
constexpr long MAX_READ_TIMEOUT = 3600;

bool parseWhole(const std::string& text, long low, long high, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

ParsedCommandLine fail(const std::string& message) {
    ParsedCommandLine result;
    result.error = message;
    return result;
}

}  // namespace

std::string usage() {
    return "usage: romwriter [--port DEVICE | --image FILE] [--pace MICROSECONDS]\n"
           "                 [--read-timeout SECONDS] [--trace FILE]\n"
           "       romwriter --dump FILE [--csv]\n"
           "       romwriter --list-ports | --help | --version\n"
           "\n"
           "  --port DEVICE           serial device of the ROM writer (default /dev/ttyS0)\n"
           "  --image FILE            use an image file as the ROM writer (512 bytes)\n"
           "  --pace MICROSECONDS     the short pause between bytes sent (default 1000)\n"
           "  --read-timeout SECONDS  longest gap after the first byte read (default 10)\n"
           "  --trace FILE            append a timestamped hex trace of the serial traffic\n"
           "  --dump FILE             print an image file for a person and exit\n"
           "  --csv                   with --dump: print the channels as CSV\n"
           "  --list-ports            list the serial ports of this machine\n"
           "  --help                  show this help\n"
           "  --version               show the version\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;
    bool portGiven = false, imageGiven = false, paceGiven = false, timeoutGiven = false;
    bool traceGiven = false, listPorts = false, dump = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            const std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        const bool takesValue = name == "--port" || name == "--image" || name == "--pace" ||
                                name == "--read-timeout" || name == "--trace" || name == "--dump";
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        } else if (!takesValue && inlineValue) {
            return fail(name + " takes no value");
        }

        if (name == "--help") {
            o.mode = Options::Mode::HELP;
            result.ok = true;
            return result;
        } else if (name == "--version") {
            o.mode = Options::Mode::VERSION;
            result.ok = true;
            return result;
        } else if (name == "--port") {
            if (value.empty()) return fail("--port needs a device");
            o.port = value;
            portGiven = true;
        } else if (name == "--image") {
            if (value.empty()) return fail("--image needs a file name");
            o.imageFile = value;
            imageGiven = true;
        } else if (name == "--pace") {
            if (!parseWhole(value, 0, MAX_PACE_MICROS, o.paceMicros)) {
                return fail("--pace takes a whole number of microseconds from 0 to 1000000, not '" +
                            value + "'");
            }
            paceGiven = true;
        } else if (name == "--read-timeout") {
            long seconds = 0;
            if (!parseWhole(value, 1, MAX_READ_TIMEOUT, seconds)) {
                return fail("--read-timeout takes a whole number of seconds from 1 to 3600, not '" +
                            value + "'");
            }
            o.readTimeoutSeconds = static_cast<int>(seconds);
            timeoutGiven = true;
        } else if (name == "--trace") {
            if (value.empty()) return fail("--trace needs a file name");
            o.traceFile = value;
            traceGiven = true;
        } else if (name == "--dump") {
            if (value.empty()) return fail("--dump needs a file name");
            o.dumpFile = value;
            dump = true;
        } else if (name == "--csv") {
            o.csv = true;
        } else if (name == "--list-ports") {
            listPorts = true;
        } else if (name.rfind("-", 0) == 0) {
            return fail("unknown option '" + name + "'");
        } else {
            return fail("unexpected argument '" + name + "'");
        }
    }

    const bool runOptions = portGiven || imageGiven || paceGiven || timeoutGiven || traceGiven;
    if (portGiven && imageGiven) return fail("--port and --image cannot be used together");
    if (dump && listPorts) return fail("--dump and --list-ports cannot be used together");
    if ((dump || listPorts) && runOptions) {
        return fail(std::string(dump ? "--dump" : "--list-ports") +
                    " cannot be combined with --port, --image, --pace, --read-timeout or --trace");
    }
    if (o.csv && !dump) return fail("--csv goes with --dump");
    if (dump) o.mode = Options::Mode::DUMP;
    if (listPorts) o.mode = Options::Mode::LIST_PORTS;
    result.ok = true;
    return result;
}

}  // namespace app
