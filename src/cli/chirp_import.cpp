// romwriter import LIST.csv --format chirp: the list read and applied (files/chirp_list.h),
// then told and written as every list import is.
#include "cli/chirp_commands.h"
#include "cli/import_tail.h"
#include "files/chirp_list.h"

namespace cli {

int importChirp(const ImportOptions& o, std::FILE* err) {
    const files::ChirpPlacing placing = o.fill ? files::ChirpPlacing::FILL
                                        : o.locationsFrom == 0
                                            ? files::ChirpPlacing::LOCATIONS_FROM_0
                                            : files::ChirpPlacing::LOCATIONS;
    return importList(
        o, files::LARGEST_LIST_BYTES,
        [placing](std::string_view text, std::string_view name, program::ProgramState& s,
                  std::string& notes) {
            return files::applyChirpList(text, name, s, notes, placing);
        },
        err);
}

}  // namespace cli
