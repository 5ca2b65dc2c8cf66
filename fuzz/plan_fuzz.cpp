// A channel plan (the CSV of `dump --csv`) put onto a fresh program as `import PLAN.csv`
// puts it; a plan taken must leave an image the checks of --load accept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/csv_import.h"
#include "platform/image_file.h"
#include "start_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    program::ProgramState s;
    if (!fuzz::startState(data, size, s)) return -1;
    const program::ProgramState before = s;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> errors = app::applyChannelPlan(text, "plan.csv", s);
    if (!errors.empty()) {
        if (!(s.romImage == before.romImage)) std::abort();  // refused: left as it was
        return 0;
    }
    if (!platform::checkImageContent("plan.rom", s.romImage).ok) std::abort();
    return 0;
}
