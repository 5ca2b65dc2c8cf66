// Not built yet.
#include <cstdio>

#include "app/commands.h"
#include "app/exit_status.h"

namespace app {

// Each command here ignores its options, puts one line on stderr and returns STATUS_USAGE; no port
// is opened and no image file is read or written.
int runSend(const SendOptions&) {
    std::fputs("romwriter: this command is not built yet\n", stderr);
    return STATUS_USAGE;
}

int runReceive(const ReceiveOptions&) {
    std::fputs("romwriter: this command is not built yet\n", stderr);
    return STATUS_USAGE;
}

int runVerify(const VerifyOptions&) {
    std::fputs("romwriter: this command is not built yet\n", stderr);
    return STATUS_USAGE;
}

}  // namespace app
