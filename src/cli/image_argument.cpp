// Reading an image file named on the command line, with the statuses of the table.
#include "cli/image_argument.h"

#include "cli/exit_status.h"
#include "cli/say.h"
#include "platform/image_file.h"

namespace cli {

int readImageArgument(const char* path, rom::RomImage& image, std::FILE* err,
                      std::time_t* modified) {
    const platform::Status read = platform::readImageFile(path, image, modified);
    if (!read.ok) {
        say(err, read.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    const platform::Status accepted = platform::checkImageContent(path, image);
    if (!accepted.ok) {
        say(err, accepted.reason.data());
        return STATUS_NOT_AN_IMAGE;
    }
    return STATUS_OK;
}

}  // namespace cli
