// The channel sheet of an image file: headed with --title or the file's own name, and
// naming the file as it was given, with its digest and the time it was last written.
#include "cli/sheet_export.h"

#include <ctime>
#include <filesystem>

#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/channel_sheet.h"

namespace cli {

int exportSheet(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    rom::RomImage image;
    std::time_t modified = 0;
    const int readStatus = readImageArgument(o.image.c_str(), image, err, &modified);
    if (readStatus != STATUS_OK) return readStatus;
    files::SheetSource source{.title = o.title, .fileName = o.image, .modified = modified};
    if (source.title.empty()) {
        // The name without its folders; a name of only folders cannot be a file read.
        source.title = std::filesystem::path(o.image).filename().string();
        if (source.title.empty()) source.title = o.image;
    }
    return writeOutput(files::channelSheet(image, source), o.out, {o.image},
                       "the sheet to the standard output", out, err);
}

}  // namespace cli
