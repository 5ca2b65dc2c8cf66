// romwriter import: a .csv name (any case) is a channel plan, anything else a profile.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/commands.h"
#include "app/csv_import.h"
#include "app/exit_status.h"
#include "app/output.h"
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
    if (!outputIsNoInput(o.out, {o.input, o.base}, err)) return STATUS_PORT_OR_FILE;
    return isChannelPlanName(o.input) ? importCsv(o, err) : importProfile(o, err);
}

}  // namespace app
