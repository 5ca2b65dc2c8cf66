// A channel plan (the CSV of `dump --csv`) put onto a fresh program as `import PLAN.csv`
// puts it; a plan taken must leave an image the checks of --load accept, whose dump
// --csv imports back to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/plan.h"
#include "memory_file.h"
#include "platform/image_file.h"
#include "start_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    program::ProgramState s;
    if (!fuzz::startState(data, size, s)) return -1;
    const program::ProgramState before = s;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> errors = files::applyChannelPlan(text, "plan.csv", s);
    if (!errors.empty()) {
        if (!(s.romImage == before.romImage)) std::abort();  // refused: left as it was
        return 0;
    }
    if (!platform::checkImageContent("plan.rom", s.romImage).ok) std::abort();

    // The plan `dump --csv` prints of the image puts the same image onto the same start.
    program::ProgramState again = before;
    const std::vector<std::string> dumpErrors =
        files::applyChannelPlan(fuzz::dumpCsvOf(s.romImage), "dump.csv", again);
    for (const std::string& e : dumpErrors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!dumpErrors.empty() || !(again.romImage == s.romImage)) std::abort();
    return 0;
}
