// Not built yet: the profile import takes this place.
#include "app/profile_import.h"

#include "app/exit_status.h"

namespace app {

int importProfile(const ImportOptions&, std::FILE* err) {
    std::fputs("romwriter: importing a profile is not built yet\n", err);
    return STATUS_USAGE;
}

}  // namespace app
