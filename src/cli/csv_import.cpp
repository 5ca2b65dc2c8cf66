// romwriter import PLAN.csv: the plan read and applied (files/plan.h), then told and written
// as every list import is.
#include "cli/csv_import.h"

#include "cli/exit_status.h"
#include "cli/import_tail.h"
#include "files/plan.h"
#include "platform/printable_name.h"

namespace app {

int importCsv(const ImportOptions& o, std::FILE* err) {
    if (o.fill) {
        std::fprintf(err,
                     "romwriter: %s: --fill goes with a CHIRP list; a channel plan names "
                     "each channel's CH NO.\n",
                     platform::PrintableName(o.input).c_str());
        return STATUS_USAGE;
    }
    return importList(
        o, LARGEST_PLAN_BYTES,
        [](std::string_view text, std::string_view name, program::ProgramState& s, std::string&) {
            return applyChannelPlan(text, name, s);
        },
        err);
}

}  // namespace app
