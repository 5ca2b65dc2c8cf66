// romwriter diff A B: the values two image files differ in, one line each in the dump's
// terms ("CH 4  Rx FREQ  155.67500 -> 155.68000"), as compareImages finds them. The
// statuses are diff(1)'s: 0 the same, 1 different, 2 any trouble.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/image_listing.h"
#include "platform/printable_name.h"

namespace cli {

int runDiff(const DiffOptions& o, std::FILE* out, std::FILE* err) {
    rom::RomImage a{}, b{};
    for (const auto& [path, image] : {std::pair{&o.a, &a}, std::pair{&o.b, &b}}) {
        // As diff(1): trouble of any kind is 2, whatever the table says for it elsewhere.
        if (readImageArgument(path->c_str(), *image, err) != STATUS_OK) return STATUS_USAGE;
    }
    const std::vector<files::ValueDifference> differences = files::compareImages(a, b);
    printDifferences(out, differences);
    const std::string what = std::string("the differences of ") +
                             platform::PrintableName(o.a.c_str()).c_str() + " and " +
                             platform::PrintableName(o.b.c_str()).c_str();
    if (!outputReached(out, err, what.c_str())) return STATUS_USAGE;
    return differences.empty() ? STATUS_OK : STATUS_DIFFERENT;
}

}  // namespace cli
