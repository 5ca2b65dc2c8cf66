// romwriter import PROFILE -o IMAGE: the profile checked whole, then the image built
// and written whole; on any refusal every one is told and nothing is written.
#include "cli/profile_import.h"

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/say.h"
#include "files/profile.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"

namespace cli {

namespace {

// Far above any profile of 36 channels; a larger file is not one.
constexpr std::size_t LARGEST_PROFILE_BYTES = 1 << 20;

}  // namespace

int importProfile(const ImportOptions& o, std::FILE* err) {
    std::string text;
    const platform::Status read =
        platform::readTextFile(o.input.c_str(), text, LARGEST_PROFILE_BYTES);
    if (!read.ok) {
        say(err, read.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    files::Profile profile;
    std::vector<std::string> errors;
    if (!files::parseProfile(text, platform::PrintableName(o.input).c_str(), profile, errors)) {
        reportNotWritten(err, o.input, errors, o.out);
        return STATUS_INPUT_ERRORS;
    }
    const rom::RomImage image = files::buildProfileImage(profile);
    const int written = writeImageOutput(image, o.out, err);
    if (written == STATUS_OK && !o.quiet) reportImageWritten(o.out, image, err);
    return written;
}

}  // namespace cli
