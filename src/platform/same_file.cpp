// An output that is one of the command's inputs, found by device and inode.
#include "platform/same_file.h"

#include <sys/stat.h>

#include "platform/printable_name.h"

namespace platform {

Status checkNotTheInput(const char* output, const char* input) {
    struct stat out {
    }, in{};
    if (::stat(output, &out) != 0 || ::stat(input, &in) != 0) return Status::success();
    if (out.st_dev != in.st_dev || out.st_ino != in.st_ino) return Status::success();
    return Status::failure("cannot write %s: the same file as the input %s",
                           PrintableName(output).c_str(), PrintableName(input).c_str());
}

}  // namespace platform
