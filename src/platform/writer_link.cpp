// Building a readable link failure.
#include "platform/writer_link.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

// Formats the printf-style arguments into the status's own reason buffer, cutting off text that
// does not fit, and marks it failed.
LinkStatus LinkStatus::failure(const char* format, ...) {
    LinkStatus status;
    status.ok = false;
    va_list args;
    va_start(args, format);
    std::vsnprintf(status.reason.data(), status.reason.size(), format, args);
    va_end(args);
    return status;
}

}  // namespace platform
