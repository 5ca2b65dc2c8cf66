// romwriter backups [--last]: the backup folder as a history of the bench, oldest first,
// each image told in one line; --last gives the newest whole image's path to --load.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/run_screens.h"
#include "cli/say.h"
#include "platform/backup_listing.h"
#include "platform/image_backup.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "rom/channel_record.h"
#include "rom/image_check.h"
#include "rom/range.h"
#include "rom/transfer_image.h"

namespace cli {

namespace {

std::string shownTime(const platform::BackupName& n) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", n.year, n.month, n.day,
                  n.hour, n.minute, n.second);
    return text;
}

// What a backup holds, as --load would take it: whole (an image the program takes) or
// not, said in words that follow the file's name.
struct Description {
    bool skip = false;  // no longer a backup to list (removed, replaced by a link)
    bool whole = false;
    std::string text;
};

Description describe(const platform::BackupListing& listing, const platform::ListedBackup& backup,
                     rom::RomImage& image) {
    const platform::BackupRead read = listing.read(backup, image);
    switch (read.outcome) {
        case platform::BackupRead::GONE:
            return {true, false, ""};
        case platform::BackupRead::CANNOT_READ:
            return {false, false, std::string("cannot be read: ") + std::strerror(read.error)};
        case platform::BackupRead::WRONG_SIZE:
            return {false, false, platform::imageSizeFault(read.size).reason.data()};
        case platform::BackupRead::WHOLE:
            break;
    }
    if (rom::imageFault(image) != rom::ImageFault::NONE) {
        return {false, false, platform::imageContentFault(image).reason.data()};
    }
    rom::FreqRange range{};
    rom::rangeOfImage(image, range);
    // What --load would hold, by the rules DATA READ loads it with.
    const bool twoBanks = rom::bank1InUse(image);
    const int channels = rom::countStoredChannels(image, twoBanks);
    char text[96];
    std::snprintf(text, sizeof text, "range %s  %2d channel%s  bank 1 %s",
                  rom::rangeLetter(range).data(), channels, channels == 1 ? " " : "s",
                  twoBanks ? "in use" : "not in use");
    return {false, true, text};
}

}  // namespace

int runBackups(const BackupsOptions& o, std::FILE* out, std::FILE* err) {
    const platform::BackupFolder folder = backupFolderFor(o.backupDir);
    if (!folder.found.ok) {
        say(err, folder.found.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    const platform::PrintableName shownFolder(folder.path.data());
    platform::BackupListing listing;
    const int error = listing.open(folder.path.data());
    if (error != 0) {
        if (error == ENOENT && !o.backupDir.empty()) {
            // A folder named on the command line or in the config: a typing mistake, not
            // a bench that has kept nothing yet.
            sayf(err, "%s: the backup folder does not exist",
                         shownFolder.c_str());
            return STATUS_PORT_OR_FILE;
        }
        // ENOTDIR: a file where the folder (or one above it) should be; said in the
        // words the backups themselves use, not the C library's.
        sayf(err, "%s: %s", shownFolder.c_str(),
                     error == ENOENT    ? "no backups yet"
                     : error == ENOTDIR ? "not a folder"
                                        : std::strerror(error));
        return error == ENOENT && !o.last ? STATUS_OK : STATUS_PORT_OR_FILE;
    }
    const std::vector<platform::ListedBackup>& backups = listing.backups();
    if (backups.empty()) {
        sayf(err, "%s: no backups in the folder", shownFolder.c_str());
        return o.last ? STATUS_PORT_OR_FILE : STATUS_OK;
    }
    const std::string base = std::string(folder.path.data()) +
                             (folder.path[std::strlen(folder.path.data()) - 1] == '/' ? "" : "/");
    if (o.last) {
        // A backup cut short (the disk filled, the power went) must not be what --load
        // is handed: pass over it, and say so, since it is newer than the one given.
        for (auto backup = backups.rbegin(); backup != backups.rend(); ++backup) {
            rom::RomImage image{};
            const Description what = describe(listing, *backup, image);
            if (what.skip) continue;
            if (what.whole) {
                std::fprintf(out, "%s\n", (base + backup->file).c_str());
                return outputReached(out, err, "to standard output") ? STATUS_OK
                                                                     : STATUS_PORT_OR_FILE;
            }
            sayf(err, "%s: %s; passed over",
                         platform::PrintableName(base + backup->file).c_str(), what.text.c_str());
        }
        sayf(err, "%s: no backup in the folder is a whole image",
                     shownFolder.c_str());
        return STATUS_PORT_OR_FILE;
    }
    rom::RomImage before{};
    bool haveBefore = false;
    for (const platform::ListedBackup& backup : backups) {
        rom::RomImage image{};
        const Description what = describe(listing, backup, image);
        if (what.skip) continue;
        const bool same = what.whole && haveBefore && image == before;
        std::fprintf(out, "%s  %-6s  %s%s  %s\n", shownTime(backup.name).c_str(),
                     platform::backupKindName(backup.name.kind), what.text.c_str(),
                     same ? "  same as the one before" : "",
                     platform::PrintableName(backup.file).c_str());
        haveBefore = what.whole;
        if (what.whole) before = image;
    }
    return outputReached(out, err, "to standard output") ? STATUS_OK : STATUS_PORT_OR_FILE;
}

}  // namespace cli
