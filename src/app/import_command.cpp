// romwriter import: a .csv name (any case) is a channel plan, anything else a profile.
#include <cctype>
#include <string_view>

#include "app/commands.h"
#include "app/csv_import.h"
#include "app/profile_import.h"

namespace app {

namespace {

bool isCsvName(std::string_view name) {
    constexpr std::string_view suffix = ".csv";
    if (name.size() <= suffix.size()) return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

int runImport(const ImportOptions& o, std::FILE* err) {
    return isCsvName(o.input) ? importCsv(o, err) : importProfile(o, err);
}

}  // namespace app
