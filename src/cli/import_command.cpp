// romwriter import: a .csv name (any case) is a channel plan, or a CHIRP list when its
// header says so or --format chirp is given; anything else a profile. The image written
// is then told in one line, unless --quiet.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/chirp_commands.h"
#include "cli/commands.h"
#include "cli/csv_import.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/profile_import.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "program/image_state.h"

namespace app {

namespace {

// An image file handed over as a profile would only be told as a TOML syntax error.
bool isImageFile(const std::string& path) {
    rom::RomImage image{};
    return platform::readImageFile(path.c_str(), image).ok &&
           platform::checkImageContent(path.c_str(), image).ok;
}

// "romwriter: radio.rom: 12 channels, bank 1 not in use", from the file as written.
void reportWritten(const std::string& out, std::FILE* err) {
    rom::RomImage image{};
    if (!platform::readImageFile(out.c_str(), image).ok) return;
    program::ProgramState s;
    program::acceptImage(s, image);
    std::fprintf(err, "romwriter: %s: %u channel%s, bank 1 %s\n",
                 platform::PrintableName(out).c_str(), unsigned{s.storedChannelCount},
                 s.storedChannelCount == 1 ? "" : "s", s.twoBanks() ? "in use" : "not in use");
}

}  // namespace

bool isChannelPlanName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".csv";
    if (name.size() < SUFFIX.size()) return false;
    const std::string_view end = name.substr(name.size() - SUFFIX.size());
    return std::equal(end.begin(), end.end(), SUFFIX.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

int runImport(const ImportOptions& o, std::FILE* err) {
    if (!outputIsNoInput(o.out, {o.input, o.base}, err)) return STATUS_PORT_OR_FILE;
    const bool list = o.format == FORMAT_CHIRP || isChannelPlanName(o.input);
    if (!list && isImageFile(o.input)) {
        const platform::PrintableName name(o.input);
        std::fprintf(err,
                     "romwriter: %s: an image file, not a profile: make its profile with "
                     "'romwriter export %s -o PROFILE' first\n",
                     name.c_str(), name.c_str());
        return STATUS_DIFFERENT;
    }
    int status = STATUS_OK;
    if (o.format == FORMAT_CHIRP) {
        status = importChirp(o, err);
    } else if (!list) {
        status = importProfile(o, err);
    } else {
        status = looksLikeChirpList(o.input) ? importChirp(o, err) : importCsv(o, err);
    }
    if (status == STATUS_OK && !o.quiet) reportWritten(o.out, err);
    return status;
}

}  // namespace app
