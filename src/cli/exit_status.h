// The exit statuses every command uses, in one table (shown by --help, the README and
// the man page). 2 is always a usage error; diff follows diff(1): 0 same, 1 different,
// 2 trouble of any kind.
#pragma once

namespace cli {

enum ExitStatus : int {
    STATUS_OK = 0,            // done; verify and diff: the images are the same
    STATUS_DIFFERENT = 1,     // verify and diff: differences found
    STATUS_INPUT_ERRORS = 1,  // import: the input has errors (each one told)
    STATUS_USAGE = 2,         // a wrong option or value (diff: any trouble)
    STATUS_PORT_OR_FILE = 3,  // a port, terminal or file could not be used
    STATUS_NO_ANSWER = 4,     // the writer sent nothing
    STATUS_INCOMPLETE = 5,    // the writer's data stopped short or made no image
    STATUS_NOT_AN_IMAGE = 6,  // no image mark, or not a frequency range the program knows
    STATUS_INTERRUPTED = 130  // Ctrl-C (128 + SIGINT); SIGTERM, SIGHUP give 143, 129
};

}  // namespace cli
