// Checking that a command's output was written.
#include "app/output.h"

#include <cerrno>
#include <cstring>

namespace app {

bool outputReached(std::FILE* out, std::FILE* err, const char* what) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return true;
    const int error = errno;
    std::fprintf(err, "romwriter: cannot write %s: %s\n", what,
                 std::strerror(error != 0 ? error : EIO));
    return false;
}

}  // namespace app
