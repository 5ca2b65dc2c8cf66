// romwriter export IMAGE --format chirp: the image's channels as a CHIRP list
// (files/chirp_list.h), written as every output is, then what the list does not hold said.
#include <cstdio>

#include "cli/chirp_commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "cli/say.h"
#include "files/chirp_list.h"
#include "platform/printable_name.h"

namespace cli {

int exportChirp(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    const files::ChirpListText list = files::chirpListOfImage(image);
    std::vector<std::string> warnings = list.warnings;
    if (!list.olderChirp.empty()) warnings.push_back(list.olderChirp);
    if (!list.notCarried.empty()) warnings.push_back(list.notCarried);
    const int status =
        writeOutput(list.text, o.out, {o.image}, "the list to the standard output", out, err);
    // What the list written does not hold; nothing to say when none was written.
    if (status != STATUS_OK) return status;
    const std::string name = platform::PrintableName(o.image).c_str();
    for (const std::string& w : warnings)
        sayf(err, "%s: %s", name.c_str(), w.c_str());
    return status;
}

}  // namespace cli
