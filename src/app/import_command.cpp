// romwriter import: a .csv name (any case) is a channel plan, or a CHIRP list when its
// header says so or --format chirp is given; anything else a profile.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/chirp_commands.h"
#include "app/commands.h"
#include "app/csv_import.h"
#include "app/profile_import.h"

namespace app {

bool isChannelPlanName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".csv";
    if (name.size() < SUFFIX.size()) return false;
    const std::string_view end = name.substr(name.size() - SUFFIX.size());
    return std::equal(end.begin(), end.end(), SUFFIX.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

int runImport(const ImportOptions& o, std::FILE* err) {
    if (o.format == FORMAT_CHIRP) return importChirp(o, err);
    if (!isChannelPlanName(o.input)) return importProfile(o, err);
    return looksLikeChirpList(o.input) ? importChirp(o, err) : importCsv(o, err);
}

}  // namespace app
