// romwriter export IMAGE [-o FILE] [--format profile|plan|chirp|sheet]: an image told as
// the profile a technician edits, as the channel plan dump --csv prints, as a CHIRP list
// or as the channel sheet to print.
#include <cstdio>

#include "cli/chirp_commands.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "cli/say.h"
#include "cli/sheet_export.h"
#include "files/channel_list.h"
#include "files/plan.h"
#include "files/profile.h"
#include "platform/printable_name.h"
#include "rom/transfer_image.h"

namespace cli {

namespace {

// The plan is the dump's CSV, byte for byte: the same text of the same channel list.
int exportPlan(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    return writeOutput(files::planText(files::channelListOfImage(image)), o.out, {o.image},
                       "the plan to the standard output", out, err);
}

}  // namespace

int runExport(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    if (o.format == FORMAT_CHIRP) return exportChirp(o, out, err);
    if (o.format == FORMAT_PLAN) return exportPlan(o, out, err);
    if (o.format == FORMAT_SHEET) return exportSheet(o, out, err);
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    // The name goes into a comment line: no control character may end it early.
    const std::string text =
        files::profileText(files::profileOfImage(image), platform::PrintableName(o.image).c_str());
    const int status =
        writeOutput(text, o.out, {o.image}, "the profile to the standard output", out, err);
    if (status == STATUS_OK && rom::fileAsTransferred(image) != image) {
        sayf(err,
             "%s: bank 1's header row is not bank 0's; the profile has bank 0's in both, as "
             "every transfer sends it",
             platform::PrintableName(o.image).c_str());
    }
    return status;
}

}  // namespace cli
