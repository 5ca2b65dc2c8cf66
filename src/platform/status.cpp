// Building a readable failure.
#include "platform/status.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

Status Status::failure(Fault kind, int error, const char* format, ...) {
    Status status;
    status.ok = false;
    status.kind = kind;
    status.error = error;
    va_list args;
    va_start(args, format);
    // A longer text is cut to 255 characters and still ends in a null, so the reason can be
    // printed as a string.
    std::vsnprintf(status.reason.data(), status.reason.size(), format, args);
    va_end(args);
    return status;
}

}  // namespace platform
