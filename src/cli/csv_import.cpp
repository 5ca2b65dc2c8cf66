// romwriter import PLAN.csv: the plan read and applied (files/plan.h), then told and written
// as every list import is.
#include "cli/csv_import.h"

#include "cli/import_tail.h"
#include "files/plan.h"

namespace cli {

int importCsv(const ImportOptions& o, std::FILE* err) {
    return importList(
        o, files::LARGEST_PLAN_BYTES,
        [](std::string_view text, std::string_view name, program::ProgramState& s, std::string&) {
            return files::applyChannelPlan(text, name, s);
        },
        err);
}

}  // namespace cli
