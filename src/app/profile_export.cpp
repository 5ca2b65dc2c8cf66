// romwriter export IMAGE [-o PROFILE]: an image told as the profile a technician edits.
#include <cstdio>

#include "app/chirp_commands.h"
#include "app/commands.h"
#include "app/exit_status.h"
#include "app/image_argument.h"
#include "app/output.h"
#include "app/profile.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "rom/transfer_image.h"

namespace app {

// Turns an image into profile text and writes it to o.out or, when that name is empty, to the
// stream out. The CHIRP format hands the whole job to exportChirp. Otherwise the image is read,
// the output name is compared with the input's, and the full text is built in memory before the
// first byte is written.
int runExport(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    if (o.format == FORMAT_CHIRP) return exportChirp(o, out, err);
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    if (!outputIsNoInput(o.out, {o.image}, err)) return STATUS_PORT_OR_FILE;
    // A notice only: the export goes on, and the exit status does not show it.
    if (rom::fileAsTransferred(image) != image) {
        std::fprintf(err,
                     "romwriter: %s: bank 1's header row is not bank 0's; the profile has bank "
                     "0's in both, as every transfer sends it\n",
                     platform::PrintableName(o.image).c_str());
    }
    // The name goes into a comment line: no control character may end it early.
    const std::string text =
        profileText(profileOfImage(image), platform::PrintableName(o.image).c_str());
    if (o.out.empty()) {
        // The count fwrite returns is not used; outputReached finds a short write by the stream's
        // error flag.
        std::fwrite(text.data(), 1, text.size(), out);
        return outputReached(out, err, "the profile to the standard output") ? STATUS_OK
                                                                             : STATUS_PORT_OR_FILE;
    }
    const platform::Status written = platform::replaceFile(o.out.c_str(), text.data(), text.size());
    if (!written.ok) {
        std::fprintf(err, "romwriter: %s\n", written.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    return STATUS_OK;
}

}  // namespace app
