// The one shape of a result that can fail with a reason a person can read: the platform
// layer returns it, and the screen or command that asked decides what the user sees.
// A caller decides on the kind and the errno, never on the words, which are for a person.
// Fixed in size, so the screens can pass it around without allocating.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// What went wrong.
enum class Fault : std::uint8_t {
    NONE,
    SYSTEM,             // a system call failed; the errno says why
    BAD_NAME,           // no name given, a name too long, a link that leads nowhere
    NOT_REGULAR_FILE,   // a folder, device, pipe or the like where a file was wanted
    TOO_LARGE,          // a file larger than its reader takes
    SAME_FILE,          // an output that is an input, the config file or in the backup folder
    NOT_AN_IMAGE_FILE,  // not 512 bytes; the reason starts with the file's name and " is "
    NOT_A_TRACE,        // a trace's file that holds something else already
    NOT_A_LOG,          // a log's file whose first line is not the log's header
    NO_IMAGE_MARK,
    UNKNOWN_RANGE,
    NO_SUCH_DEVICE,
    PERMISSION,
    PORT_IN_USE,
    NOT_A_PORT,      // not a serial port, the program's own terminal, or not 9600 baud 8 bits
    NOT_OPEN,        // the port was not opened
    DISCONNECTED,    // the adapter has gone
    STALLED,         // the port takes no more data
    TERMINAL,        // the terminal cannot run the screens
    NO_FOLDER,       // no folder for backups, or one that cannot be one
    NAMES_USED,      // every backup name of the second is taken
    WRITER_SILENT,   // the writer sent nothing, or stopped
    NO_WHOLE_IMAGE,  // what the writer sent (or was sent) makes no whole image
};

struct Status {
    bool ok = true;
    Fault kind = Fault::NONE;
    int error = 0;                   // the errno behind it; 0 when no call failed
    std::array<char, 256> reason{};  // empty when ok

    static Status success() { return {}; }
    static Status failure(Fault kind, int error, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};

}  // namespace platform
