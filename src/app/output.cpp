// Checking that a command's output was written, and that it does not overwrite an input.
#include "app/output.h"

#include <cerrno>
#include <cstring>

#include "platform/same_file.h"

namespace app {

// Two checks around a command's output: outputIsNoInput compares names before anything is written,
// outputReached flushes and tests the stream afterwards. Both put their own message on err.
bool outputReached(std::FILE* out, std::FILE* err, const char* what) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return true;
    // Saved before fprintf can change it; it may be 0 when an earlier write set the error flag,
    // and EIO is then reported.
    const int error = errno;
    std::fprintf(err, "romwriter: cannot write %s: %s\n", what,
                 std::strerror(error != 0 ? error : EIO));
    return false;
}

bool outputIsNoInput(const std::string& output, std::initializer_list<std::string> inputs,
                     std::FILE* err) {
    if (output.empty()) return true;
    for (const std::string& input : inputs) {
        if (input.empty()) continue;
        const platform::Status distinct = platform::checkNotTheInput(output.c_str(), input.c_str());
        if (!distinct.ok) {
            std::fprintf(err, "romwriter: %s\n", distinct.reason.data());
            return false;
        }
    }
    return true;
}

}  // namespace app
