// Not built yet.
#include <cstdio>

#include "app/commands.h"
#include "app/exit_status.h"

namespace app {

int runExport(const ExportOptions&, std::FILE*, std::FILE* err) {
    std::fputs("romwriter: this command is not built yet\n", err);
    return STATUS_USAGE;
}

}  // namespace app
