// romwriter backups [--last]: the backup folder as a history of the bench, oldest first,
// each image told in one line; --last gives the newest whole image's path to --load.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/run_screens.h"
#include "cli/output.h"
#include "platform/image_backup.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/range.h"

namespace app {

namespace {

// A backup's name taken apart: 20261222-101500-01-read.rom, and the names of earlier
// versions, 20261222-101500-read.rom and 20261222-101500-read-2.rom.
struct BackupName {
    std::string file;
    std::string stamp;  // 20261222-101500
    int number = 0;     // within the second
    std::string kind;   // read, sent, unsent
};

bool digitsAt(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    return std::all_of(s.begin() + static_cast<long>(from),
                       s.begin() + static_cast<long>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool parseBackupName(const std::string& file, BackupName& name) {
    const std::string suffix = ".rom";
    if (file.size() < 16 + suffix.size() || file.compare(file.size() - 4, 4, suffix) != 0) {
        return false;
    }
    if (!digitsAt(file, 0, 8) || file[8] != '-' || !digitsAt(file, 9, 6) || file[15] != '-') {
        return false;
    }
    std::string rest = file.substr(16, file.size() - 16 - suffix.size());
    name = {file, file.substr(0, 15), 0, ""};
    if (digitsAt(rest, 0, 2) && rest.size() > 3 && rest[2] == '-') {
        name.number = std::atoi(rest.substr(0, 2).c_str());
        rest = rest.substr(3);
    } else {
        // The older names: the first of a second had no number, then -2, -3 after the kind.
        const std::size_t dash = rest.find('-');
        if (dash != std::string::npos) {
            if (!digitsAt(rest, dash + 1, rest.size() - dash - 1) || dash + 1 == rest.size()) {
                return false;
            }
            name.number = std::atoi(rest.substr(dash + 1).c_str());
            rest = rest.substr(0, dash);
        }
    }
    if (rest != "read" && rest != "sent" && rest != "unsent") return false;
    name.kind = rest;
    return true;
}

std::string shownTime(const std::string& stamp) {
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// What the image holds, as --load would take it.
std::string describe(const char* path, rom::RomImage& image) {
    const platform::Status read = platform::readImageFile(path, image);
    if (!read.ok) {
        // The file's name ends the line already; that reason alone begins with it.
        std::string reason = read.reason.data();
        if (read.kind == platform::Fault::NOT_AN_IMAGE_FILE) {
            reason.erase(0, std::strlen(platform::PrintableName(path).c_str()) + 1);
        }
        return reason;
    }
    rom::FreqRange range{};
    if (image.headerByte(rom::header::ID) != rom::IMAGE_ID) return "not an image (no image mark)";
    if (!rom::rangeOfImage(image, range)) return "no known frequency range";
    static program::ProgramState state;
    program::resetProgramState(state);
    program::acceptImage(state, image);
    char text[96];
    std::snprintf(text, sizeof text, "range %s  %2d channel%s  bank 1 %s",
                  rom::rangeLetter(range).data(), state.storedChannelCount,
                  state.storedChannelCount == 1 ? " " : "s",
                  state.twoBanks() ? "in use" : "not in use");
    return text;
}

}  // namespace

int runBackups(const BackupsOptions& o, std::FILE* out, std::FILE* err) {
    const platform::BackupFolder folder = backupFolderFor(o.backupDir);
    if (!folder.found.ok) {
        std::fprintf(err, "romwriter: %s\n", folder.found.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    const platform::PrintableName shownFolder(folder.path.data());
    DIR* dir = ::opendir(folder.path.data());
    if (dir == nullptr) {
        const int error = errno;
        if (error == ENOENT && !o.last) {
            std::fprintf(err, "romwriter: %s: no backups yet\n", shownFolder.c_str());
            return STATUS_OK;
        }
        std::fprintf(err, "romwriter: %s: %s\n", shownFolder.c_str(),
                     error == ENOENT ? "no backups yet" : std::strerror(error));
        return STATUS_PORT_OR_FILE;
    }
    std::vector<BackupName> names;
    while (const dirent* entry = ::readdir(dir)) {
        BackupName name;
        if (parseBackupName(entry->d_name, name)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const BackupName& a, const BackupName& b) {
        if (a.stamp != b.stamp) return a.stamp < b.stamp;
        if (a.number != b.number) return a.number < b.number;
        return a.file < b.file;
    });
    if (names.empty()) {
        std::fprintf(err, "romwriter: %s: no backups in the folder\n", shownFolder.c_str());
        return o.last ? STATUS_PORT_OR_FILE : STATUS_OK;
    }
    const std::string base = std::string(folder.path.data()) +
                             (folder.path[std::strlen(folder.path.data()) - 1] == '/' ? "" : "/");
    if (o.last) {
        // A backup cut short (the disk filled, the power went) must not be what --load
        // is handed: pass over it, and say so, since it is newer than the one given.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            rom::RomImage image{};
            const std::string what = describe((base + name->file).c_str(), image);
            if (what.rfind("range ", 0) == 0) {
                std::fprintf(out, "%s\n", (base + name->file).c_str());
                return outputReached(out, err, "to standard output") ? STATUS_OK
                                                                     : STATUS_PORT_OR_FILE;
            }
            const std::string why = what.rfind("is ", 0) == 0 ? what.substr(3) : what;
            std::fprintf(err, "romwriter: %s: %s; passed over\n",
                         platform::PrintableName(base + name->file).c_str(), why.c_str());
        }
        std::fprintf(err, "romwriter: %s: no backup in the folder is a whole image\n",
                     shownFolder.c_str());
        return STATUS_PORT_OR_FILE;
    }
    rom::RomImage before{};
    bool haveBefore = false;
    for (const BackupName& name : names) {
        rom::RomImage image{};
        const std::string what = describe((base + name.file).c_str(), image);
        const bool readable = what.rfind("range ", 0) == 0;
        const bool same = readable && haveBefore && image == before;
        std::fprintf(out, "%s  %-6s  %s%s  %s\n", shownTime(name.stamp).c_str(), name.kind.c_str(),
                     what.c_str(), same ? "  same as the one before" : "",
                     platform::PrintableName(name.file).c_str());
        haveBefore = readable;
        if (readable) before = image;
    }
    return outputReached(out, err, "to standard output") ? STATUS_OK : STATUS_PORT_OR_FILE;
}

}  // namespace app
