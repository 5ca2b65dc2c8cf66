// romwriter export IMAGE [-o FILE] [--format profile|plan|chirp]: an image told as the
// profile a technician edits, as the channel plan dump --csv prints, or as a CHIRP list.
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/chirp_commands.h"
#include "cli/commands.h"
#include "cli/dump.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/profile.h"
#include "platform/printable_name.h"
#include "rom/transfer_image.h"

namespace app {

namespace {

// The plan is the dump's CSV, byte for byte: made by the dump itself, then written as
// every output is.
int exportPlan(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* text = open_memstream(&buffer, &size);
    if (text == nullptr) {
        std::fprintf(err, "romwriter: cannot make the plan: %s\n", std::strerror(errno));
        return STATUS_PORT_OR_FILE;
    }
    const int dumped = dumpImageFile(o.image, true, text, err);
    std::fclose(text);
    const std::string plan(buffer, size);
    std::free(buffer);
    if (dumped != STATUS_OK) return dumped;
    return writeOutput(plan, o.out, {o.image}, "the plan to the standard output", out, err);
}

}  // namespace

int runExport(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    if (o.format == FORMAT_CHIRP) return exportChirp(o, out, err);
    if (o.format == FORMAT_PLAN) return exportPlan(o, out, err);
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    // The name goes into a comment line: no control character may end it early.
    const std::string text =
        profileText(profileOfImage(image), platform::PrintableName(o.image).c_str());
    const int status =
        writeOutput(text, o.out, {o.image}, "the profile to the standard output", out, err);
    if (status == STATUS_OK && rom::fileAsTransferred(image) != image) {
        std::fprintf(err,
                     "romwriter: %s: bank 1's header row is not bank 0's; the profile has bank "
                     "0's in both, as every transfer sends it\n",
                     platform::PrintableName(o.image).c_str());
    }
    return status;
}

}  // namespace app
